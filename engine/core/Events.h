#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

/// A named custom event. What its data means is agreed between those who send and those who hear it.
struct Event {
    std::string name;
    std::any data;

    /// The data when it is a `T`, else null.
    template <class T>
    const T* get() const {
        return std::any_cast<T>(&data);
    }
    template <class T>
    T valueOr(T fallback) const {
        return get<T>() ? *get<T>() : fallback;
    }
};

/// Custom events, delivered at once and in the order of subscription. Main thread.
namespace events {

/// With an `owner`, the listener hears nothing while that object is released. `via` says how it came to listen, for
/// `listening`, and must last as long as the listener.
Subscription subscribe(std::string_view name, std::function<void(const Event&)> listener, const Object* owner = nullptr,
                       std::string_view via = {});
void dispatch(const Event& event);
/// Each event that some listener would hear now, by name, with those listeners in the order they would hear it.
std::map<std::string, std::vector<Listening>> listening();

}  // namespace events
}  // namespace engine
