/*
 * Compares the client's backpack and town with the server's and sends any difference to the debug
 * log. A check stores a snapshot in `checks_` and sends a `DEV_COMMAND` that wraps the real
 * request. `processDevCommand` unwraps the answer and passes it to the matching comparison, which
 * takes the snapshot out again. An overtaken answer is not compared but sets a pending flag in
 * `GameHooks`. The craft queue has no snapshot here; `CraftManager` verifies it.
 */
#include "net/ConsistencyChecks.h"

#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/crafting/CraftManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"

namespace kyv {
namespace {

std::string reportLine(std::string_view field, int server, int client) {
    return fmt::format("{:<8} {:6}\t{:6}\n", field, server, client);
}

/// Empty when the two agree.
std::string compareItem(std::int64_t slot, const Json& server, const ItemCheck& client) {
    // Only a watering can has its `hp` compared. For other types the server's side counts as 0, so
    // the client's `useLeft` must be 0 too.
    const bool hasUses = server["type"].asInt() == static_cast<int>(ItemType::WateringCan);
    const std::array<std::tuple<std::string_view, int, int>, 6> fields{{
        {"itemId", server["itemId"].asInt(), client.itemId},
        {"amount", server["amount"].asInt(), client.amount},
        {"quality", server["quality"].asInt(), client.quality},
        {"portalId", server["portalId"].asInt(-1), client.portalId},
        {"objectId", server["objectId"].asInt(-1), client.objectId},
        {"useLeft", hasUses ? server["hp"].asInt() : 0, client.useLeft},
    }};
    std::string block = fmt::format("POS: {:3} SERVER\tCLIENT\n", slot);
    bool differs = false;
    for (const auto& [name, theirs, ours] : fields) {
        block += reportLine(name, theirs, ours);
        differs |= theirs != ours;
    }
    return differs ? block : "";
}

/// The level that `total` experience reaches, and what is left of it. The last level fills up and stays.
std::pair<int, int> splitExperience(std::int64_t total) {
    // With steps of 100, 200 and 300, a total of 350 leaves 250, then 50, and gives level 3 with
    // 50. A total of 1000 also stops at level 3, capped at 300. The table must not be empty, which
    // `processCheckCity` makes sure of.
    std::size_t step = 0;
    for (; step + 1 < townLevelSplit.size() && total >= townLevelSplit[step]; ++step) {
        total -= townLevelSplit[step];
    }
    return {static_cast<int>(step) + 1, static_cast<int>(std::min<std::int64_t>(total, townLevelSplit[step]))};
}

}  // namespace

TownCheck currentTown() {
    const GameHooks& game = *GameHooks::instance;
    return {game.townLevel, game.townExp, game.beauty, game.getMoney()};
}

std::map<int, ItemCheck> currentBackpack() {
    std::map<int, ItemCheck> items;
    for (int slot = 0; slot < Backpack::kMaxSlots; ++slot) {
        if (const Item* item = Backpack::instance->at(slot)) {
            items.emplace(slot, *item);
        }
    }
    return items;
}

void WSManager::checkBackpack() {
    // A stored snapshot means an answer is still due, so it is kept and no second request goes
    // out.
    if (!checks_->backpackCheck.empty()) {
        return;
    }
    checks_->backpackCheck = currentBackpack();
    request(WSCommand::DEV_COMMAND, userId(), formatRequest(WSCommand::GET_BACKPACK));
}

void WSManager::checkTown() {
    // Read before the snapshot is stored, because storing it makes `has_value()` true and the
    // request would not be sent.
    const bool pending = checks_->townCheck.has_value();
    checks_->townCheck = currentTown();
    checks_->townOvertaken = false;
    if (!pending) {
        request(WSCommand::DEV_COMMAND, userId(), formatRequest(WSCommand::GET_CITY));
    }
}

void WSManager::checkCraftQueue() {
    request(WSCommand::DEV_COMMAND, userId(), formatRequest(WSCommand::GET_MAKE_TASK_LIST));
}

void WSManager::processDevCommand(const std::string& payload) {
    const WSFrame answer = readFrame(payload);
    const std::string data(answer.payload);
    switch (answer.command) {
        case WSCommand::GET_CITY: return processCheckCity(data);
        case WSCommand::GET_BACKPACK: return processCheckBackpack(data);
        case WSCommand::GET_MAKE_TASK_LIST: return CraftManager::instance->verifyCraftQueue(Json::parse(data));
        default: return;
    }
}

void WSManager::processCheckBackpack(const std::string& payload) {
    // Taken out before any return, so that the next `checkBackpack` can ask again whatever happens
    // to this answer.
    const std::map<int, ItemCheck> snapshot = std::exchange(checks_->backpackCheck, {});
    if (std::exchange(checks_->backpackOvertaken, false)) {
        GameHooks::instance->backpackCheckPending = true;
        return;
    }
    ItemCheck zeros;
    zeros.portalId = zeros.objectId = 0;

    const Json backpack = Json::parse(payload);
    std::string report;
    for (const Json& item : backpack["list"].items()) {
        // The server counts slots from 1 and the client from 0, so id 1 is slot 0. Widening first
        // keeps the subtraction from overflowing.
        const std::int64_t slot = std::int64_t{item["id"].asInt()} - 1;
        const auto ours = snapshot.find(static_cast<int>(slot));
        report += compareItem(slot, item, ours == snapshot.end() ? zeros : ours->second);
    }
    if (report.empty()) {
        return;
    }
    sendDebugLog(report);
    // The flag is set as it is read, so a further mismatch while it is still set does not fetch
    // the backpack again.
    if (!std::exchange(backpackChecking, true)) {
        getBackpack();
    }
}

void WSManager::processCheckCity(const std::string& payload) {
    const std::optional<Checks::Town> ours = std::exchange(checks_->townCheck, std::nullopt);
    const Json city = Json::parse(payload);
    // An answer without a snapshot has nothing to be compared with.
    if (!ours || !city.isObject() || townLevelSplit.empty()) {
        return logRejected(WSCommand::DEV_COMMAND, payload);
    }
    if (std::exchange(checks_->townOvertaken, false)) {
        GameHooks::instance->townCheckPending = true;
        return;
    }
    // The server sends total experience while the client holds a level and the rest within it, so
    // the total is split first.
    const auto [level, experience] = splitExperience(city["experience"]["value"].asInt());
    const Checks::Town theirs{level, experience, city["aestheticDegree"].asInt(), city["money"].asInt()};
    if (theirs == *ours) {
        return;
    }
    sendDebugLog("         SERVER\tCLIENT\n" + reportLine("level", theirs.level, ours->level) +
                 reportLine("townExp", theirs.experience, ours->experience) +
                 reportLine("beauty", theirs.beauty, ours->beauty) + reportLine("money", theirs.money, ours->money) +
                 reportLine("diamond", 0, 0));
    showToast("城镇不同步！");
}

}  // namespace kyv
