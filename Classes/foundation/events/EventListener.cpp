#include "foundation/events/EventListener.h"

#include "foundation/Fields.h"

namespace kyv {

void EventListener::addEvent(EventName name, std::function<void(const Event&)> listener) {
    if (listener) {
        subscriptions_.push_back(EventMgr::getInstance()->bindEvent(name, std::move(listener), &owner_));
    }
}

void EventListener::bindNetCommandEventCallBack(FrameHandler handler) {
    addEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, [handler = std::move(handler)](const Event& event) {
        constexpr std::size_t kCommandDigits = 4;
        const std::string* frame = event.get<std::string>();
        if (handler && frame && frame->size() > kCommandDigits) {
            handler(leadingInt(frame->substr(0, kCommandDigits)), frame->substr(kCommandDigits + 1));
        }
    });
}

void EventListener::bindWSCommandEvent(WSCommand command, std::function<void()> listener) {
    if (listener) {
        addEvent(receiveEventName(command), std::move(listener));
    }
}

std::string EventListener::receiveEventName(WSCommand command) {
    return fmt::format("RECEIVE_NET_MSG_{}", static_cast<int>(command));
}

}  // namespace kyv
