// The townsfolk: where each stands, how fond of the player it is and what it says next.

#include <algorithm>
#include <climits>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Goals.h"
#include "server/rules/progress/Records.h"
#include "server/rules/progress/Townsfolk.h"

namespace server {
namespace {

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

/// Every chat counts towards the missions; once a day it also raises the favour by one, as the client does, and
/// that point counts for the favour missions as it does there.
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
        report(request, Deed::AddFavour, id, 1);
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

/// What a hand-in goal of the mission still asks of the item; 0 when none of its goals asks for it.
std::int64_t stillAsked(const Goal& mission, const MissionLog::Ongoing& state, int itemId) {
    std::int64_t asked = 0;
    for (int index = 0; index < std::ssize(mission.objectives); ++index) {
        const Objective& objective = mission.objectives[index];
        if (objective.accepts(Deed::SubmitItem, itemId)) {
            asked = std::max(asked, objective.amount - state.progressOf(index));
        }
    }
    return asked;
}

/// A hand-in for a mission under way: it takes no more than the mission's own goals still ask of the item, from the
/// first stacks of their kind, in slot order, as on the client, and counts for that mission alone.
void handIn(Request& request) {
    const int itemId = request.arguments.integer();
    const int amount = request.arguments.integer(1, INT_MAX);
    request.arguments.integer();  // Always 1.
    request.arguments.integer();  // The speaker.
    const int missionId = request.arguments.integer();
    const auto& missions = request.tables.get<Goals>().missions;
    auto& ongoing = request.edit<MissionLog>().ongoing;
    require(ongoing.contains(missionId) && missions.contains(missionId), "the mission is not under way");
    const Goal& mission = missions.at(missionId);
    MissionLog::Ongoing& state = ongoing.at(missionId);
    const std::int64_t asked = stillAsked(mission, state, itemId);
    require(asked > 0, "the mission asks for no such item");
    require(amount <= asked, "the mission asks for fewer");
    require(request.edit<Backpack>().take(itemId, amount), "the items are not in the backpack");
    state.advance(mission, Deed::SubmitItem, itemId, amount);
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
