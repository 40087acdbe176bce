#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "bench/BareGl.h"
#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/objects/props/MapLight.h"

namespace bench {
namespace {

using namespace kyv;

/// A dark map that no layer of the package uses.
constexpr int kLayerMapId = 150;
/// The sample's layers are 20 × 14; the figure asks for more.
constexpr int kLayerSide = 48;
constexpr int kWallRow = 1;
constexpr MapCell kArrival{24, 4};
/// The same items as the sample's layers: the wall along the top and its lamps, the rocks, ores, a chest and the two
/// stones.
constexpr int kWall = 40001;
constexpr int kWallLamp = 38037;
constexpr int kRocks[] = {29011, 29011, 29012, 29013, 29014};
constexpr int kChest = 29021;
constexpr int kStones[] = {29031, 29032};
/// The three kinds of cave floor in the interior tiles, counted from 1 as the map files count them.
constexpr int kFloorTiles[] = {9, 10, 11};
constexpr int kFireStarter = 68001;

/// The cave floor inside a border of nothing, as the tiled-map file that the package bakes for a layer has it.
std::string layerTiles() {
    std::string tiles;
    for (int row = 0; row < kLayerSide; ++row) {
        for (int col = 0; col < kLayerSide; ++col) {
            const bool floor = col > 0 && row > 0 && col < kLayerSide - 1 && row < kLayerSide - 1;
            const int tile = floor ? kFloorTiles[(col * 7 + row * 13) % 3] : 0;
            for (int byte = 0; byte < 4; ++byte) {
                tiles.push_back(static_cast<char>(tile >> (8 * byte) & 0xff));
            }
        }
    }
    return fmt::format(R"({{"type": "map", "orientation": "orthogonal", "width": {0}, "height": {0},
        "tilewidth": 128, "tileheight": 128,
        "tilesets": [{{"firstgid": 1, "source": "interior.tsj"}}, {{"firstgid": 1001, "source": "objects.tsx"}}],
        "layers": [{{"name": "Visual Layer", "type": "tilelayer", "encoding": "base64", "width": {0}, "height": {0},
        "data": "{1}"}}]}})",
                       kLayerSide, b64encode(tiles));
}

class DarkFigure : public Journey {
protected:
    /// A layer of the mines made of the cells that the sample's layers are made of, with rocks on two cells in five
    /// from the third row down, and the avatar standing on it below the wall's six lit lamps. The server is not told:
    /// nothing on the layer is used.
    GameMap& enterLayer() {
        provideFile(fmt::format("maps/map_{}.tmj", kLayerMapId), layerTiles());
        const Ref<GameMap> layer = GameMap::create();
        layer->setCameraMask(kWorldCameraMask);
        layer->mapId = kLayerMapId;
        layer->loadTmj(fmt::format("maps/map_{}.tmj", kLayerMapId));
        layer->setVisible(false);
        game().addChild(layer, 5);
        game().mapTable[kLayerMapId] = layer;

        std::vector<MAPBLOCK> blocks(static_cast<std::size_t>(kLayerSide * kLayerSide));
        std::vector<MineCell> cells(blocks.size());
        int rockId = 0;
        for (int row = 0; row < kLayerSide; ++row) {
            for (int col = 0; col < kLayerSide; ++col) {
                const std::size_t index = (static_cast<std::size_t>(row) * kLayerSide) + static_cast<std::size_t>(col);
                const bool floor = col > 0 && row > 0 && col < kLayerSide - 1 && row < kLayerSide - 1;
                blocks[index].blockType = floor ? BlockType::Floor : BlockType::None;
                blocks[index].blocked = !floor;
                const bool nearArrival = std::abs(col - kArrival.col) <= 1 && std::abs(row - kArrival.row) <= 1;
                const unsigned mix = static_cast<unsigned>(col) * 73856093u ^ static_cast<unsigned>(row) * 19349663u;
                if (!floor || row <= kWallRow + 1 || nearArrival || mix % 5 >= 2) {
                    continue;
                }
                const int itemId = mix % 97 == 0   ? kChest
                                   : mix % 89 == 0 ? kStones[mix % 2]
                                                   : kRocks[mix / 5 % std::size(kRocks)];
                const Item* item = ItemProvider::instance->getTemplate(itemId);
                cells[index] = {.secondType = 1,
                                .itemIndex = static_cast<std::uint16_t>(itemId - 29000),
                                .hp = static_cast<std::uint16_t>(std::max(item ? item->value(0) : 1, 1)),
                                .hardness = static_cast<std::uint16_t>(item ? item->value(1) : 0),
                                .trapType = static_cast<std::uint16_t>(mix % 11 == 0 ? 1 + mix % 4 : 0),
                                .rockId = static_cast<std::uint16_t>(++rockId)};
            }
        }
        EXPECT_TRUE(layer->setBlocks(std::move(blocks)));
        layer->refreshMap();
        for (int col = 1; col < kLayerSide - 1; ++col) {
            layer->spawnWall(kWall, col, kWallRow, true, 8001 + col, false);
        }
        layer->updateWallSprite();
        std::vector<int> lamps;
        for (const int offset : {-7, -4, -2, 2, 4, 7}) {
            lamps.push_back(9001 + static_cast<int>(lamps.size()));
            layer->spawnWallDecor(kArrival.col + offset, kWallRow, kWallLamp, false, lamps.back(), true);
        }
        EXPECT_TRUE(layer->setMineCells(std::move(cells)));
        layer->refreshMine();
        EXPECT_GT(layer->objectsOf(MapObjectKind::Mine).size(), 500u);

        minemapIdList.push_back(kLayerMapId);
        Player::instance->setPos(reach::centreOf(kArrival));
        // As if it had been reported: the server would send the avatar home.
        Player::instance->setLastCheckPos(Player::instance->pos.x, Player::instance->pos.y);
        game().setCurrentMap(kLayerMapId);
        LightSystemController::getInstance()->callBackLightStateList(
            fmt::format("{}*[{}]", kLayerMapId, fmt::join(lamps, ",")));
        return *layer;
    }
};

/// The darkness costs one pass of its shader over the screen.
TEST_F(DarkFigure, dark_frame) {
    BareGl bare;
    enterFarm();
    const GameMap& layer = enterLayer();
    LightSystemController& light = *LightSystemController::getInstance();
    light.createDrakLayer();
    light.usePlayerFire(kFireStarter);
    runFor(1);
    ASSERT_EQ(game().currentMap.get(), &layer);
    ASSERT_TRUE(light.darkLayer);
    ASSERT_TRUE(light.torchOn);
    ASSERT_EQ(light.darkLayer->size(), Size(kLayerSide * kTileSize, kLayerSide * kTileSize));
    const auto lit = std::ranges::count_if(layer.objectsOf(MapObjectKind::Light), [](const auto& entry) {
        return static_cast<const MapLight&>(*entry.second).lit;
    });
    ASSERT_EQ(lit, LightSystemController::kMaxLamps);
    const Ref<Sprite> darkness = light.darkLayer.get();

    const auto frameWith = [&](bool dark) {
        return [&, dark] {
            darkness->setVisible(dark);
            Stage::get().tick(Stage::kFrameTime, [&] { bare.drawStage(); });
        };
    };
    const Pair millis = medianMillis(120, frameWith(true), frameWith(false));
    ASSERT_EQ(game().getCurrentMapId(), kLayerMapId) << "the avatar stayed on the layer";
    ASSERT_EQ(light.darkLayer.get(), darkness.get()) << "the darkness stayed over it";
    report("dark-frame", millis.first / millis.second, Bound::AtMost, 1.25, "x",
           fmt::format("{:.1f} ms for a layer of the mines ({} × {} cells) with six lit lamps, the torch and the HUD "
                       "under the darkness, {:.1f} ms without it",
                       millis.first, kLayerSide, kLayerSide, millis.second));
}

}  // namespace
}  // namespace bench
