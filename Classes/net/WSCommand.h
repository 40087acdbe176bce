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

    // These have no name in the log.
    GET_WEATHER_TIME = 256,  // "0256 " → {currentSeason, weather, time, randomWeather, litreThirteenLevelTime}
    UPDATE_ZOVIRUVE_PERMISSIONS = 271,  // pushed: the guests' permissions {LEVEL_1, LEVEL_2, LEVEL_3, LEVEL_4}
    PARTY_INVITATION = 283,             // "0283 kind,startMs,userId…" → not read
    AGREE_PARTY_INVITATION = 289,       // "0289 answer,partyId" → not read
    END_PARTY = 290,                    // "0290 partyId" → not read
    SET_UNREAD = 320,                   // "0320 key,value" → not read
    GET_UNREAD = 321,                   // "0321 " → {"kind:id": value}
    RECYCLE_ITEMS = 324,                // "0324 list" → money,{slot+1: amount taken}
    GET_MINE_CONFIG = 376,              // "0376 layer" → the layer's configuration
    DIALOGUE_APPROVE = 379,             // "0379 missionId,answer" → {npcApprove, cardApprove}
    ADD_RESIDENT_CARD = 382,
    DEV_CONSOLE = 1023,  // "1023 line" → not read
};

/// What the server echoes once it has answered everything sent before.
enum class WSEcho : int { MapPieceLoaded = 1, StepDone = 2 };

/// Frames that wait until the game runs.
inline constexpr std::array needCacheList{WSCommand::GAMEBOX_MOVE_CALLBACK, WSCommand::ZOVIRUVE_POSITION_CALLBACK,
                                          WSCommand::GET_ZOVIRUVE_POSITION, WSCommand::GET_TEAM_DATA,
                                          WSCommand::TEAM_DATA_CALLBACK};

/// For the log. Empty for a number without a name.
std::string_view commandName(WSCommand command);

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
