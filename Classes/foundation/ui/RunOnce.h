#pragma once

#include <functional>
#include <utility>

namespace kyv {

/// Calls a one-shot hook, if one is stored. It is forgotten first, so it may store its successor.
template <class... Args>
void runOnce(std::function<void(Args...)>& hook, Args... args) {
    if (const auto callback = std::exchange(hook, nullptr)) {
        callback(args...);
    }
}

}  // namespace kyv
