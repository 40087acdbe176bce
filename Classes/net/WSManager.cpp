/*
 * Runs the life cycle of the connection and moves each message from the socket to its handler. A
 * message arrives in onMessage(); receive() inflates it if needed and either holds it back or
 * passes it to deliver(), which shows it to Lua, posts an event and then calls the handler bound
 * to its command. Opening and closing both drop the reply queues and the pending checks, because
 * replies are paired by order alone and an entry left from an earlier connection would shift the
 * later pairs. init() must run before anything uses the instance pointers.
 */
#include "net/WSManager.h"

#include "engine/io/Gzip.h"
#include "foundation/TrustedAuthorities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/ConsistencyChecks.h"
#include "net/LuaNetMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {
namespace {

using State = net::WebSocket::State;

}  // namespace

void WSManager::init() {
    // The local static is built on the first call and lives until the program ends, so a second
    // call finds the same object.
    static WSManager manager;
    instance = &manager;
    RequestHooks::instance = &manager;
}

WSManager::WSManager() : checks_(std::make_unique<Checks>()) { bindCallbacks(); }
WSManager::~WSManager() = default;

int WSManager::userId() { return static_cast<int>(GameHooks::instance->userId); }
bool WSManager::isGuest() { return VisitSystem::instance && VisitSystem::instance->isGuest(); }

void WSManager::connect() {
    if (socket_.state() == State::Open) {
        // onClose() clears the flag, so it is saved here and put back after the close.
        const bool logsIn = loginOnOpen;
        disconnectQuietly();
        loginOnOpen = logsIn;
    }
    socket_.init(*this, endpoint, trustedAuthorities());
}

void WSManager::disconnect() { socket_.close(); }

void WSManager::disconnectQuietly() {
    // Cleared before the close: onClose() shows the reset view only if it still finds this true.
    connected = false;
    socket_.close();
}

int WSManager::getWSState() const { return static_cast<int>(socket_.state()); }

void WSManager::send(const std::string& text) {
    const std::scoped_lock lock(sendMutex_);
    if (socket_.state() != State::Open) {
        connect();
    }
    const WSFrame frame = readFrame(text);
    // AUTH is logged without its argument, since auth() is given a token.
    log::info("SEND {} {}", logName(frame.command), frame.command == WSCommand::AUTH ? "" : frame.payload);
    socket_.send(text);
}

// Goes straight to the socket: no lock, no log line, and no new connection when the socket is
// closed.
void WSManager::ping() { socket_.send(formatRequest(WSCommand::PING)); }

void WSManager::onOpen(net::WebSocket&) {
    connected = true;
    forgetUnanswered();  // What was asked while the socket was not open never went out.
    if (loginOnOpen) {
        GameHooks::instance->bootState = BootState::Auth;
    }
}

void WSManager::onClose(net::WebSocket&) {
    forgetUnanswered();
    loginOnOpen = false;
    // The exchange makes the reset view appear once per connection, even if a close is reported
    // again.
    if (std::exchange(connected, false)) {
        GameHooks::instance->showResetView();
    }
    log::info("closed");

    constexpr float kSwitchStep = 0.12f;
    const UIViewMgr& views = *UIViewMgr::getInstance();
    if (HudHooks* hud = views.isViewShow(UINAME::Main) ? views.getView<HudHooks>(UINAME::Main) : nullptr) {
        hud->loadingSwitchTimer(kSwitchStep, true);
    }
}

void WSManager::onError(net::WebSocket&, std::string_view why) { log::warning("error: {}", why); }

void WSManager::forgetUnanswered() {
    cagePlaceReplyQueue.clear();
    cageRetrieveReplyQueue.clear();
    trapPlaceReplyQueue.clear();
    trapRetrieveReplyQueue.clear();
    craftReplyQueue.clear();
    hatchReplyQueue.clear();
    purchaseReplyQueue.clear();
    *checks_ = {};
    backpackChecking = false;
}

void WSManager::onMessage(net::WebSocket&, std::string_view message) { receive(message); }

void WSManager::receive(std::string_view message) {
    std::optional<std::string> text =
        gzip::looksCompressed(message) ? gzip::decompress(message) : std::optional<std::string>(message);
    if (!text) {
        return log::warning("dropped a compressed message of {} bytes that does not inflate", message.size());
    }
    if (*text == "ERROR") {
        return log::info("{}", *text);
    }
    // A text shorter than a frame is one all the same: the number it starts with, or 0, and an empty payload.
    if (!GameHooks::instance->isRunning() && std::ranges::count(needCacheList, readFrame(*text).command)) {
        // Kept whole and in order of arrival for processCacheQueue(). Commands outside
        // needCacheList go on at once, even before the game runs.
        return heldBack_.push_back(std::move(*text));
    }
    deliver(*text);
}

void WSManager::deliver(const std::string& text) {
    const WSFrame frame = readFrame(text);
    const std::string payload(frame.payload);
    LuaNetMgr::getInstance()->dealMsg(static_cast<int>(frame.command), payload);
    if (frame.command != WSCommand::PING) {
        log::info("{} {}", logName(frame.command), payload);
    }
    postEvent(GameCustomEvent::UPDATE_NET_COMMAND_DATA, text);
    const auto handler = handlers_.find(frame.command);
    if (handler == handlers_.end()) {
        return;
    }
    // The server has done what this frame tells before it answers a check that is on its way, while the check's
    // snapshot was taken without it.
    const std::optional<TownCheck> town = checks_->townCheck ? std::optional(currentTown()) : std::nullopt;
    const std::optional<std::map<int, ItemCheck>> backpack =
        checks_->backpackCheck.empty() ? std::nullopt : std::optional(currentBackpack());
    handler->second(payload);
    // The check is tested again because the handler may have been the one that ended it. The |=
    // keeps a mark that an earlier frame has set.
    checks_->townOvertaken |= town && checks_->townCheck && currentTown() != *town;
    checks_->backpackOvertaken |= backpack && !checks_->backpackCheck.empty() && currentBackpack() != *backpack;
}

std::vector<WSCommand> WSManager::handledCommands() const {
    std::vector<WSCommand> commands;
    commands.reserve(handlers_.size());
    for (const auto& [command, handler] : handlers_) {
        commands.push_back(command);
    }
    std::ranges::sort(commands);
    return commands;
}

void WSManager::processCacheQueue() {
    // The queue is emptied before the first delivery, so a frame held back meanwhile goes into a
    // fresh deque and cannot disturb this loop.
    for (const std::string& text : std::exchange(heldBack_, {})) {
        deliver(text);
    }
}

void WSManager::clearCacheQueue() { heldBack_.clear(); }

}  // namespace kyv
