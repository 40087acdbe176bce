// The storehouse's order board: orders that ask for goods and pay a reward, a board for each storehouse, dealt afresh
// each day and on each of a few free refreshes. The table's orders come in turn.

#include "engine/core/Log.h"
#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/OrderBoard.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

constexpr int kStorehouseTag = 82;

/// The orders that a board deals from, and how it deals them.
struct OrderTable {
    explicit OrderTable(const Tables& tables)
        : boardSize(tables.table("dispatchOrders")["boardSize"].asInt()),
          freeRefreshes(tables.table("dispatchOrders")["freeRefreshes"].asInt()),
          orders(tables.table("dispatchOrders")["orders"]) {}

    int boardSize;
    int freeRefreshes;
    const Json& orders;
};

const OrderTable& tableOf(const Request& request) { return request.tables.get<OrderTable>(); }

/// The next rows of the table, in turn, as many as a board holds, under new ids.
void deal(Request& request, OrderBoard& board) {
    const int rows = static_cast<int>(tableOf(request).orders.items().size());
    const int dealt = std::min(tableOf(request).boardSize, rows);
    // A table that has shrunk since the save starts again from its first row.
    const int start = board.nextRow >= 0 && board.nextRow < rows ? board.nextRow : 0;
    board.orders.clear();
    for (int n = 0; n < dealt; ++n) {
        board.orders.push_back({.id = ++board.lastId, .row = (start + n) % rows});
    }
    board.nextRow = rows == 0 ? 0 : (start + dealt) % rows;
}

/// Whether every order of the board still has its row in the table.
bool inTable(Request& request, const OrderBoard& board) {
    const auto rows = std::ssize(tableOf(request).orders.items());
    return std::ranges::all_of(
        board.orders, [rows](const OrderBoard::Posted& posted) { return posted.row >= 0 && posted.row < rows; });
}

/// The board of the storehouse that the arguments name, dealt afresh on a new day.
OrderBoard& boardAt(Request& request, Site site) {
    require(catalogueOf(request).item(findBuilding(request, site).itemId).hasTag(kStorehouseTag),
            "that is no storehouse");
    OrderBoard& board = request.edit<OrderBoard>(site.mapId, site.buildingId);
    if (board.day != dayOf(request.now)) {
        board.day = dayOf(request.now);
        board.refreshesUsed = 0;
        deal(request, board);
    } else if (!inTable(request, board)) {
        // Orders saved against rows that the table no longer holds are dealt again, the free refreshes kept.
        deal(request, board);
    }
    return board;
}

Json describe(Request& request, const OrderBoard& board) {
    const OrderTable& table = tableOf(request);
    Json orders = Json::array();
    for (const OrderBoard::Posted& posted : board.orders) {
        const Json& row = table.orders.items()[posted.row];
        orders.push(Json::object({{"id", posted.id},
                                  {"npcId", row["npcId"].asInt()},
                                  {"cardId", 0},
                                  {"finish", posted.finished},
                                  {"require", row["require"]},
                                  {"reward", row["reward"]}}));
    }
    return Json::object(
        {{"count", table.freeRefreshes}, {"refreshCount", board.refreshesUsed}, {"listEntrusts", orders}});
}

/// What the town has gained within its level, which is all that an order may take.
int experienceInLevel(Request& request) {
    const std::vector<int>& steps = catalogueOf(request).townLevels;
    int left = request.read<Town>().experience;
    for (int level = 1; level < std::ssize(steps) && left >= steps[level - 1]; ++level) {
        left -= steps[level - 1];
    }
    return left;
}

constexpr const char* kNoRoom = "the backpack has no room for the reward";

/// Why the order cannot be finished now: its price is not held, or its reward would not fit once the price is paid.
/// Nothing when it can.
const char* hindrance(Request& request, const Json& need, const Reward& reward) {
    std::map<int, int> goods;
    for (const Json& line : need["itemList"].items()) {
        goods[line["itemId"].asInt()] += line["amount"].asInt();
    }
    const Town& town = request.read<Town>();
    if (town.copper < need["money"].asInt() || town.jade < need["rechargeableCoin"].asInt() ||
        experienceInLevel(request) < need["cityExp"].asInt64() || !request.read<Backpack>().has(goods)) {
        return "too little to pay";
    }
    return fitsAll(request, reward.items, goods) ? nullptr : kNoRoom;
}

/// Takes what the client took, in its order: the purse, the town's experience, then the goods from the first slot on.
void pay(Request& request, const Json& need) {
    payCopper(request, need["money"].asInt());
    addTownExp(request, -static_cast<int>(need["cityExp"].asInt64()));
    payJade(request, need["rechargeableCoin"].asInt());
    for (const Json& line : need["itemList"].items()) {
        require(request.edit<Backpack>().take(line["itemId"].asInt(), line["amount"].asInt()), "the goods are gone");
    }
}

void getBoard(Request& request) {
    const Site site = readBuildingThenMap(request);
    request.reply(describe(request, boardAt(request, site)));
}

void refreshBoard(Request& request) {
    const Site site = readBuildingThenMap(request);
    OrderBoard& board = boardAt(request, site);
    require(board.refreshesUsed < tableOf(request).freeRefreshes, "no free refresh is left");
    ++board.refreshesUsed;
    deal(request, board);
    request.reply(describe(request, board));
}

/// The client has paid already. A refusal still sends the board, as it stands, so that the client sees it again,
/// and what the client holds, which it has paid from.
void finishOrder(Request& request) {
    const int buildingId = request.arguments.integer();
    const int orderId = request.arguments.integer();
    const Site site{.mapId = request.arguments.integer(), .buildingId = buildingId};
    OrderBoard& board = boardAt(request, site);
    const auto posted = std::ranges::find(board.orders, orderId, &OrderBoard::Posted::id);
    const Json* row = posted == board.orders.end() ? nullptr : &tableOf(request).orders.items()[posted->row];
    const Reward reward = row ? Reward::from((*row)["reward"]) : Reward{};
    const char* const why = !row               ? "it is not on the board"
                            : posted->finished ? "it is finished already"
                                               : hindrance(request, (*row)["require"], reward);
    if (!why) {
        pay(request, (*row)["require"]);
        posted->finished = true;
        report(request, Deed::FinishOrder);
        grant(request, reward);
    } else {
        engine::log::warning("server: account {} does not finish order {} of storehouse {}: {}", request.userId(),
                             orderId, buildingId, why);
        // The client tests the price, not the room.
        if (why == std::string_view(kNoRoom)) {
            request.push(Command::ClientToastCallback, std::string(kBackpackFull));
        }
        tellHoldings(request);
    }
    request.push(Command::DispatchCenterCallback, describe(request, board));
}

}  // namespace

void addOrderRules(Rules& rules) {
    rules.on(Command::GetDispatchCenterEntrust, getBoard);
    rules.on(Command::RefreshEntrust, refreshBoard);
    rules.on(Command::FinishEntrust, finishOrder);
}

}  // namespace server
