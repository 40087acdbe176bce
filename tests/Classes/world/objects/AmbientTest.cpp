/*
 * Checks map decorations that move or count by themselves, by advancing time and moving the
 * visible window. Insects stop outside the window, whereas clouds and cranes fly on.
 */
#include "tests/Classes/world/objects/MapObjects.h"
#include "world/objects/props/Crabcage.h"

namespace test {
namespace {

TEST_F(MapObjects, InsectsStayNearTheirCellsAndFlutterOnlyInView) {
    map->dealAirAnimal();
    const GameMap::ObjectTable& insects = map->objectsOf(MapObjectKind::Prop);
    ASSERT_EQ(insects.size(), 4u);
    runFor(6);
    const MapObject& insect = *insects.begin()->second;
    const Vec2 home{insect.mapCol * 128 + 64, insect.mapRow * 128};
    EXPECT_EQ(insect.getPos(), home);
    ASSERT_TRUE(waitUntil([&] { return insect.getPos().distanceTo(home) > 80; }));
    EXPECT_LT(insect.getPos().distanceTo(home), 160);

    // Moves the window far from the insect, which must then hold its position.
    window = {9000, 9100, 9000, 9100};
    step();
    const Vec2 paused = insect.getPos();
    runFor(1);
    EXPECT_EQ(insect.getPos(), paused);
}

TEST_F(MapObjects, CloudsAndCranesKeepFlyingOutOfView) {
    for (const char* name : {"cloud_1", "crane_1_1", "crane_1_2", "crane_1_3", "crane_1_4"}) {
        frames::add(name, frames::get("rock_1"));
    }
    window = {9000, 9100, 9000, 9100};
    const float cloudWidth = frames::get("cloud_1")->size.width;
    // The cloud starts one unit short of being wholly off the left edge, so a few steps carry it
    // round to the right, near 24 * 128 = 3072 plus its width.
    map->spawnCloud(-cloudWidth + 1, 500, 1);
    map->spawnCrane(300, 1);
    step(5);
    EXPECT_NEAR(map->getObject(MapObjectKind::Prop, 1)->getPos().x, 24 * 128 + cloudWidth, 3);

    const MapObject& crane = *map->getObject(MapObjectKind::Prop, 2);
    EXPECT_TRUE(waitUntil([&] { return crane.getPos().x < -100; }, 2400));
    step(10);
    EXPECT_TRUE(crane.isFlippedX());
    EXPECT_GT(crane.getPos().x, -100);
}

TEST_F(MapObjects, ACrabCageCountsDownAndThenShowsItsCatch) {
    const Ref<Crabcage> cage = map->plantCrabcage(3, 3);
    const auto text = [&] { return dynamic_cast<PLabel&>(*cage->children().back()).getString(); };
    // These milliseconds are a day, an hour, a minute and 1.5 seconds; the label shows only the
    // minutes and seconds.
    cage->duration = 90'061'500;
    cage->catchAmount = 3;
    step();
    EXPECT_EQ(text(), "1分1秒");
    pass(5 * cage->duration);
    EXPECT_EQ(text(), "×3");
}

}  // namespace
}  // namespace test
