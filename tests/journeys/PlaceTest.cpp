/*
 * Sets five things down in the yard, checks each cell, the backpack, the beauty and the pictures
 * drawn, then logs in again and clears the cells with the shovel. What is measured before the
 * first placement is the baseline for the end, where everything must be back as it was, also after
 * another login. The three picture counts are all taken with the avatar on cell 58, 18, so where
 * it stands can't change them.
 */
#include <set>

#include "engine/animation/Skeleton.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/objects/MapObject.h"
#include "world/placement/BuildIndicator.h"

namespace kyv {
namespace {

using testing::IsEmpty;

constexpr int kShovel = 13001;
constexpr int kChest = 35001;
constexpr int kWell = 22004;
constexpr int kFence = 23001;
constexpr int kRoad = 25001;
constexpr int kCarpet = 55001;

// Looked up on each call rather than kept, so that checks after logInAgain() read the map that is
// current then.
GameMap& map() { return *Journey::game().currentMap; }

/// What stands and lies on the cell.
std::tuple<TileType, bool, bool> contentsOf(MapCell cell) {
    const MAPBLOCK& block = *map().getMapBlock(cell.col, cell.row);
    return {block.tileType, block.hasRoad(), block.carpetId != 0};
}

/// How many of the map's pictures, apart from the ground's own and the avatar, have their middle on the open ground.
/// The creatures that fly about are not counted, nor the skeletons that they show beside themselves.
std::ptrdiff_t picturesInTheYard() {
    // Spans 55 to 62 tiles across, so it takes in columns 55 to 61, which hold all of kThings.
    const Rect yard{55 * kTileSize, -20 * kTileSize, 7 * kTileSize, 5 * kTileSize};
    // Compares pointers, not just ids, so an object of another kind that shares a prop's id still
    // counts. Null gives false.
    const auto isAmbient = [](const MapObject* object) {
        return object && map().getObject(MapObjectKind::Prop, object->getId()) == object;
    };
    // Gathered in a pass of its own, because a skeleton is a sibling of its object and may come
    // before it among the children.
    std::set<const Node*> ambientSpines;
    for (const Ref<Node>& child : map().children()) {
        if (const auto* object = dynamic_cast<const MapObject*>(child.get()); isAmbient(object) && object->spine) {
            ambientSpines.insert(object->spine.get());
        }
    }
    return std::ranges::count_if(map().children(), [&](const Ref<Node>& child) {
        const Node& node = *child;
        const bool ambient = isAmbient(dynamic_cast<const MapObject*>(&node)) || ambientSpines.contains(&node);
        return !ambient && node.isVisible() && yard.contains(node.boundingBox().center());
    });
}

TEST_F(Journey, Place) {
    const struct {
        int itemId;
        MapCell cell;
        std::tuple<TileType, bool, bool> contents;
    } kThings[] = {
        {kChest, {55, 17}, {TileType::Box, false, false}},  {kRoad, {56, 17}, {TileType::None, true, false}},
        {kCarpet, {57, 17}, {TileType::None, false, true}}, {kWell, {59, 17}, {TileType::Building, false, false}},
        {kFence, {61, 17}, {TileType::Wall, false, false}},
    };
    const std::tuple bare{TileType::None, false, false};
    const auto useFromBelow = [this](int itemId, MapCell cell) {
        walkTo({cell.col, cell.row + 1});
        face(Direction::Up);
        selectTool(itemId).useTool();
    };
    enterFarm();
    walkTo({58, 18});
    const auto pictures = picturesInTheYard();
    const int beauty = game().beauty;
    std::map<int, int> owned;

    // The kitchen garden is in the way.
    walkTo({56, 15});
    face(Direction::Up);
    // The step comes before the check so that the indicator can react to the well just selected.
    selectTool(kWell).step();
    snapshot("refused");
    EXPECT_FALSE(map().buildIndicator->placeable);
    useTool();
    EXPECT_EQ(inBackpack(kWell), 1);

    for (const auto& thing : kThings) {
        // Noted just before the thing is used, and needed again at the end to show that the shovel
        // gave it back.
        owned[thing.itemId] = inBackpack(thing.itemId);
        useFromBelow(thing.itemId, thing.cell);
        EXPECT_EQ(contentsOf(thing.cell), thing.contents) << thing.itemId;
        EXPECT_EQ(inBackpack(thing.itemId), owned[thing.itemId] - 1);
    }
    walkTo({58, 18});
    snapshot("placed");
    const int adorned = game().beauty;
    EXPECT_GT(adorned, beauty);
    EXPECT_GT(picturesInTheYard(), pictures);

    logInAgain();
    EXPECT_EQ(game().beauty, adorned);
    for (const auto& thing : kThings) {
        EXPECT_EQ(contentsOf(thing.cell), thing.contents) << thing.itemId;
        useFromBelow(kShovel, thing.cell);
        runFor(2);
        EXPECT_EQ(contentsOf(thing.cell), bare) << thing.itemId;
    }
    walkTo({58, 18});
    snapshot("cleared");
    EXPECT_EQ(picturesInTheYard(), pictures);
    // The cell's road flag is already known to be clear; this asks whether the road's picture has
    // left the terrain layer too.
    EXPECT_EQ(map().getTerrainFrameName(TerrainLayer::Road, 56, 17), "");

    // The first round checks the state right after clearing, the second what a login brings back.
    for (int login = 0; login < 2; ++login) {
        EXPECT_EQ(game().beauty, beauty);
        for (const auto& thing : kThings) {
            EXPECT_EQ(contentsOf(thing.cell), bare) << thing.itemId;
            EXPECT_EQ(inBackpack(thing.itemId), owned[thing.itemId]) << thing.itemId;
        }
        logInAgain();
    }
    // Covers the whole journey, so the attempt with the well in the kitchen garden must not have
    // led to a refusal by the server either.
    EXPECT_THAT(server().refusals(), IsEmpty());
}

}  // namespace
}  // namespace kyv
