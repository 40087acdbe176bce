/*
 * Collects events from any thread and hands them to their listeners when `processEvent` runs. Only
 * the queue lives here, guarded by `mutex_`; subscriptions and the delivery itself belong to the
 * engine's `events` functions.
 */
#include "foundation/events/EventMgr.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kyv {
namespace {

std::string className(const Object& object) {
    const char* const mangled = typeid(object).name();
    int status = 0;
    // The demangled name is allocated with `malloc`, hence `std::free`. If demangling fails, the
    // raw name is returned.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? name.get() : mangled;
}

}  // namespace

EventMgr* EventMgr::getInstance() {
    static EventMgr manager;
    return &manager;
}

Subscription EventMgr::bindEvent(EventName name, std::function<void(const Event&)> listener, const Object* owner,
                                 std::string_view via) {
    return events::subscribe(name, std::move(listener), owner, via);
}

std::vector<EventMgr::Listener> EventMgr::listeners() const {
    std::vector<Listener> listeners;
    for (const auto& [event, heard] : events::listening()) {
        for (const Listening& listener : heard) {
            listeners.push_back({event, listener.owner ? className(*listener.owner) : "no owner", listener.via});
        }
    }
    return listeners;
}

void EventMgr::sendEvent(EventName name) { queue({std::string(name), {}}); }

void EventMgr::sendEvent(EventName name, int number) { queue({std::string(name), number}); }

void EventMgr::sendEvent(EventName name, std::string text) { queue({std::string(name), std::move(text)}); }

void EventMgr::queue(Event event) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
}

// A batch that `processEvent` has already taken is out of reach, so a listener calling this does
// not stop the rest of that batch.
void EventMgr::dropQueued() {
    const std::lock_guard lock(mutex_);
    queue_.clear();
}

void EventMgr::processEvent() {
    // The queue is swapped for an empty one and the lock released before any listener runs. A
    // listener that posts would otherwise lock the same mutex twice.
    const auto takeBatch = [this] {
        const std::lock_guard lock(mutex_);
        return std::exchange(queue_, {});
    };
    // If A's listener posts C while A and B are being delivered, the order is A, B, C, all in this
    // call. Listeners that keep posting keep the loop running.
    for (std::vector<Event> batch = takeBatch(); !batch.empty(); batch = takeBatch()) {
        for (const Event& event : batch) {
            events::dispatch(event);
        }
    }
}

}  // namespace kyv
