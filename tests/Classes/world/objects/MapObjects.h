/*
 * Sets up one outdoor map for tests of things that stand on maps, and drives it frame by frame.
 * Each frame publishes what is in view and where the movers are, runs the object pass, waits for
 * the path searches and then runs the base frame. addMap, build and give place maps, buildings and
 * items as a test needs them.
 */
#pragma once

#include <thread>

#include "core/MainGame.h"
#include "core/ObjectPass.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Clock.h"
#include "engine/io/Json.h"
#include "foundation/labels/PLabel.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/ModelTest.h"
#include "world/GameMap.h"
#include "world/objects/AutoMover.h"
#include "world/objects/buildings/Building.h"

namespace test {

using namespace kyv;

/// An empty outdoor map in full view, with the sample's tables and art and the game's workers, but no avatar.
class MapObjects : public ModelTest {
public:
    static constexpr int kMapId = 5;

    MapObjects() {
        loadSampleData();
        game().season = 0;
        map = addMap(kMapId, 24, 24);
        game().currentMap = map;
        step();
    }

    GameMap* addMap(int mapId, int columns, int rows) {
        const Ref<GameMap> added = GameMap::create();
        added->mapId = mapId;
        added->setGridSize(columns, rows);
        scene().addChild(added);
        game().mapTable[mapId] = added;
        return added;
    }

    void frame(float dt) override {
        for (const auto& [id, each] : game().mapTable) {
            each->updateVisible(window.left, window.right, window.top, window.bottom);
            each->publishMovers();
        }
        game().objectPass().run(dt);
        // Without this wait, the frame in which a search's outcome arrives would depend on the
        // speed of its thread.
        while (AutoMover::searchesRunning() > 0) {
            std::this_thread::yield();
        }
        ModelTest::frame(dt);
    }

    /// Moves the clock alone, then runs two frames.
    void pass(std::int64_t millis) {
        Clock::advance(std::chrono::milliseconds(millis));
        step(2);
    }

    template <class Kind = Building>
    Kind& build(int itemId, int col, int row, GameMap* on = nullptr) {
        // Takes the left edge of the column and the lower edge of the row: cell 10,10 becomes
        // 1280, 1408. A building of another kind than asked for throws bad_cast.
        return dynamic_cast<Kind&>(
            *(on ? on : map)
                 ->spawnBuilding(itemId, col * 128.f, (row + 1) * 128.f, nullptr, GameMap::kNewId, -1, true));
    }

    static Item* give(int slot, int itemId, int amount) {
        std::unique_ptr<Item> item = ItemProvider::instance->spawnItemWithAmount(itemId, amount);
        item->uniqueId = slot;
        // The backpack owns the item from here on, so the pointer is fetched from its slot again.
        Backpack::instance->exchange(slot, std::move(item));
        return Backpack::instance->at(slot);
    }

    GameMap* map = nullptr;
    ViewBoundary window{0, 4000, 0, 4000};
};

}  // namespace test
