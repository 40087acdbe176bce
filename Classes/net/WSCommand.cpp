/*
 * Splits a frame's text into its command number and payload, and names commands for the log from
 * the same list that makes the enum, so the two cannot drift apart.
 */
#include "net/WSCommand.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "foundation/Fields.h"

namespace kyv {
namespace {

constexpr std::size_t kCommandDigits = 4;

const std::unordered_map<int, std::string_view> commandNames{
#define COMMAND(name, number) {number, #name},
#include "net/WSCommand.def"
#undef COMMAND
};

}  // namespace

std::string_view commandName(WSCommand command) {
    const auto entry = commandNames.find(static_cast<int>(command));
    // The view points into a string literal, so it outlives the call.
    return entry == commandNames.end() ? std::string_view{} : entry->second;
}

WSFrame readFrame(std::string_view text) {
    // From "0024 {}" this reads 24 and skips five characters. The min keeps substr in range: "12"
    // gives 12 and an empty payload, where substr(5) would throw.
    return {static_cast<WSCommand>(leadingInt(text.substr(0, kCommandDigits))),
            text.substr(std::min(text.size(), kCommandDigits + 1))};
}

std::string logName(WSCommand command) {
    const std::string_view name = commandName(command);
    return name.empty() ? fmt::format("{:04}", static_cast<int>(command)) : std::string(name);
}

void logRejected(WSCommand command, std::string_view payload) {
    constexpr std::size_t kShown = 200;
    engine::log::warning("rejected {:04} {}: {}", static_cast<int>(command), commandName(command),
                         payload.substr(0, kShown));
}

}  // namespace kyv
