#include "foundation/events/EventMgr.h"

namespace kyv {

EventMgr* EventMgr::getInstance() {
    static EventMgr manager;
    return &manager;
}

Subscription EventMgr::bindEvent(EventName name, std::function<void(const Event&)> listener, const Object* owner) {
    return events::subscribe(name, std::move(listener), owner);
}

void EventMgr::sendEvent(EventName name) { queue({std::string(name), {}}); }

void EventMgr::sendEvent(EventName name, int number) { queue({std::string(name), number}); }

void EventMgr::sendEvent(EventName name, std::string text) { queue({std::string(name), std::move(text)}); }

void EventMgr::queue(Event event) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
}

void EventMgr::processEvent() {
    const auto takeBatch = [this] {
        const std::lock_guard lock(mutex_);
        return std::exchange(queue_, {});
    };
    for (std::vector<Event> batch = takeBatch(); !batch.empty(); batch = takeBatch()) {
        for (const Event& event : batch) {
            events::dispatch(event);
        }
    }
}

}  // namespace kyv
