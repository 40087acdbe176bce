#pragma once

#include <string>

namespace kyv {

/// Applies the server's answer to a recycle request. Main thread.
class RecycleManager {
public:
    static inline RecycleManager* instance = nullptr;
    static void init();

    /// `reply` is the copper paid, a comma, and an object of amounts by 1-based slot.
    void processGetRecycleData(const std::string& reply);
};

}  // namespace kyv
