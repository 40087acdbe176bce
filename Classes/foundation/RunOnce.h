#pragma once

#include <functional>
#include <utility>

namespace kyv {

/// Empties a one-shot hook and calls what it held, if anything. The call may fill the hook again.
template <class... Args>
void runOnce(std::function<void(Args...)>& hook, Args... args) {
    if (const auto callback = std::exchange(hook, nullptr)) {
        callback(args...);
    }
}

}  // namespace kyv
