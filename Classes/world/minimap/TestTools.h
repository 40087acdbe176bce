#pragma once

#include <map>
#include <string>
#include <utility>

namespace kyv {

/// What developers may want to know about the package. Main thread.
class TestTools {
public:
    static TestTools* getInstance() {
        static TestTools tools;
        return &tools;
    }

    void addTempMap(int itemId, std::string name) { missingPictures[itemId] = std::move(name); }

    /// The names of the buildings that have no mini-map picture, by item id.
    std::map<int, std::string> missingPictures;
};

}  // namespace kyv
