#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

/// Keeps a listener registered for as long as it exists. It may be dropped inside the listener. Main thread.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<bool> active) : active_(std::move(active)) {}
    Subscription(Subscription&&) = default;
    Subscription& operator=(Subscription other) noexcept {
        std::swap(active_, other.active_);
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel() {
        if (active_) {
            *active_ = false;
            active_.reset();
        }
    }

private:
    std::shared_ptr<bool> active_;
};

/// Listeners that are called in the order they came. Those added during a call wait for the next. Main thread.
template <class... Args>
class Signal {
public:
    /// With an `owner`, the listener is silent while that object has no owner of its own.
    Subscription connect(std::function<void(Args...)> listener, const Object* owner = nullptr) {
        prune();
        auto slot = std::make_shared<Slot>(Slot{true, owner != nullptr, owner, std::move(listener)});
        slots_.push_back(slot);
        return Subscription{std::shared_ptr<bool>(slot, &slot->active)};
    }

    void emit(Args... args) {
        prune();
        for (const std::shared_ptr<Slot>& slot : std::vector(slots_)) {
            if (slot->active && (!slot->hasOwner || slot->owner)) {
                slot->listener(args...);
            }
        }
    }

private:
    struct Slot {
        bool active;
        bool hasOwner;
        Weak<const Object> owner;
        std::function<void(Args...)> listener;
    };

    void prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) { return !slot->active; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
