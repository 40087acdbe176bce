#pragma once

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace kyv {

/// The number that tags a frame. A request and its reply have the same one.
enum class WSCommand : int {
#define COMMAND(name, number) name = (number),
#include "net/WSCommand.def"
#undef COMMAND
};

/// What the server echoes once it has answered everything sent before.
enum class WSEcho : int { MapPieceLoaded = 1, StepDone = 2 };

/// Frames that wait until the game runs.
inline constexpr std::array needCacheList{WSCommand::GAMEBOX_MOVE_CALLBACK, WSCommand::ZOVIRUVE_POSITION_CALLBACK,
                                          WSCommand::GET_ZOVIRUVE_POSITION, WSCommand::GET_TEAM_DATA,
                                          WSCommand::TEAM_DATA_CALLBACK};

/// For the log. Empty for a number without a name.
std::string_view commandName(WSCommand command);
/// The name, or the four digits of a number without one.
std::string logName(WSCommand command);

/// The two halves of "0024 {…}". The payload points into the text that was read.
struct WSFrame {
    WSCommand command = WSCommand::PING;
    std::string_view payload;
};
WSFrame readFrame(std::string_view text);

/// Four digits, a blank, and the arguments as they stand with commas between them.
template <class... Args>
std::string formatRequest(WSCommand command, const Args&... args) {
    std::string text = fmt::format("{:04} ", static_cast<int>(command));
    [[maybe_unused]] const char* separator = "";
    ((text += separator, text += fmt::to_string(args), separator = ","), ...);
    return text;
}

/// Logs that a handler could not use its payload and changed nothing.
void logRejected(WSCommand command, std::string_view payload);

}  // namespace kyv
