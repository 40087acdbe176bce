#pragma once

#include "tests/support/game/Journey.h"

/// What a player does in town and at the water to get things, with touches alone. The test ends when it cannot be
/// done.
namespace kyv::errands {

inline constexpr int kTownMapId = 7;
inline constexpr MapCell kTownGate{39, 1};
inline constexpr MapCell kFarmGate{30, 32};
inline constexpr MapCell kSmithCounter{48, 14};
inline constexpr MapCell kSeedCounter{40, 14};
/// A cell of land by the farm's pond, which lies to its right.
inline constexpr MapCell kPond{48, 19};
inline constexpr int kRod = 5001;
inline constexpr int kWorm = 46001;
/// The pet seller, whose cheapest pet is the cat.
inline constexpr int kPetSellerId = 16;
/// The farm's cat house.
inline constexpr MapCell kCatHouse{46, 27};

/// Plays the first missions on the farm: clears the yard's tree, rock and grass, then tills, sows, waters and
/// harvests the three cells of the first field, whose reward brings the second level. The level-up screen is left as
/// it opens.
void reachTheSecondLevel(Journey& journey);
/// Plays the first missions on the farm as `reachTheSecondLevel` does. A level-up that they bring is closed.
void playTheFirstMissions(Journey& journey);
/// Once the first missions have brought the mission of the mailbox by the gate, opens it with the button that then
/// stands over it.
void unlockTheMailbox(Journey& journey);
/// Opens the mailbox with the HUD's button.
void openMailbox(Journey& journey);

/// Confirms the amount on the open buying or selling panel and closes the notice that follows; the shop stays open.
void confirmTheDeal(Journey& journey);
/// Buys from the shop at that counter in town, one tap on "+" for each unit after the first.
void buyAt(Journey& journey, MapCell counter, int itemId, int amount);
/// Sells so many of the backpack's first stack of the item to the shop at that counter in town.
void sellAt(Journey& journey, MapCell counter, int itemId, int amount);
/// Walks up to the townsman, who may wander about his yard, talks to him and opens his shop of animals.
void openAnimalShop(Journey& journey, int npcId);
/// In town, buys the pet seller's first pet, the cat, which follows the avatar, and takes leave of him.
void buyTheCat(Journey& journey);
/// Opens the cat house on the farm with the context button.
void openTheCatHouse(Journey& journey);
/// Hangs the first stack of worms on the first rod, from the backpack.
void baitTheRod(Journey& journey);
/// One press of the tool button, and what comes of it.
void pressTool(Journey& journey);
/// Casts from where the avatar stands and waits for the exclamation mark.
void castAndWaitForTheBite(Journey& journey);
/// Casts, reels in at the bite and taps the fish button until the bar is full. True when the fish was landed.
bool landAFish(Journey& journey);

}  // namespace kyv::errands
