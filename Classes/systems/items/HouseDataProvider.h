#pragma once

#include <map>
#include <string>

namespace kyv {

/// The small table of numbers that a house item carries as text, for the house views. Main thread.
class HouseDataProvider {
public:
    static inline HouseDataProvider* instance = nullptr;
    static void init();

    /// `text` is pairs like "1:5-2:8", whose keys are stored less one.
    void addValuesData(int itemId, const std::string& text);

    /// By house item id.
    std::map<int, std::map<int, int>> houseValues;
};

}  // namespace kyv
