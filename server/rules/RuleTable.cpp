/*
 * Builds the full set of rules by letting each feature add its own to one Rules object. The
 * features are declared here by hand, so a new one needs two entries: a declaration and a place in
 * the list of allRules. A feature that is declared but not listed still compiles, and its commands
 * simply have no rule.
 */
#include "server/core/Rules.h"

namespace server {

// The session
void addSessionRules(Rules&);
// The definitions stand in the features' own sources, in this same namespace. One that is listed
// below but defined nowhere fails at link time, not here.
void addDormantRules(Rules&);

// Belongings
void addBackpackRules(Rules&);
void addShopRules(Rules&);
void addOrderRules(Rules&);
void addStoreRules(Rules&);
void addStallRules(Rules&);
void addCardRules(Rules&);
void addRoomRules(Rules&);
void addDrawRules(Rules&);
void addAccessoryRules(Rules&);
void addCraftRules(Rules&);
void addNightMarketRules(Rules&);

// Progress
void addMissionRules(Rules&);
void addAchievementRules(Rules&);
void addCodexRules(Rules&);
void addTeamRules(Rules&);
void addRecycleRules(Rules&);
void addPartyRules(Rules&);
void addHomeRules(Rules&);
void addMailRules(Rules&);
void addTownsfolkRules(Rules&);
void addTownsfolkGiftRules(Rules&);
void addBanquetRules(Rules&);
void addBoardRules(Rules&);
void addVisitRules(Rules&);
void addGameBoxRules(Rules&);
void addFriendRules(Rules&);
void addTalkRules(Rules&);
void addCutSceneRules(Rules&);
void addGuideRules(Rules&);

// The world
void addMapRules(Rules&);
void addTravelRules(Rules&);
void addGuestRules(Rules&);
void addLandRules(Rules&);
void addFieldworkRules(Rules&);

// What lives and stands in the world
void addWeatherRules(Rules&);
void addAnimalRules(Rules&);
void addFishingRules(Rules&);
void addFurnitureRules(Rules&);
void addJewelryBoxRules(Rules&);
void addPetRules(Rules&);
void addCageRules(Rules&);
void addTrapRules(Rules&);

// The mines
void addMineRules(Rules&);
void addRockRules(Rules&);
void addMinePuzzleRules(Rules&);
void addLampRules(Rules&);

Rules allRules() {
    Rules rules;
    // The loop's type is deduced from the list, so all entries must share the signature
    // void(Rules&). Their order does not matter to commands, since two rules for one command
    // throw. It does matter to login rules, which run in the order they were added: moving a
    // feature here moves its login work too.
    for (const auto addRules : {
             // The session
             addSessionRules,
             addDormantRules,

             // Belongings
             addBackpackRules,
             addShopRules,
             addOrderRules,
             addStoreRules,
             addStallRules,
             addCardRules,
             addRoomRules,
             addDrawRules,
             addAccessoryRules,
             addCraftRules,
             addNightMarketRules,

             // Progress
             addMissionRules,
             addAchievementRules,
             addCodexRules,
             addTeamRules,
             addRecycleRules,
             addPartyRules,
             addHomeRules,
             addMailRules,
             addTownsfolkRules,
             addTownsfolkGiftRules,
             addBanquetRules,
             addBoardRules,
             addVisitRules,
             addGameBoxRules,
             addFriendRules,
             addTalkRules,
             addCutSceneRules,
             addGuideRules,

             // The world
             addMapRules,
             addTravelRules,
             addGuestRules,
             addLandRules,
             addFieldworkRules,

             // What lives and stands in the world
             addWeatherRules,
             addAnimalRules,
             addFishingRules,
             addFurnitureRules,
             addJewelryBoxRules,
             addPetRules,
             addCageRules,
             addTrapRules,

             // The mines
             addMineRules,
             addRockRules,
             addMinePuzzleRules,
             addLampRules,
         }) {
        // A command claimed by two features throws out of this call, so no half-filled table is
        // returned.
        addRules(rules);
    }
    return rules;
}

}  // namespace server
