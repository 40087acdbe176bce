// The socket login, the end of play time and the loading barrier.
#include "core/screens/login/AntiAddictionView.h"
#include "engine/io/Settings.h"
#include "foundation/Fields.h"
#include "foundation/Utilities.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/Endpoints.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"

namespace kyv {
namespace {

// Used when the login reply ends after its first three fields.
constexpr int kDefaultAge = 20;
constexpr ANTIADDICTTYPE kPlayTimeOver = 8;
constexpr ANTIADDICTTYPE kOutsidePlayTime = 9;

// Returns null if the view could not be shown, so callers test the result before they set it up
// further.
AntiAddictionView* showNotice(ANTIADDICTTYPE type) {
    auto* notice = UIViewMgr::getInstance()->showView<AntiAddictionView>(UINAME::AntiAddiction);
    if (notice) {
        notice->setViewType(type);
    }
    return notice;
}

/// Milliseconds since 1970, far enough from the type's ends to calculate with.
std::optional<std::int64_t> parseTime(std::string_view text) {
    constexpr std::int64_t kYear10000 = 253'402'300'800'000;
    const std::optional<std::int64_t> time = parseInt64(text);
    return time && *time >= 0 && *time < kYear10000 ? time : std::nullopt;
}

}  // namespace

void WSManager::auth(const std::string& token) {
    request(WSCommand::AUTH, token);
    // processAuth measures the latency from this moment, so a login request sent by another route
    // would have to set it too.
    authTimer_ = currentTimeMillis();
}

void WSManager::refuseLogin() {
    GameHooks::instance->bootState = BootState::ShowLogin;
    // Keeps a later id info reply from calling finishAuth for a refused login. The flag stays set
    // until processAuth accepts one.
    skipIdInfoCallback_ = true;
}

void WSManager::processAuth(const std::string& payload) {
    if (payload == "-1") {
        // The stored token goes in this case alone; the other refusals below keep it.
        credentials::remove(kTokenKey);
        return refuseLogin();
    }
    if (payload == "-2" || payload == "-3") {
        if (AntiAddictionView* notice = showNotice(kOutsidePlayTime)) {
            // Over the login, which opens next.
            notice->setLocalOrder(10);
            notice->setZ(uiDepth::kAboveLoading);
        }
        return refuseLogin();
    }
    if (payload == "ERROR") {
        // The saves could not be read. The server refuses rather than let the account start afresh over them.
        GameHooks::instance->showSavesUnreadable();
        return refuseLogin();
    }

    const Fields fields(payload);
    const std::optional<std::int64_t> serverTime = parseTime(fields[0]);
    const std::optional<std::int64_t> user = parseInt64(fields[1]);
    const std::optional<std::int64_t> worldStart = parseTime(fields[2]);
    // All three fields are read before anything is stored, so a reply that is readable in part
    // leaves the clock, the user id and the world's start unchanged.
    if (!serverTime || !user || !worldStart) {
        logRejected(WSCommand::AUTH, payload);
        return refuseLogin();
    }

    // Covers the way to the server and back, counted from auth().
    const std::int64_t latency = currentTimeMillis() - authTimer_;
    log::info("Latency: {}ms", latency);
    adjustTime(*serverTime - latency / 2);

    GameHooks& game = *GameHooks::instance;
    game.userId = *user;
    game.worldStartTime = *worldStart;
    // A reply of three fields gives the age 20; one whose fourth field is 15 gives 15.
    game.playerAge = fields.size() > 3 ? fields.intAt(3) : kDefaultAge;
    // Cleared last, when the user id, world start and age are in place for the finishAuth that
    // processIdInfoCallback may now call.
    skipIdInfoCallback_ = false;
}

void WSManager::processIdInfoCallback(const std::string& payload) {
    if (payload == "ERROR") {
        GameHooks::instance->bootState = BootState::ShowRealName;
    } else if (!skipIdInfoCallback_) {
        GameHooks::instance->finishAuth();
    }
}

void WSManager::processAntiAddictCallback(const std::string&) {
    if (AntiAddictionView* notice = showNotice(kPlayTimeOver)) {
        // The connection stays up until the button is pressed. The callback holds this, so the
        // manager must outlive the notice.
        notice->setOkButtonCallBack([this] { disconnect(); });
    }
}

void WSManager::processEcho(const std::string& payload) {
    // A number that matches neither case does nothing. Repeated StepDone echoes merge into one
    // flag, while MapPieceLoaded echoes are counted one by one.
    switch (static_cast<WSEcho>(leadingInt(payload))) {
        case WSEcho::StepDone: GameHooks::instance->stepDone = true; break;
        case WSEcho::MapPieceLoaded: ++GameHooks::instance->mapPiecesLoaded; break;
    }
}

}  // namespace kyv
