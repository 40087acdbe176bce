#include "actors/player/Player.h"
#include "bench/Figure.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/scene/Stage.h"
#include "foundation/Utilities.h"
#include "tests/support/game/Journey.h"
#include "world/GameMap.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/drops/DropItem.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/Flower.h"

namespace bench {
namespace {

using namespace kyv;

constexpr int kSide = 128;
constexpr int kNew = GameMap::kNewId;
constexpr int kFirstWalkerId = 1000;
constexpr int kRounds = 6;

class CrowdFigure : public Journey {
protected:
    /// The median frame, short of rasterising, on a farm with that many objects and walkers spread evenly over it.
    double frameMillis(int objects, int walkers) {
        GameMap& map = replaceFarm();
        std::vector<MapCell> cells = shuffledCells();
        for (int count = 0; count < objects; ++count) {
            place(map, count, cells[count]);
        }
        map.refreshMap();
        std::vector<Ref<Animal>> hens;
        hens.reserve(walkers);
        for (int count = 0; count < walkers; ++count) {
            hens.push_back(addHen(map, kFirstWalkerId + count, cells[objects + count]));
        }
        game().setCurrentMap(kHomeFarmMapId);

        const double millis = medianMillis(240, [&] {
            // Left alone, a hen stands about for most of the time.
            for (Animal* hen : hens) {
                hen->idleCountdown = 1;
            }
            Clock::advance(std::chrono::microseconds(16'667));
            Stage::get().tick(Stage::kFrameTime, [] { Stage::get().compose(); });
            if (digesting()) {
                // The hens' searches end at once, as in a journey, so that the frames repeat.
                waitForOtherThreads();
            }
        });
        for (const Animal* hen : hens) {
            fmt::format_to(std::back_inserter(states_), "{} {} {} {} {} {} {}\n", hen->getId(), hen->getPos().x,
                           hen->getPos().y, hen->moveDir.x, hen->moveDir.y, static_cast<int>(hen->facing),
                           static_cast<int>(hen->moverState));
        }
        return millis;
    }

    /// The walkers' places, headings and states at the end of each farm.
    std::string states_;

private:
    GameMap& replaceFarm() {
        const Ref<GameMap> map = GameMap::create();
        map->mapId = kHomeFarmMapId;
        map->setGridSize(kSide, kSide);
        map->setBlocks(std::vector<MAPBLOCK>(kSide * kSide, MAPBLOCK{.blockType = BlockType::Grass}));
        const Ref<GameMap> former = std::exchange(game().mapTable[kHomeFarmMapId], map);
        game().addChild(map, former->localOrder());
        game().setCurrentMap(kHomeFarmMapId);
        std::erase_if(game().animalTable, [](const auto& entry) { return entry.first >= kFirstWalkerId; });
        former->eradicate();
        former->removeFromParent();
        return *map;
    }

    static std::vector<MapCell> shuffledCells() {
        Random random(1);
        std::vector<MapCell> cells;
        for (int index = 0; index < kSide * kSide; ++index) {
            cells.push_back({index % kSide, index / kSide});
            std::swap(cells.back(), cells[random.below(index + 1)]);
        }
        return cells;
    }

    /// Of twenty objects, seven are watered crops, five grass, three trees, two rocks, two flowers and one a drop.
    static void place(GameMap& map, int count, MapCell cell) {
        const auto [col, row] = cell;
        if (const int share = count % 20; share < 7) {
            map.getMapBlock(col, row)->tileType = TileType::Farmland;
            Crop* crop = map.plantCrop(col, row, 8007, nullptr, kNew);
            crop->setStage(1);
            crop->water();
        } else if (share < 12) {
            map.plantGrass(col, row, kNew, 1, true);
        } else if (share < 15) {
            map.plantTree(col, row, kNew, share == 12 ? 9001 : 18001, 2, true, nullptr);
        } else if (share < 17) {
            map.spawnMultiBlockResource(col, row, 0, 1, 1, 3, 29001, 0, true, kNew);
        } else if (share < 19) {
            map.plantFlower(col, row, 34001, nullptr, kNew);
        } else {
            const Vec2 spot = map.getCropPos(col, row);
            map.popItem(spot.x, spot.y, 12001, 1, kNew)->expiredTime = INT64_MAX;
        }
    }

    static Ref<Animal> addHen(GameMap& map, int id, MapCell cell) {
        Ref<Animal> hen = Animal::createFor(1);
        hen->setAnimalId(1);
        hen->setId(id);
        map.addAnimal(hen);
        hen->setMapPos(cell.col, cell.row);
        hen->setPos(map.getCropPos(cell.col, cell.row), true);
        game().addUpdate(hen);
        game().animalTable[id] = hen;
        return hen;
    }
};

TEST_F(CrowdFigure, crowd) {
    enterFarm();
    // The two farms cannot exist together, so they take turns. A busy machine only ever adds time: the best round
    // counts for the large farm. The growth is the middle of the rounds' own ratios, each of two farms measured one
    // after the other, so that both sides of each saw the same load.
    double few = HUGE_VAL;
    double many = HUGE_VAL;
    std::vector<double> growths;
    for (int round = 0; round < kRounds; ++round) {
        const double small = frameMillis(1'000, 10);
        const double large = frameMillis(10'000, 100);
        few = std::min(few, small);
        many = std::min(many, large);
        growths.push_back(large / small);
    }
    std::ranges::sort(growths);
    digest("crowd", states_);
    report("crowd", many, Bound::AtMost, 1000.0 / 60 / 4, "ms", "10,000 objects and 100 walkers");
    report("crowd-growth", growths[growths.size() / 2], Bound::AtMost, 3, "x",
           fmt::format("the middle of {} rounds' ratios; {:.2f} ms with 1,000 and 10 at best, {:.2f} ms with "
                       "10,000 and 100",
                       kRounds, few, many));
}

}  // namespace
}  // namespace bench
