/*
 * Keeps one signal per event name in a process-wide map: subscribing makes the entry, dispatching
 * only looks it up, and the listing leaves out names with no listeners to report.
 */
#include "engine/core/Events.h"

#include "engine/core/Lasting.h"
#include "engine/core/StringMap.h"

namespace engine::events {
namespace {
struct Signals : StringMap<Signal<const Event&>> {};
}  // namespace

Subscription subscribe(std::string_view name, std::function<void(const Event&)> listener, const Object* owner,
                       std::string_view via) {
    return lasting<Signals>()[std::string(name)].connect(std::move(listener), owner, via);
}

void dispatch(const Event& event) {
    auto& signals = lasting<Signals>();
    // `find` rather than `[]`, so that an event nobody has subscribed to adds no entry.
    if (const auto found = signals.find(event.name); found != signals.end()) {
        found->second.emit(event);
    }
}

std::map<std::string, std::vector<Listening>> listening() {
    std::map<std::string, std::vector<Listening>> events;
    for (const auto& [name, signal] : lasting<Signals>()) {
        if (std::vector<Listening> listeners = signal.listening(); !listeners.empty()) {
            events.emplace(name, std::move(listeners));
        }
    }
    return events;
}

}  // namespace engine::events
