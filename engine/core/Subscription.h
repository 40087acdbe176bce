#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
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

/// A listener that would be called now: its owner, if it has one, and how it came to listen.
struct Listening {
    const Object* owner;
    std::string_view via;
};

/// Listeners that are called in the order they came. Those added during a call wait for the next. Main thread.
template <class... Args>
class Signal {
public:
    /// With an `owner`, the listener is silent while that object has no owner of its own. `via` is kept for
    /// `listening`, and must last as long as the listener: a literal, say.
    Subscription connect(std::function<void(Args...)> listener, const Object* owner = nullptr,
                         std::string_view via = {}) {
        prune();
        auto slot = std::make_shared<Slot>(Slot{true, owner != nullptr, owner, via, std::move(listener)});
        slots_.push_back(slot);
        return Subscription{std::shared_ptr<bool>(slot, &slot->active)};
    }

    void emit(Args... args) {
        prune();
        for (const std::shared_ptr<Slot>& slot : std::vector(slots_)) {
            if (slot->hears()) {
                slot->listener(args...);
            }
        }
    }

    /// Those that a call would reach now, in order.
    std::vector<Listening> listening() const {
        std::vector<Listening> listeners;
        for (const std::shared_ptr<Slot>& slot : slots_) {
            if (slot->hears()) {
                listeners.push_back({slot->owner.get(), slot->via});
            }
        }
        return listeners;
    }

private:
    struct Slot {
        bool active;
        bool hasOwner;
        Weak<const Object> owner;
        std::string_view via;
        std::function<void(Args...)> listener;

        bool hears() const { return active && (!hasOwner || owner); }
    };

    void prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& slot) { return !slot->active; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
