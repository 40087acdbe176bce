/*
 * Subscribes an object to named events and to the server's frames, and holds the subscriptions for
 * it. Each way of subscribing ends in `listen`, which binds through `EventMgr` and stores the
 * result. Frames arrive as the text of one common event, which `readFrame` takes apart, whereas
 * `bindWSCommandEvent` waits for a separate event per command. Commands that are named on the way
 * collect in one set shared by all listeners.
 */
#include "foundation/events/EventListener.h"

#include <optional>
#include <set>

#include "foundation/Fields.h"

namespace kyv {
namespace {

// Entries are only added here, so a command stays listed after its listener has gone.
std::set<WSCommand>& named() {
    static std::set<WSCommand> commands;
    return commands;
}

struct Frame {
    WSCommand command;
    std::string body;
};

/// The command is read as `atoi` reads the first four characters; a text of four or fewer is no frame.
std::optional<Frame> readFrame(const Event& event) {
    constexpr std::size_t kCommandDigits = 4;
    const std::string* frame = event.get<std::string>();
    // The fifth character separates number and body and is skipped: "0012:abc" gives command 12
    // and "abc". The size check also keeps `substr` from throwing; with exactly five characters
    // the body is empty.
    if (!frame || frame->size() <= kCommandDigits) {
        return std::nullopt;
    }
    return Frame{static_cast<WSCommand>(leadingInt(frame->substr(0, kCommandDigits))),
                 frame->substr(kCommandDigits + 1)};
}

}  // namespace

void EventListener::addEvent(EventName name, std::function<void(const Event&)> listener) {
    listen(name, std::move(listener), "addEvent");
}

void EventListener::listen(EventName name, std::function<void(const Event&)> listener, std::string_view via) {
    // Calling an empty `std::function` would throw at delivery, so it is never subscribed.
    if (listener) {
        subscriptions_.push_back(EventMgr::getInstance()->bindEvent(name, std::move(listener), &owner_, via));
    }
}

void EventListener::bindNetCommandEventCallBack(FrameReaders readers) {
    // This comes before the commands are recorded, so that a command without a reader does not
    // count as heard.
    std::erase_if(readers, [](const auto& reader) { return !reader.second; });
    if (readers.empty()) {
        return;
    }
    // The names have to be recorded before `readers` is moved into the lambda.
    for (const auto& [command, read] : readers) {
        named().insert(command);
    }
    listen(
        GameCustomEvent::UPDATE_NET_COMMAND_DATA,
        [readers = std::move(readers)](const Event& event) {
            if (const std::optional<Frame> frame = readFrame(event)) {
                if (const auto reader = readers.find(frame->command); reader != readers.end()) {
                    reader->second(frame->body);
                }
            }
        },
        "bindNetCommandEventCallBack");
}

// Adds nothing to `named()`, since it asks for no command in particular.
void EventListener::bindEveryNetCommand(std::function<void(WSCommand command)> listener) {
    if (listener) {
        listen(
            GameCustomEvent::UPDATE_NET_COMMAND_DATA,
            [listener = std::move(listener)](const Event& event) {
                if (const std::optional<Frame> frame = readFrame(event)) {
                    listener(frame->command);
                }
            },
            "bindEveryNetCommand");
    }
}

void EventListener::bindWSCommandEvent(WSCommand command, std::function<void()> listener) {
    if (listener) {
        named().insert(command);
        listen(
            receiveEventName(command), [listener = std::move(listener)](const Event&) { listener(); },
            "bindWSCommandEvent");
    }
}

std::vector<WSCommand> EventListener::commandsHeard() { return {named().begin(), named().end()}; }

// Command 12 gives "RECEIVE_NET_MSG_12". Whoever posts the event must use the same text, or
// `bindWSCommandEvent` hears nothing.
std::string EventListener::receiveEventName(WSCommand command) {
    return fmt::format("RECEIVE_NET_MSG_{}", static_cast<int>(command));
}

}  // namespace kyv
