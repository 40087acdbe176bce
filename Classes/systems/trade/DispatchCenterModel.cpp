/*
 * Keeps the board of dispatch orders and hands orders in. Each reply replaces the whole board: the
 * orders are owned by one list, and a map by id points into it, so both are emptied together and
 * pointers to orders last until the next reply. Handing in pays locally at once, marks the order
 * finished and remembers the words for its reward. When the pushed callback brings a new board,
 * its finish flags decide whether the player is told of a delivery or of a refund.
 */
#include "systems/trade/DispatchCenterModel.h"

#include "engine/io/Json.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/GoodsText.h"
#include "systems/missions/MissionSystem.h"
#include "views/trade/DispatchCenterView.h"

namespace kyv {
namespace {

std::vector<idAndAmount> readItems(const Json& list) {
    std::vector<idAndAmount> lines;
    for (const Json& line : list.items()) {
        lines.push_back({line["itemId"].asInt(), line["amount"].asInt()});
    }
    return lines;
}

/// A missing or null target or value reads as -1, unlike everything else in the board.
std::vector<idAndAmount> readTargets(const Json& list) {
    std::vector<idAndAmount> lines;
    for (const Json& line : list.items()) {
        lines.push_back({line["targetId"].asInt(-1), line["value"].asInt(-1)});
    }
    return lines;
}

// Costs and rewards have the same shape, so one reader serves both; `submit` takes the cost from
// the same fields that describe a reward.
ReWard readBundle(const Json& bundle) {
    return {.cityExp = bundle["cityExp"].asInt64(),
            .cardExp = bundle["cardExp"].asInt64(),
            .money = bundle["money"].asInt(),
            .rechargeableCoin = bundle["rechargeableCoin"].asInt(),
            .itemList = readItems(bundle["itemList"]),
            .cardExpMap = readTargets(bundle["cardExpMap"]),
            .cardApproveMap = readTargets(bundle["cardApproveMap"]),
            .npcApproveMap = readTargets(bundle["npcApproveMap"])};
}

}  // namespace

// The model is built on the first call, and its constructor binds the handlers, so replies reach
// it from then on.
DispatchCenterModel* DispatchCenterModel::getInstance() {
    static DispatchCenterModel model;
    return &model;
}

DispatchCenterModel::DispatchCenterModel() {
    using enum WSCommand;
    // Makes a handler for one command. The command is captured just so that a rejected body can be
    // logged under it.
    const auto board = [this](WSCommand command) {
        return [this, command](const std::string& body) {
            if (!parseDispathCenterJson(body)) {
                logRejected(command, body);
            }
        };
    };
    // 213 is answered by the pushed 223 alone.
    bindNetCommandEventCallBack({
        {GET_DISPATCH_CENTER_ENTRUST, board(GET_DISPATCH_CENTER_ENTRUST)},
        {REFRESH_ENTRUST, board(REFRESH_ENTRUST)},
        {DISPATCH_CENTER_CALLBACK,
         [this, told = board(DISPATCH_CENTER_CALLBACK)](const std::string& body) {
             // The new board has to be in place first, since `tellHandedIn` reads the outcome from
             // its finish flags.
             told(body);
             tellHandedIn();
         }},
    });
}

void DispatchCenterModel::reqGetDispatchList(int buildingId, int mapId) {
    RequestHooks::instance->request(WSCommand::GET_DISPATCH_CENTER_ENTRUST, buildingId, mapId);
}

void DispatchCenterModel::refreshEntrust(int buildingId, int mapId) {
    RequestHooks::instance->request(WSCommand::REFRESH_ENTRUST, buildingId, mapId);
}

// Sends the request and nothing more; the checks and the payment are in `submit`.
void DispatchCenterModel::finishEntrust(int buildingId, int entrustId, int mapId) {
    RequestHooks::instance->request(WSCommand::FINISH_ENTRUST, buildingId, entrustId, mapId);
}

void DispatchCenterModel::submit(int buildingId, int entrustId, int mapId) {
    const DispatchEntrust* entrust = getTaskById(entrustId);
    // A finished order stays on the board until the server's next one: paying for it again would pay twice.
    if (!entrust || entrust->finish) {
        return;
    }
    GameHooks& game = *GameHooks::instance;
    const ReWard need = entrust->require;
    // Having exactly the required sum is enough: with a need of 500, 500 passes and 499 returns
    // before anything is changed or sent.
    if (game.getMoney() < need.money || game.diamond < need.rechargeableCoin || need.cityExp > game.townExp) {
        return;
    }
    for (const std::unique_ptr<DispatchEntrust>& each : entrusts_) {
        // Marks each order with this id, and keeps those already finished. From here on a second
        // `submit` for the id stops at the test above, even before the server has answered.
        each->finish = each->finish || each->id == entrustId;
    }
    game.addMoney(-need.money, false, false);
    game.addTownExp(-static_cast<int>(need.cityExp), false);
    game.addDiamond(-need.rechargeableCoin, false);
    finishEntrust(buildingId, entrustId, mapId);
    std::vector<std::pair<int, int>> items;
    items.reserve(entrust->reward.itemList.size());
    for (const idAndAmount& line : entrust->reward.itemList) {
        items.emplace_back(line.id, line.amount);
    }
    // The reward is not credited here. Its description is kept under the order's id, because by
    // the time `tellHandedIn` shows it this order has been replaced by the server's.
    handedIn_[entrustId] = goodsText(entrust->reward.money, items);
    MissionSystem::instance->finishStorehouseOrder(1);
    for (const idAndAmount& line : need.itemList) {
        Backpack::instance->consumeItem(line.id, line.amount, false);
    }
    // Sent last, so that a view that redraws now finds the order finished and the cost already
    // taken.
    sendEvent(GameCustomEvent::UPDATE_DISPATH_CENTER_VIEW);
}

bool DispatchCenterModel::parseDispathCenterJson(const std::string& body) {
    const Json reply = Json::parse(body);
    // The old board goes before the reply is looked at, so a body that is not an object leaves an
    // empty board and returns false.
    clearData();
    if (reply.isObject()) {
        for (const Json& order : reply["listEntrusts"].items()) {
            auto entrust = std::make_unique<DispatchEntrust>(DispatchEntrust{
                .cardId = order["cardId"].asInt(),
                .npcId = order["npcId"].asInt(),
                .require = readBundle(order["require"]),
                .reward = readBundle(order["reward"]),
                .finish = order["finish"].asBool(),
                .id = order["id"].asInt(),
                .count = reply["count"].asInt(),
                .refreshCount = reply["refreshCount"].asInt(),
            });
            // Has to come before the move below, which leaves `entrust` null. The order itself
            // does not move, so the stored pointer stays good. If two orders share an id, the map
            // finds the later one.
            byId_[entrust->id] = entrust.get();
            addDispatchEntrust(std::move(entrust));
        }
    }
    // The view is refreshed for a rejected reply too, as the orders it was showing have been
    // destroyed.
    if (auto* view = UIViewMgr::getInstance()->getView<DispatchCenterView>(UINAME::DispatchCenter)) {
        view->initData();
    }
    return reply.isObject();
}

void DispatchCenterModel::tellHandedIn() {
    for (auto pending = handedIn_.begin(); pending != handedIn_.end();) {
        const DispatchEntrust* entrust = getTaskById(pending->first);
        // An order missing from this board has no known outcome, so its entry waits for a later
        // board.
        if (!entrust) {
            ++pending;
            continue;
        }
        // The flag comes from the server's board, not from the mark that `submit` set, as that
        // went with the old orders. Unfinished here means that the hand-in was not accepted.
        if (!entrust->finish) {
            // The purse, the experience and the goods come back with the server's figures.
            showToast("订单未能交付，所付已退回。");
        } else {
            showToast(pending->second.empty() ? std::string("订单已交付！")
                                              : fmt::format("订单已交付，获得{}！", pending->second));
        }
        // Each outcome is told once. Erasing yields the next entry, which is why the loop header
        // has no step.
        pending = handedIn_.erase(pending);
    }
}

DispatchEntrust* DispatchCenterModel::getTaskById(int id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

// The pointers are borrowed and follow the order of the server's list; a view has to fetch them
// again after each reply.
std::vector<DispatchEntrust*> DispatchCenterModel::getEntrustList() const {
    std::vector<DispatchEntrust*> list;
    list.reserve(entrusts_.size());
    for (const std::unique_ptr<DispatchEntrust>& entrust : entrusts_) {
        list.push_back(entrust.get());
    }
    return list;
}

void DispatchCenterModel::clearData() {
    // Emptied ahead of the list that owns the orders, so the map never holds pointers to destroyed
    // ones. `handedIn_` is left alone, because hand-ins still waiting for an answer must survive
    // the change of board.
    byId_.clear();
    entrusts_.clear();
}

// Takes over ownership but does not enter the order in `byId_`; the caller does that.
void DispatchCenterModel::addDispatchEntrust(std::unique_ptr<DispatchEntrust> entrust) {
    entrusts_.push_back(std::move(entrust));
}

}  // namespace kyv
