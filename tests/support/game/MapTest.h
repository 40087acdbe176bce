#pragma once

#include "tests/support/game/ModelTest.h"
#include "world/GameMap.h"

namespace test {

/// `ModelTest` with the sample's items, buildings and pictures, for maps that a test lays out itself.
class MapTest : public ModelTest {
public:
    static constexpr int kUserId = 7;

    MapTest();
    ~MapTest() override;

    /// A loaded map of open grass, in the running scene.
    kyv::GameMap& addMap(int mapId, int columns, int rows);
    /// One character for each cell: . grass, ~ water, s sand, m meadow, f farmland, r road, # blocked, a blank void.
    kyv::GameMap& addMap(int mapId, const std::vector<std::string>& rows);
    /// One frame of the map, with all of it in view, and of its objects.
    void stepMap(kyv::GameMap& map, int frames = 1);
    /// Every field of every cell and the ids of all objects, for telling whether anything has changed.
    static std::string describe(const kyv::GameMap& map);
};

}  // namespace test
