/*
 * Describes `MissionSystem` to the scripts as one type, mostly by binding each member function
 * under its own name. Entries need more where a name is overloaded, where a script's count has to
 * fit an `int`, or where an argument is fixed or a result withheld. `taking` settles the overloads
 * of `genericIdTargetPair` at compile time, and the lambdas of `genericIdCountPair` do the same by
 * their parameter lists while passing the count through `narrowed`. Nothing here holds state: a
 * call goes from the script through the binding straight to the mission object.
 */
#include "lua/MissionBindings.h"

#include "engine/script/Binding.h"
#include "foundation/Common.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

/// Picks the overload that takes these parameters.
template <class... Parameters>
auto taking(void (MissionSystem::*report)(Parameters...)) {
    // The pointer comes back unchanged; the parameter type does the work.
    // `&MissionSystem::genericIdTargetPair` alone is ambiguous, and the types in angle brackets
    // leave one candidate: `taking<CompleteType, int, std::int64_t>` gives the form without a
    // mission id, and a leading `int` the form with one. It fits only non-const members that
    // return void, so an overload that returns something or is const needs a lambda instead.
    return report;
}

/// Counts are 32 bits wide, whatever a script hands in.
int narrowed(std::int64_t count) {
    // Clamping comes before the cast and compares in 64 bits, so a count that is too large stops
    // at the limit and keeps its sign. 3000000000 becomes 2147483647, -3000000000 becomes
    // -2147483648, and 12 stays 12. The cast alone would turn 3000000000 into -1294967296, and
    // progress would seem to run backwards.
    return static_cast<int>(
        std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The two generic reports are each registered twice under one name. The forms differ in their
// number of arguments, three without a mission id and four with one, so a new form should keep
// that difference.
void lua_register_cpp_kyv_MissionSystem(script::Module& module) {
    // `startMission` fixes its second argument to false, so scripts cannot choose it.
    // `getOngoingMissionById` still makes the native call, but its lambda has no return statement
    // and the script gets nothing back.
    module.type<MissionSystem>("MissionSystem")
        .function("init", &MissionSystem::init)
        .function("getInstance", &MissionSystem::getInstance)
        .method("startMission", [](MissionSystem& missions, int id) { return missions.startMission(id, false); })
        // A mission has no script form.
        .method("getOngoingMissionById", [](MissionSystem& missions, int id) { missions.getOngoingMissionById(id); })
        .method("genericIdCountPair",
                [](MissionSystem& missions, CompleteType type, int id, std::int64_t count) {
                    // The count is taken as 64 bits so that `narrowed` sees the script's whole
                    // value and not one already cut to `int`. A count of 5000000000 is reported as
                    // 2147483647. The target reports further down take 64 bits themselves and are
                    // bound without this step.
                    missions.genericIdCountPair(type, id, narrowed(count));
                })
        .method("genericIdCountPair",
                [](MissionSystem& missions, int missionId, CompleteType type, int id, std::int64_t count) {
                    // The mission id comes first in this form. It and `id` are both `int`, so the
                    // compiler would not notice if the two were swapped here. Only the count is
                    // clamped.
                    missions.genericIdCountPair(missionId, type, id, narrowed(count));
                })
        .method("genericIdTargetPair", taking<CompleteType, int, std::int64_t>(&MissionSystem::genericIdTargetPair))
        .method("genericIdTargetPair",
                taking<int, CompleteType, int, std::int64_t>(&MissionSystem::genericIdTargetPair))
        .method("checkMissionAutoStart", &MissionSystem::checkMissionAutoStart, false)
        .method("setMissionTrackingList", &MissionSystem::setMissionTrackingList, true)
        .method("getMissionTrackingList", &MissionSystem::getMissionTrackingList)
        .method("checkGameStartAutoScript", &MissionSystem::checkGameStartAutoScript)
        .method("gacha", &MissionSystem::gacha)
        .method("gacha10", &MissionSystem::gacha10)
        .method("nightMarketTradeCount", &MissionSystem::nightMarketTradeCount)
        .method("visiting", &MissionSystem::visiting)
        .method("loadJson", &MissionSystem::loadJson)
        .method("debugCompleteCurrentMission", &MissionSystem::debugCompleteCurrentMission)
        .method("outboundShopping", &MissionSystem::outboundShopping)
        .method("cumulativeseed", &MissionSystem::cumulativeseed)
        .method("invitedEat", &MissionSystem::invitedEat)
        .method("reset", &MissionSystem::reset)
        .method("checkAllMissionComplete", &MissionSystem::checkAllMissionComplete)
        .method("makeSquad", &MissionSystem::makeSquad)
        .method("upgrade", &MissionSystem::upgrade)
        .method("chatNpc", &MissionSystem::chatNpc)
        .method("beautyReached", &MissionSystem::beautyReached)
        .method("forceMissionComplete", &MissionSystem::forceMissionComplete)
        .method("renamePet", &MissionSystem::renamePet)
        .method("reap", &MissionSystem::reap)
        .method("useitem", &MissionSystem::useitem)
        .method("unlock", &MissionSystem::unlock)
        .method("achievementType", &MissionSystem::achievementType)
        .method("finishmission", &MissionSystem::finishmission)
        .method("cardsettle", &MissionSystem::cardsettle)
        .method("forceMissionStart", &MissionSystem::forceMissionStart)
        .method("museumcommit", &MissionSystem::museumcommit)
        .method("place", &MissionSystem::place)
        .method("placeHome", &MissionSystem::placeHome)
        .method("emptybox", &MissionSystem::emptybox)
        .method("cumulativeCraft", &MissionSystem::cumulativeCraft)
        .method("chatCard", &MissionSystem::chatCard)
        .method("cardAttainLevelCount", &MissionSystem::cardAttainLevelCount)
        .method("setPetHouse", &MissionSystem::setPetHouse)
        .method("updateMissionComplete", &MissionSystem::updateMissionComplete)
        .method("autoUpdateCumulativeMission", &MissionSystem::autoUpdateCumulativeMission)
        .method("axeTree", &MissionSystem::axeTree)
        .method("getCardRarity", &MissionSystem::getCardRarity)
        .method("hoe", &MissionSystem::hoe)
        .method("forceCheckComplete", &MissionSystem::forceCheckComplete)
        .method("finishStorehouseOrder", &MissionSystem::finishStorehouseOrder)
        .method("feedPet", &MissionSystem::feedPet)
        .method("addbeauty", &MissionSystem::addbeauty)
        .method("completeMission", &MissionSystem::completeMission)
        .method("completeMissionCallback", &MissionSystem::completeMissionCallback)
        .method("isMissionCompletable", &MissionSystem::isMissionCompletable)
        .method("isDailyMissionComplete", &MissionSystem::isDailyMissionComplete)
        .method("isInLeftList", &MissionSystem::isInLeftList)
        .method("isInOngoingList", &MissionSystem::isInOngoingList)
        .method("obtain", &MissionSystem::obtain)
        .method("addfavorcard", &MissionSystem::addfavorcard)
        .method("destroy", &MissionSystem::destroy)
        .method("watercan", &MissionSystem::watercan)
        .method("fishing", &MissionSystem::fishing)
        .method("setFinishScript", &MissionSystem::setFinishScript)
        .method("talkcard", &MissionSystem::talkcard)
        .method("pickaxe", &MissionSystem::pickaxe)
        .method("setFinishTarget", &MissionSystem::setFinishTarget)
        .method("pick", &MissionSystem::pick)
        .method("billboardExchange", &MissionSystem::billboardExchange)
        .method("talknpc", &MissionSystem::talknpc)
        .method("uploadMutualMarketGoods", &MissionSystem::uploadMutualMarketGoods)
        .method("buy", &MissionSystem::buy)
        .method("craft", &MissionSystem::craft)
        .method("harvest", &MissionSystem::harvest)
        .method("addfavornpc", &MissionSystem::addfavornpc)
        .method("buyanimal", &MissionSystem::buyanimal)
        .method("seed", &MissionSystem::seed)
        .method("sell", &MissionSystem::sell)
        .method("buyPet", &MissionSystem::buyPet)
        .method("cardLevelReached", &MissionSystem::cardLevelReached)
        .method("axe", &MissionSystem::axe)
        .method("forceCompleteObjective", &MissionSystem::forceCompleteObjective)
        .method("submititem", &MissionSystem::submititem)
        .method("fillgranary", &MissionSystem::fillgranary)
        .method("present", &MissionSystem::present)
        .method("presentCard", &MissionSystem::presentCard)
        .method("forceSetTargetAndScript", &MissionSystem::forceSetTargetAndScript)
        .method("forceSetObjectiveProgress", &MissionSystem::forceSetObjectiveProgress)
        .method("fillpoultry", &MissionSystem::fillpoultry)
        .method("filllivestock", &MissionSystem::filllivestock)
        .method("addFodder", &MissionSystem::addFodder);
}

}  // namespace kyv
