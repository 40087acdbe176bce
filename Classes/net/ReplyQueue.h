#pragma once

#include <deque>
#include <utility>

namespace kyv {

/// Pairs replies, which carry no request id, with the objects that their requests were about. Main thread.
///
/// `Handle` is a weak reference. An object that has gone keeps its place, so later replies stay paired.
template <class Handle>
class ReplyQueue {
public:
    void push(Handle object) { waiting_.push_back(std::move(object)); }

    /// The oldest entry. It reads null when its object has gone or when nothing was waiting.
    Handle take() {
        if (waiting_.empty()) {
            return {};
        }
        Handle object = std::move(waiting_.front());
        waiting_.pop_front();
        return object;
    }

    bool empty() const { return waiting_.empty(); }
    void clear() { waiting_.clear(); }

private:
    std::deque<Handle> waiting_;
};

}  // namespace kyv
