// The reports that are no more than a count step or a set step.
#include "systems/missions/MissionSystem.h"

namespace kyv {

// Field work and gathering

void MissionSystem::pickaxe(int id, int count) { genericIdCountPair(CompleteType::Pickaxe, id, count); }
// Reports without an id of their own pass 0, which moves just the objectives that have data 0. One
// that names an id would not advance.
void MissionSystem::reap(int count) { genericIdCountPair(CompleteType::Reap, 0, count); }
void MissionSystem::axe(int id, int count) { genericIdCountPair(CompleteType::Axe, id, count); }
// A fixed step of 1: call it once per tree, whereas `axe` takes the count from its caller.
void MissionSystem::axeTree(int id) { genericIdCountPair(CompleteType::AxeTree, id, 1); }
void MissionSystem::watercan(int id, int count) { genericIdCountPair(CompleteType::WaterCan, id, count); }
void MissionSystem::hoe(int count) { genericIdCountPair(CompleteType::Hoe, 0, count); }
// Counts seeds reported while the mission is ongoing. The total since the town's beginning goes
// through `cumulativeseed`, which sets progress instead of adding.
void MissionSystem::seed(int itemId, int count) { genericIdCountPair(CompleteType::Seed, itemId, count); }
void MissionSystem::harvest(int itemId, int count) { genericIdCountPair(CompleteType::Harvest, itemId, count); }
void MissionSystem::pick(int itemId, int count) { genericIdCountPair(CompleteType::Pick, itemId, count); }
// Separate from `harvest`, `pick` and `buy`: this call moves Obtain objectives and none of theirs.
void MissionSystem::obtain(int itemId, int count) { genericIdCountPair(CompleteType::Obtain, itemId, count); }
void MissionSystem::destroy(int itemId, int count) { genericIdCountPair(CompleteType::Destroy, itemId, count); }
void MissionSystem::emptybox(int id) { genericIdCountPair(CompleteType::EmptyBox, id, 1); }
void MissionSystem::fishing(int itemId, int count) { genericIdCountPair(CompleteType::Fishing, itemId, count); }
void MissionSystem::RetrieveTrap(int id, int count) { genericIdCountPair(CompleteType::RetrieveTrap, id, count); }

// The town

void MissionSystem::upgrade(int buildingItemId) { genericIdCountPair(CompleteType::Upgrade, buildingItemId, 1); }
// Adds what was just made, so pass the new pieces and not the item's total; `cumulativeCraft` is
// the report that uses the total.
void MissionSystem::craft(int itemId, int count) { genericIdCountPair(CompleteType::Craft, itemId, count); }
void MissionSystem::place(int itemId) { genericIdCountPair(CompleteType::Place, itemId, 1); }
void MissionSystem::placeHome(int itemId) { genericIdCountPair(CompleteType::PlaceHome, itemId, 1); }
// Takes the gain, not the total: gains of 20 and 30 meet an amount of 50, whatever beauty the town
// had before.
void MissionSystem::addbeauty(int amount) { genericIdCountPair(CompleteType::AddBeauty, 0, amount); }
// Takes the town's whole beauty: with amount 500, a report of 480 leaves the objective open and
// 510 closes it.
void MissionSystem::beautyReached(int beauty) { genericIdTargetPair(CompleteType::BeautyReached, 0, beauty); }
void MissionSystem::museumcommit(int itemId) { genericIdCountPair(CompleteType::MuseumCommit, itemId, 1); }
void MissionSystem::unlock(int id) { genericIdCountPair(CompleteType::Unlock, id, 1); }
// Tells of an area at the moment it opens. Areas that were open earlier are picked up by
// `checkMissionTarget`.
void MissionSystem::unlockMapId(int areaId) { genericIdCountPair(CompleteType::UnlockMapId, areaId, 1); }
// The count is the number unlocked so far and replaces the progress. Passing 1 for each new area
// would hold the progress at 1.
void MissionSystem::unlockMapCumulative(int count) { genericIdTargetPair(CompleteType::UnlockMapCumulative, 0, count); }
void MissionSystem::unLockTp(int id) { genericIdCountPair(CompleteType::UnlockTeleport, id, 1); }
void MissionSystem::unLockMail() { genericIdCountPair(CompleteType::UnlockMail, 0, 1); }
// The id is that of the finished mission, matched against the data of objectives in ongoing
// missions. It does not choose which mission advances.
void MissionSystem::finishmission(int missionId) { genericIdCountPair(CompleteType::FinishMission, missionId, 1); }
void MissionSystem::achievementType(int id) { genericIdCountPair(CompleteType::AchievementType, id, 1); }

// Trade

void MissionSystem::buy(int itemId, int count) { genericIdCountPair(CompleteType::Buy, itemId, count); }
void MissionSystem::sell(int itemId, int count) { genericIdCountPair(CompleteType::Sell, itemId, count); }
void MissionSystem::billboardExchange(int id, int count) {
    genericIdCountPair(CompleteType::BillboardExchange, id, count);
}
// One call stands for one trade, as no count is passed on.
void MissionSystem::nightMarketTradeCount() { genericIdCountPair(CompleteType::NightMarketTradeCount, 0, 1); }
void MissionSystem::uploadMutualMarketGoods(int itemId, int count) {
    genericIdCountPair(CompleteType::UploadMutualMarketGoods, itemId, count);
}
void MissionSystem::outboundShopping() { genericIdCountPair(CompleteType::OutboundShopping, 0, 1); }
void MissionSystem::friendMutualMarketBuy() { genericIdCountPair(CompleteType::FriendMutualMarketBuy, 0, 1); }
void MissionSystem::finishStorehouseOrder(int count) {
    genericIdCountPair(CompleteType::FinishStorehouseOrder, 0, count);
}

// Townsfolk and cards

void MissionSystem::chatNpc(int npcId) { genericIdCountPair(CompleteType::ChatNpc, npcId, 1); }
// Reaches the ongoing missions and sends no request, unlike `talkcard`, which serves one given
// mission and tells the server.
void MissionSystem::chatCard(int cardId) { genericIdCountPair(CompleteType::ChatCard, cardId, 1); }
void MissionSystem::invitedEat() { genericIdCountPair(CompleteType::InvitedEat, 0, 1); }
void MissionSystem::cardsettle(int cardId) { genericIdCountPair(CompleteType::CardSettle, cardId, 1); }
void MissionSystem::gacha() { genericIdCountPair(CompleteType::Gacha, 0, 1); }
// Adds 1 to Gacha10 objectives per call and leaves Gacha objectives alone, so an action that
// should count for both needs both reports.
void MissionSystem::gacha10() { genericIdCountPair(CompleteType::Gacha10, 0, 1); }
// The rarity takes the place of the id and must be equal: data 4 is moved by a rarity of 4, not by
// 5. Data 0 takes any.
void MissionSystem::getCardRarity(int rarity) { genericIdCountPair(CompleteType::GetCardRarity, rarity, 1); }
void MissionSystem::cardLevelReached(int cardId, int level) {
    // The level becomes the progress, so `amount` is the level asked for: amount 20 stays open at
    // 19 and closes at 20.
    genericIdTargetPair(CompleteType::CardLevelReached, cardId, level);
}
void MissionSystem::cardAttainLevelCount(int level) {
    // The level is matched as an id, so for data 20 a report of 20 counts and one of 21 does not.
    // The starting total in `takeCurrentTotal` differs: it counts cards at or above the level.
    genericIdCountPair(CompleteType::CardAttainLevelCount, level, 1);
}
void MissionSystem::upgradeCard(int cardId) { genericIdCountPair(CompleteType::UpgradeCard, cardId, 1); }
void MissionSystem::makeSquad() { genericIdCountPair(CompleteType::MakeSquad, 0, 1); }

// Animals and pets

void MissionSystem::buyanimal(int animalId, int /*count*/) { genericIdCountPair(CompleteType::BuyAnimal, animalId, 1); }
void MissionSystem::AnimalExchange(int id, int count) { genericIdCountPair(CompleteType::AnimalExchange, id, count); }
// The pet model passes a pet data id here, but a pet type to `setPetHouse`, `feedPet` and
// `renamePet`. Objective data must use the matching kind of number.
void MissionSystem::buyPet(int id, int count) { genericIdCountPair(CompleteType::BuyPet, id, count); }
void MissionSystem::setPetHouse(int id) { genericIdCountPair(CompleteType::SetPetHouse, id, 1); }
void MissionSystem::feedPet(int id) { genericIdCountPair(CompleteType::FeedPet, id, 1); }
// Sent once the server has confirmed the name, while `feedPet` is sent along with the request.
void MissionSystem::renamePet(int id) { genericIdCountPair(CompleteType::RenamePet, id, 1); }

// The mines

void MissionSystem::unlockMine(int id) { genericIdCountPair(CompleteType::UnlockMine, id, 1); }
void MissionSystem::finishMineQuiz(int id) { genericIdCountPair(CompleteType::FinishMineQuiz, id, 1); }
void MissionSystem::lightTheLamp(int id) { genericIdCountPair(CompleteType::LightTheLamp, id, 1); }
void MissionSystem::crushStones(int id) { genericIdCountPair(CompleteType::CrushStones, id, 1); }
void MissionSystem::openGear(int id, int count) { genericIdCountPair(CompleteType::OpenGear, id, count); }
// Set, not counted: repeating it leaves progress at 1, so going over the same puzzle step again
// can't build up a larger amount. The next two reports work alike.
void MissionSystem::pushBoxToPositon(int id) { genericIdTargetPair(CompleteType::PushBoxToPosition, id, 1); }
void MissionSystem::pushTpTopAwayStone(int id) { genericIdTargetPair(CompleteType::PushStoneOffTeleport, id, 1); }
void MissionSystem::unLockMineDoor(int id) { genericIdTargetPair(CompleteType::UnlockMineDoor, id, 1); }

// Other players

void MissionSystem::visiting() { genericIdCountPair(CompleteType::Visiting, 0, 1); }
void MissionSystem::docksVisits() { genericIdCountPair(CompleteType::DocksVisits, 0, 1); }
void MissionSystem::joinOtherTeam() { genericIdCountPair(CompleteType::JoinOtherTeam, 0, 1); }
void MissionSystem::inviteToTeamCumulative(int /*count*/) {
    genericIdTargetPair(CompleteType::InviteToTeamCumulative, 0, 1);
}
void MissionSystem::inviteParty() { genericIdCountPair(CompleteType::InviteParty, 0, 1); }
void MissionSystem::mirrorZoviruve() { genericIdCountPair(CompleteType::MirrorZoviruve, 0, 1); }
// Pass the present value and not the change, since it overwrites the progress.
void MissionSystem::friendLikeness(int value) { genericIdTargetPair(CompleteType::FriendLikeness, 0, value); }
void MissionSystem::friendGrantPermission() { genericIdCountPair(CompleteType::FriendGrantPermission, 0, 1); }
void MissionSystem::friendGrantAllPermission() { genericIdCountPair(CompleteType::FriendGrantAllPermission, 0, 1); }
void MissionSystem::guestReap(int count) { genericIdCountPair(CompleteType::GuestReap, 0, count); }
// Work done as a guest has kinds of its own, so this leaves Axe objectives untouched. The same
// split holds for reaping, mining, placing and fishing.
void MissionSystem::guestAxe(int id) { genericIdCountPair(CompleteType::GuestAxe, id, 1); }
void MissionSystem::guestPickaxe(int id) { genericIdCountPair(CompleteType::GuestPickaxe, id, 1); }
void MissionSystem::guestPlace(int id) { genericIdCountPair(CompleteType::GuestPlace, id, 1); }
void MissionSystem::guestFishing(int itemId, int count) {
    genericIdCountPair(CompleteType::GuestFishing, itemId, count);
}

}  // namespace kyv
