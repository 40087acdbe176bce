// The townsfolk: where each stands, how fond of the player it is and what it says next.

#include <climits>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Goals.h"
#include "server/rules/progress/Records.h"

namespace server {
namespace {

constexpr std::int64_t kDayMillis = 24 * 60 * 60 * 1000;
constexpr int kLastTownsfolkId = 9999;
constexpr int kMaxFavour = 1000;
/// Talk and rewards raise favour no further than this; only gifts pass it.
constexpr int kFavourStop = 800;

struct Resident {
    int favour = 0;
    /// 0 until a script moves it on: the client then keeps the table's.
    int talkProgress = 0;
    int giftCount = 0;
    std::int64_t giftDay = 0;  ///< The start of the day that `giftCount` counts.
    std::int64_t chatDay = 0;  ///< The start of the day of the last chat that raised the favour.
    int mapId = 0;
    int col = 0;
    int row = 0;
    /// The thresholds of the favour rewards not yet handed out, in the order they are earned.
    std::vector<int> rewardsLeft;

    void fields(auto& field) {
        field("favour", favour)("talkProgress", talkProgress)("giftCount", giftCount)("giftDay", giftDay);
        field("chatDay", chatDay)("map", mapId)("col", col)("row", row)("rewardsLeft", rewardsLeft);
    }
};

struct Townsfolk {
    static constexpr std::string_view kSection = "townsfolk";

    std::map<int, Resident> residents;

    void fields(auto& field) { field("residents", residents); }

    /// Everyone of the table stands at home, and has all its rewards to give.
    void start(Request& request) {
        for (const Json& row : request.tables.table("npcList").items()) {
            const int id = row["npcId"].asInt();
            if (id < 1 || id > kLastTownsfolkId) {
                continue;
            }
            Resident& resident = residents[id];
            resident = {.mapId = row["mapId"].asInt(), .col = row["x"].asInt(), .row = row["y"].asInt()};
            for (const Json& reward : row["approveGiftMap"].items()) {
                resident.rewardsLeft.push_back(reward["approve"].asInt());
            }
        }
    }

    Resident& resident(int id) {
        require(residents.contains(id), "no such resident");
        return residents.at(id);
    }
};

Json describe(int id, const Resident& resident) {
    Json rewards = Json::object();
    for (std::size_t i = 0; i < resident.rewardsLeft.size(); ++i) {
        rewards.set(std::to_string(i), resident.rewardsLeft[i]);
    }
    return Json::object(
        {{"id", id},
         {"approve", resident.favour},
         {"talkProgress", resident.talkProgress},
         {"count", resident.giftCount},
         {"lastTalkTime", resident.chatDay},
         {"lastSendGiftTime", resident.giftDay},
         {"npcPosition", Json::object({{"mapIndex", resident.mapId},
                                       {"mapPosition", Json::object({{"x", resident.col}, {"y", resident.row}})}})},
         {"approveGiftMap", std::move(rewards)}});
}

void listResidents(Request& request) {
    Json list = Json::array();
    for (const auto& [id, resident] : request.read<Townsfolk>().residents) {
        list.push(describe(id, resident));
    }
    request.reply(list);
}

/// Every chat counts towards the missions; once a day it also raises the favour by one, as the client does.
void chat(Request& request) {
    const int id = request.arguments.integer(1, kLastTownsfolkId);
    Resident& resident = request.edit<Townsfolk>().resident(id);
    report(request, Deed::ChatNpc, id);
    if (request.now - resident.chatDay < kDayMillis) {
        return;
    }
    resident.chatDay = request.now - request.now % kDayMillis;
    if (resident.favour != kFavourStop && resident.favour != kMaxFavour) {
        const int raised = resident.favour + 1;
        resident.favour = resident.favour < kFavourStop && raised > kFavourStop ? kFavourStop : raised;
    }
}

void chatWithCard(Request& request) {
    const int id = request.arguments.integer();
    request.edit<Roster>().card(id);
    report(request, Deed::ChatCard, id);
}

void setCardTalkProgress(Request& request) {
    Card& card = request.edit<Roster>().card(request.arguments.integer());
    card.talkProgress = request.arguments.integer(0, INT_MAX);
}

/// A hand-in for a mission under way: the items go from the first stacks of their kind, in slot order, as on the
/// client, and count for that mission alone.
void handIn(Request& request) {
    const int itemId = request.arguments.integer();
    const int amount = request.arguments.integer(1, INT_MAX);
    request.arguments.integer();  // Always 1.
    request.arguments.integer();  // The speaker.
    const int missionId = request.arguments.integer();
    const auto& missions = request.tables.get<Goals>().missions;
    auto& ongoing = request.edit<MissionLog>().ongoing;
    require(ongoing.contains(missionId) && missions.contains(missionId), "the mission is not under way");
    require(request.edit<Backpack>().take(itemId, amount), "the items are not in the backpack");
    ongoing.at(missionId).advance(missions.at(missionId), Deed::SubmitItem, itemId, amount);
}

void setTalkProgress(Request& request) {
    Resident& resident = request.edit<Townsfolk>().resident(request.arguments.integer(1, kLastTownsfolkId));
    resident.talkProgress = request.arguments.integer(0, INT_MAX);
}

}  // namespace

void addTownsfolkRules(Rules& rules) {
    rules.answered(Command::GetNpcList, listResidents);
    rules.on(Command::Talk, chat);
    rules.on(Command::ChangeNpcTalkProgress, setTalkProgress);
    rules.on(Command::TalkCard, chatWithCard);
    rules.on(Command::ChangeCardTalkProgress, setCardTalkProgress);
    rules.on(Command::SubmitItem, handIn);
}

}  // namespace server
