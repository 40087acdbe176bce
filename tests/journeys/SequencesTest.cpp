#include <set>

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/cutscenes/UnrealNpc.h"
#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tiles.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

/// The farm's world with the maps that the hand-written shows play on and the sample lacks beside it: open grass,
/// which the server does not know, so that it refuses the positions reported there.
class Sequences : public Journey {
public:
    void SetUp() override {
        Journey::SetUp();
        expectLog("no talk script");
        expectProblem("no such map");
        expectProblem("not under way");
        enterFarm();
        addGrass(2, 64, 40);
        addGrass(106, 20, 25);
    }

    static void addGrass(int mapId, int columns, int rows) {
        std::vector<MAPBLOCK> blocks(static_cast<std::size_t>(columns * rows));
        for (MAPBLOCK& block : blocks) {
            block.blockType = BlockType::Grass;
        }
        const Ref<GameMap> map = GameMap::create();
        map->mapId = mapId;
        map->setCameraMask(kWorldCameraMask);
        map->setGridSize(columns, rows);
        map->setBlocks(std::move(blocks));
        map->refreshMap();
        map->setVisible(false);
        game().addChild(map);
        game().mapTable[mapId] = map;
    }

    /// Where the show stands someone, or sends an actor, off the walkable ground of the map that it shows.
    static void collectPlacesOffTheGround(std::set<std::string>& off) {
        const GameMap& map = *game().currentMap;
        const auto check = [&](std::string_view who, Vec2 point) {
            const MapCell cell = reach::cellAt(point);
            if (!ground::isWalkable(map, cell)) {
                off.insert(fmt::format("{} at ({}, {}) on map {}", who, cell.col, cell.row, map.mapId));
            }
        };
        check("the avatar", Player::instance->pos);
        for (const Ref<UnrealNpc>& actor : MovieShowMgr::getInstance()->unrealNpcs()) {
            check(fmt::format("resident {}", actor->npcId), actor->mapPos);
            check(fmt::format("resident {}'s walk", actor->npcId), actor->targetPos);
        }
    }

    /// Taps through the talks until the show is over, and returns the maps that it showed; empty if it does not end.
    /// `off` gathers the places of `collectPlacesOffTheGround` on the way. With a `shot`, the scene is snapshot under
    /// that name once its actors have stood for a second and a half, the fade over.
    std::set<int> playToTheEnd(std::set<std::string>& off, std::string_view shot) {
        constexpr int kFramesToLightUp = 6;
        MovieShowMgr& shows = *MovieShowMgr::getInstance();
        std::set<int> shown;
        int acted = 0;
        for (int frame = 0; frame < 400 && shows.getCurShowId() != 0; ++frame) {
            shown.insert(game().getCurrentMapId());
            collectPlacesOffTheGround(off);
            if (shows.unrealNpcCount() > 0 && ++acted == kFramesToLightUp && !shot.empty()) {
                snapshot(shot);
            }
            if (isOpen(UINAME::NewTalkToNpc)) {
                tap(Vec2{960, 1000});
            }
            runFor(0.25f);
        }
        return shows.getCurShowId() == 0 ? shown : std::set<int>{};
    }
};

// Each stands the avatar and its actors on walkable ground of its map, and walks them to it.
TEST_F(Sequences, EachPlaysToItsEndOnItsMapAndBringsTheHudBack) {
    MovieShowMgr& shows = *MovieShowMgr::getInstance();
    const struct {
        MovieShowType type;
        /// 0 for where the avatar stands.
        int mapId;
        /// The map that the end reports, or 0. The server, which does not know it, puts the avatar back afterwards.
        int reported;
    } kCases[] = {
        // The leave-taking plays where the avatar stands, here in the farm's yard.
        {MovieShowType::YueYaLiKai, 0, 0},      {MovieShowType::SiLiaoFang, 2, 2},
        {MovieShowType::HuoDeZhuangYuan, 5, 5}, {MovieShowType::XiuZhengZiZhai, 2, 2},
        {MovieShowType::BuyPet, 3, 3},          {MovieShowType::QingChengDiTu, 106, 106},
    };
    for (const auto& each : kCases) {
        const int type = static_cast<int>(each.type);
        const int mapId = each.mapId != 0 ? each.mapId : game().getCurrentMapId();
        const int reports = logCount(fmt::format("SEND FORCE_POS {},", each.reported));
        if (each.type == MovieShowType::SiLiaoFang) {
            shows.startShow(type);
        } else {
            shows.startSequence(each.type);
        }
        EXPECT_EQ(shows.getCurShowId(), type);
        // The yard's sequence alone keeps the HUD until its end.
        EXPECT_EQ(isOpen(UINAME::Main), each.type == MovieShowType::HuoDeZhuangYuan) << type;
        std::set<std::string> off;
        const std::set<int> shown = playToTheEnd(off, each.type == MovieShowType::BuyPet ? "buy-pet" : "");
        ASSERT_FALSE(shown.empty()) << type;
        EXPECT_THAT(off, testing::IsEmpty()) << type;
        EXPECT_TRUE(shown.contains(mapId)) << type;
        EXPECT_EQ(shows.unrealNpcCount(), 0u) << type;
        EXPECT_TRUE(isOpen(UINAME::Main)) << type;
        if (each.reported != 0) {
            EXPECT_EQ(logCount(fmt::format("SEND FORCE_POS {},", each.reported)), reports + 1) << type;
        }
        settle();
    }
}

}  // namespace
}  // namespace kyv
