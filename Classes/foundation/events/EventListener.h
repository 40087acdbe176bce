#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/events/EventMgr.h"

namespace kyv {

/// The number that tags a frame. Its commands are the net layer's (`net/WSCommand.h`); a listener only passes them on.
enum class WSCommand : int;

/// What views and models have in common: subscriptions that end with their owner. Main thread.
class EventListener {
public:
    /// What reads the body of each command that a listener hears from the frame stream.
    using FrameReaders = std::map<WSCommand, std::function<void(const std::string& body)>>;

    /// Binding a name again adds another listener.
    void addEvent(EventName name, std::function<void(const Event&)> listener);
    /// For a listener that has no use for the event's data.
    template <std::invocable Listener>
    void addEvent(EventName name, Listener listener) {
        addEvent(name, [listener = std::move(listener)](const Event&) { listener(); });
    }

    /// Hears the frames of the commands named, each after the command's own handler has run. A frame of another
    /// command never reaches the readers, so that the commands named here are all that the listener reads.
    void bindNetCommandEventCallBack(FrameReaders readers);
    /// Hears the number of every frame, whatever its command, but not its body.
    void bindEveryNetCommand(std::function<void(WSCommand command)> listener);
    /// Hears that a model has dealt with a reply to `command`.
    void bindWSCommandEvent(WSCommand command, std::function<void()> listener);

    /// Every command that a listener has named so far, in order: those read from the frame stream, and those whose
    /// handling a listener hears of.
    static std::vector<WSCommand> commandsHeard();

protected:
    explicit EventListener(const Object& owner) : owner_(owner) {}
    ~EventListener() = default;

    static std::string receiveEventName(WSCommand command);

private:
    /// `via` names the public function that subscribed, for `EventMgr::listeners`.
    void listen(EventName name, std::function<void(const Event&)> listener, std::string_view via);

    const Object& owner_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace kyv
