#include "engine/core/Events.h"

#include "engine/core/Lasting.h"
#include "engine/core/StringMap.h"

namespace engine::events {
namespace {
struct Signals : StringMap<Signal<const Event&>> {};
}  // namespace

Subscription subscribe(std::string_view name, std::function<void(const Event&)> listener, const Object* owner) {
    return lasting<Signals>()[std::string(name)].connect(std::move(listener), owner);
}

void dispatch(const Event& event) {
    auto& signals = lasting<Signals>();
    if (const auto found = signals.find(event.name); found != signals.end()) {
        found->second.emit(event);
    }
}

}  // namespace engine::events
