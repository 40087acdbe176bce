#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "foundation/events/EventMgr.h"
#include "net/WSCommand.h"

namespace kyv {

/// What views and models have in common: subscriptions that end with their owner. Main thread.
class EventListener {
public:
    using FrameHandler = std::function<void(int command, const std::string& body)>;

    /// Binding a name again adds another listener.
    void addEvent(EventName name, std::function<void(const Event&)> listener);
    /// For a listener that has no use for the event's data.
    template <std::invocable Listener>
    void addEvent(EventName name, Listener listener) {
        addEvent(name, [listener = std::move(listener)](const Event&) { listener(); });
    }

    /// Hears every frame from the server, after the command's own handler has run.
    void bindNetCommandEventCallBack(FrameHandler handler);
    /// Hears that a model has dealt with a reply to `command`.
    void bindWSCommandEvent(WSCommand command, std::function<void()> listener);

protected:
    explicit EventListener(const Object& owner) : owner_(owner) {}
    ~EventListener() = default;

    static std::string receiveEventName(WSCommand command);

private:
    const Object& owner_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace kyv
