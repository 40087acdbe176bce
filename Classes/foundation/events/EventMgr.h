#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "foundation/Common.h"
#include "foundation/events/EventNames.h"

namespace kyv {

/// The queue of named events. Any thread posts; the main thread delivers, once a frame.
///
/// An event carries nothing, an `int` (read it with `event.valueOr(0)`) or a `std::string`. It never carries a
/// pointer, since the server may replace what it points at before the event is delivered.
class EventMgr {
public:
    /// A listener that would hear an event now.
    struct Listener {
        std::string event;
        /// The owner's class, or "no owner".
        std::string who;
        /// What it subscribed with: `bindEvent` itself, or one of `EventListener`'s ways.
        std::string_view via;
    };

    static EventMgr* getInstance();

    /// The listener hears for as long as the result is kept, and not while `owner` is released. `via` names the
    /// subscribing function for `listeners`. Main thread.
    Subscription bindEvent(EventName name, std::function<void(const Event&)> listener, const Object* owner = nullptr,
                           std::string_view via = "bindEvent");
    /// Everyone who would hear an event now, by the event's name, and for each name in the order they would hear it.
    /// Main thread.
    std::vector<Listener> listeners() const;

    void sendEvent(EventName name);
    void sendEvent(EventName name, int number);
    void sendEvent(EventName name, std::string text);

    /// Delivers every queued event, oldest first, and then those that were posted meanwhile.
    void processEvent();
    /// Forgets the queued events undelivered, as at the game's end.
    void dropQueued();

private:
    void queue(Event event);

    std::mutex mutex_;
    std::vector<Event> queue_;
};

/// Queues an event, with a number or a text if one is given.
template <class... Data>
void postEvent(EventName name, Data&&... data) {
    EventMgr::getInstance()->sendEvent(name, std::forward<Data>(data)...);
}

}  // namespace kyv
