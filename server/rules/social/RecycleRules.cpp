// The team recycle box: what guests' decorating took from the home, which comes back into the backpack.

#include "engine/core/Log.h"
#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Recycle.h"

namespace server {
namespace {

void listRecycle(Request& request) {
    Json list = Json::array();
    for (const TeamRecycle::Entry& entry : request.read<TeamRecycle>().entries) {
        list.push(recycleRecord(entry));
    }
    request.reply(list);
}

// What fits comes back in the list's order; the rest stays, and the answer lists only what came.
void recycleAll(Request& request) {
    TeamRecycle& recycle = request.edit<TeamRecycle>();
    Json taken = Json::array();
    std::vector<TeamRecycle::Entry> left;
    for (TeamRecycle::Entry& entry : recycle.entries) {
        if (fits(request, entry.item.itemId, entry.item.amount) && give(request, entry.item)) {
            taken.push(recycleRecord(entry));
        } else {
            left.push_back(entry);
        }
    }
    if (!left.empty()) {
        engine::log::info("server: {} of the team recycle box stay, for want of room in the backpack", left.size());
    }
    recycle.entries = std::move(left);
    request.reply(taken);
}

// The client puts the item into its backpack when it hears the answer, so there is none for what does not fit.
void recycleOne(Request& request) {
    const int id = request.arguments.integer();
    TeamRecycle& recycle = request.edit<TeamRecycle>();
    const auto entry = std::ranges::find(recycle.entries, id, &TeamRecycle::Entry::id);
    require(entry != recycle.entries.end(), "no such entry in the team recycle box");
    require(fits(request, entry->item.itemId, entry->item.amount), "the backpack has no room for it");
    require(give(request, entry->item), "the backpack has no room for it");
    recycle.entries.erase(entry);
    request.reply(Json::object({{"id", id}}));
}

}  // namespace

void addToTeamRecycle(Request& request, int guest, const Stack& stack) {
    TeamRecycle& recycle = request.edit<TeamRecycle>();
    recycle.entries.push_back({.id = ++recycle.lastId, .sourceId = guest, .recycleTime = request.now, .item = stack});
    request.push(Command::RecycleCallback, "");
}

Json recycleRecord(const TeamRecycle::Entry& entry) {
    const Stack& stack = entry.item;
    return Json::object({{"id", entry.id},
                         {"sourceId", entry.sourceId},
                         {"recycleTime", entry.recycleTime},
                         {"item", Json::object({{"type", stack.itemId / 1000},
                                                {"itemId", stack.itemId},
                                                {"amount", stack.amount},
                                                {"quality", stack.quality},
                                                {"portalId", stack.portalId},
                                                {"objectId", stack.objectId}})}});
}

void addRecycleRules(Rules& rules) {
    rules.on(Command::GetRecycleList, listRecycle);
    rules.on(Command::RecycleAll, recycleAll);
    rules.on(Command::RecycleVisitingRecycle, recycleOne);
}

}  // namespace server
