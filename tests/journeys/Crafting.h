#pragma once

#include "engine/ui/ScrollView.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/support/game/Journey.h"
#include "views/crafting/BuildView.h"
#include "views/crafting/CraftPanel.h"
#include "views/crafting/SelectCraftView.h"
#include "views/crafting/TerrainSelectView.h"

/// What a player does at the work bench and the other panels that make things, with touches alone. The test ends
/// when it cannot be done.
namespace kyv::crafting {

inline constexpr int kHomeMapId = 101;
/// The farm's cell of the home's door, and the home's cell that leads out again.
inline constexpr MapCell kHomeDoor{50, 14};
inline constexpr MapCell kHomeExit{7, 10};
inline constexpr MapCell kBench{9, 3};

/// Taps the cell of the recipe in the open panel's grid.
inline void chooseRecipe(Journey& journey, CraftPanel& panel, int recipeId) {
    const auto found = std::ranges::find(panel.recipes(), recipeId, &CraftRecipe::id);
    ASSERT_NE(found, panel.recipes().end()) << recipeId;
    auto& list = panel.widget<ui::ScrollView>("itemList");
    journey.tap(*list.children().front()->childByTag(static_cast<int>(found - panel.recipes().begin())));
}

/// Takes the first card that the worker choice offers, or else the tool worker, and says yes.
inline int chooseWorker(Journey& journey) {
    auto& grid = journey.showing<ui::ScrollView>("scrollList");
    const Node* tile = nullptr;
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        tile = tile ? tile : grid.childByTag(card->id);
    }
    tile = tile ? tile : grid.childByTag(SelectCraftView::kToolWorkerTag);
    if (!tile) {
        ADD_FAILURE() << "the worker choice offers nobody";
        return 0;
    }
    const int chosen = tile->tag();
    journey.tap(*tile);
    journey.tap("yes");
    journey.settle();
    return chosen;
}

/// Goes into the home, unless the avatar is there already, and opens the work bench.
inline void openBench(Journey& journey) {
    if (Journey::game().getCurrentMapId() != kHomeMapId) {
        journey.walkTo(kHomeDoor);
    }
    ASSERT_TRUE(journey.waitUntil([] { return Journey::game().getCurrentMapId() == kHomeMapId; }, 1200));
    journey.waitUntilLoaded();
    journey.approach(kBench);
    journey.runFor(0.6f);
    journey.tap("btn_caiji");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::WorkingTable); }));
    journey.waitForTouches();
}

/// The build catalogue, open or not.
inline BuildView& catalogue() { return *Journey::views().getView<BuildView>(UINAME::Build); }

/// Taps the recipe's cell in the open catalogue.
inline void chooseInCatalogue(Journey& journey, int recipeId) {
    Node* cell = catalogue().getGuideNodeByItemId(recipeId);
    ASSERT_NE(cell, nullptr) << recipeId;
    journey.tap(*cell);
}

/// The worker choice's tile of that card, or of the tool worker.
inline Node& workerTile(Journey& journey, int tag) {
    Node* tile = journey.showing<ui::ScrollView>("scrollList").childByTag(tag);
    if (!tile) {
        throw std::runtime_error(fmt::format("the worker choice has no tile {}", tag));
    }
    return *tile;
}

/// With the shovel in hand, chooses the building of that name in the picker: the next use of the tool places it.
/// The open picker is snapshot under `shot`, unless it is empty.
inline void pickToPlace(Journey& journey, int shovel, std::string_view name, std::string_view shot = {}) {
    journey.selectTool(shovel);
    journey.tap("Image_czdx1");
    ASSERT_TRUE(Journey::isOpen(UINAME::TerrainSelect));
    journey.waitForTouches();
    if (!shot.empty()) {
        journey.snapshot(shot);
    }
    const Node* chosen = nullptr;
    for (const Ref<Node>& cell : journey.showing("Panel_scrollother").children()) {
        const auto* item = dynamic_cast<TerrainSelecttem*>(cell->children().at(0).get());
        chosen = chosen                                                              ? chosen
                 : item && item->findWidget<ui::Text>("Text_name")->string() == name ? cell.get()
                                                                                     : nullptr;
    }
    ASSERT_NE(chosen, nullptr) << name;
    journey.tap(*chosen);
    EXPECT_FALSE(Journey::isOpen(UINAME::TerrainSelect));
}

}  // namespace kyv::crafting
