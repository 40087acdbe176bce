#pragma once

#include <array>
#include <set>
#include <vector>

#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "tests/journeys/Errands.h"
#include "views/bag/BagView.h"
#include "world/GameMap.h"
#include "world/mines/Mine.h"

/// What a player does in the mine under the town, with touches alone. The test ends when it cannot be done.
namespace kyv::mining {

inline constexpr int kTicket = 67001;
inline constexpr int kFireStarter = 68001;
inline constexpr int kPickaxe = 1001;
inline constexpr int kHallMapId = 132;
inline constexpr int kFirstLayerMapId = 133;
/// The middle of the entrance's front, in town.
inline constexpr MapCell kEntrance{50, 22};
/// Far enough to the south-west for the entrance to ask again.
inline constexpr MapCell kAwayFromTheEntrance{47, 25};
inline constexpr MapCell kHallStairs{7, 1};
/// Under which rock each layer's stairs lie, from layer 1.
inline constexpr std::array<MapCell, 5> kStairs{{{6, 4}, {7, 3}, {5, 4}, {6, 3}, {7, 4}}};

inline GameMap& here() { return *Journey::game().currentMap; }
inline int mapId() { return Journey::game().getCurrentMapId(); }
inline int stamina() { return CharacterSystem::instance->getCurrentCard()->sp; }
inline TileType tileOn(MapCell cell) { return here().getMapBlock(cell.col, cell.row)->tileType; }

/// The rock standing on the cell of the current layer, or null.
inline Mine* rockOn(MapCell cell) {
    const MineCell* mineCell = here().getMineMapBlock(cell.col, cell.row);
    return mineCell && mineCell->rockId ? here().getMine(mineCell->rockId) : nullptr;
}

class Miner {
public:
    explicit Miner(Journey& journey) : journey_(journey) {}

    /// The ticket question at the entrance, which asks again once one has walked away, and its confirmation.
    void enterTheMine() {
        journey_.walkTo(kAwayFromTheEntrance);
        journey_.approach(kEntrance);
        ASSERT_TRUE(journey_.waitUntil([] { return Journey::isOpen(UINAME::MineTicket); }, 60));
        journey_.waitForTouches();
        journey_.tap("enter");
        faded = journey_.isShowing("fade");
        ASSERT_TRUE(journey_.waitUntil([] { return mapId() == kHallMapId; }));
        waitForTheFade();
    }

    /// Until the screen has come out of black.
    void waitForTheFade() {
        EXPECT_TRUE(journey_.waitUntil([this] { return !journey_.isShowing("fade"); }));
        journey_.settle();
    }

    /// Buys at the smith's what a trip down takes.
    void buyForTheMine(int tickets) {
        errands::buyAt(journey_, errands::kSmithCounter, kTicket, tickets);
        if (Journey::inBackpack(kFireStarter) == 0) {
            errands::buyAt(journey_, errands::kSmithCounter, kFireStarter, 1);
        }
    }

    /// Lights the torch from the backpack, on whichever of its pages the fire starter lies.
    void lightTheTorch() {
        journey_.tap("btn_beibao");
        const int slot = Backpack::instance->getItemListByItemId(kFireStarter).at(0)->uniqueId;
        journey_.tap(fmt::format("pageBtn{}", slot / BagView::kSlotsPerPage));
        Node* cell = journey_.showing("scroll").childByTag(slot);
        if (!cell) {
            throw std::runtime_error("the backpack shows no fire starter");
        }
        journey_.tap(*cell);
        journey_.tap("Image_use");
        journey_.tap("closeBtn");
        journey_.settle();
    }

    /// What was seen of a rock while it was struck until it went.
    struct Struck {
        std::set<Mine::State> states;
        /// The stamina that each blow cost the card.
        std::vector<int> costs;
    };

    Struck breakRock(MapCell cell) {
        Struck struck;
        journey_.selectTool(kPickaxe);
        constexpr int kMostBlows = 12;
        constexpr int kBlowFrames = 90;
        for (int blows = 0; blows < kMostBlows && tileOn(cell) == TileType::Mine; ++blows) {
            journey_.approach(cell);
            const Weak<Mine> rock = rockOn(cell);
            const int rested = stamina();
            journey_.waitForTouches();
            journey_.hold("Image_gongjubg", 0);
            for (int frames = 0; frames < kBlowFrames; ++frames) {
                journey_.step();
                if (const Mine* watched = rock.get()) {
                    struck.states.insert(watched->state);
                }
            }
            journey_.settle();
            struck.costs.push_back(rested - stamina());
        }
        EXPECT_NE(tileOn(cell), TileType::Mine) << "a rock stands yet at " << cell;
        return struck;
    }

    /// Breaks the rock over the stairs of this layer and goes down them: one request, however long one stands there.
    void goDownFrom(int layer) {
        const MapCell stairs = kStairs.at(layer - 1);
        if (tileOn(stairs) == TileType::Mine) {
            breakRock(stairs);
        }
        ASSERT_EQ(tileOn(stairs), TileType::MinePortal) << "layer " << layer;
        const int asked = journey_.logCount("SEND MINE_ELEVATOR");
        journey_.walkTo(stairs);
        ASSERT_TRUE(journey_.waitUntil([&] { return mapId() == kFirstLayerMapId + layer; }));
        waitForTheFade();
        EXPECT_EQ(journey_.logCount("SEND MINE_ELEVATOR"), asked + 1) << "layer " << layer;
        EXPECT_EQ(journey_.textOf("mineFloor"), fmt::format("第  {}  层", layer + 1));
    }

    /// Tapped at a corner of the window, outside any dialog.
    void tapOutside() { journey_.tap(Vec2{12, 12}); }

    /// Whether the last entry faded the screen.
    bool faded = false;

private:
    Journey& journey_;
};

}  // namespace kyv::mining
