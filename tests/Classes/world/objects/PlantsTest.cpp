/*
 * Grows, harvests and fells trees, crops, flowers, grass and rocks on a real map, with the clock
 * and the view moved by hand. An object out of view gives up its skeleton and may rest in the
 * object pass, yet has to reach the same stages as one in view. Trees, stumps, rocks and grass end
 * in steps: deathPending marks them, and later frames change the cell, play the ending and destroy
 * the object, which the Weak references show.
 */
#include "actors/weather/WeatherController.h"
#include "tests/Classes/world/objects/MapObjects.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Grass.h"
#include "world/objects/nature/Rock.h"
#include "world/objects/nature/Stump.h"
#include "world/objects/nature/Tree.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

constexpr int kPeach = 9001;
constexpr int kCarrot = 8006;
constexpr int kStrawberry = 8002;
constexpr int kTulip = 34001;

TEST_F(MapObjects, ASkeletonExistsOnlyWhileItsObjectIsInView) {
    Tree* tree = map->plantTree(5, 7, 1, kPeach, 2, true, nullptr);
    EXPECT_EQ(tree->z(), 64535 - 1008);
    EXPECT_EQ(tree->localOrder(), 1018);
    step();
    const Weak<Skeleton> first = tree->spine;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), map);

    window.left = tree->boundMaxX;
    step();
    EXPECT_TRUE(tree->isAttached()) << "touching the view counts";
    window.left += 1;
    step();
    EXPECT_FALSE(tree->isAttached());
    // The emptied Weak shows that the skeleton was destroyed, not just taken off the map; coming
    // back into view makes a new one.
    EXPECT_FALSE(first);

    window.left = 0;
    step();
    ASSERT_TRUE(tree->spine);
    EXPECT_EQ(tree->spine->animation(), "idle");
}

TEST_F(MapObjects, ATreeCatchesUpOnItsStagesAndFruitAndFollowsTheSeason) {
    Tree* tree = map->plantTree(5, 7, 1, kPeach, 0, true, nullptr);
    pass(89'000);
    EXPECT_EQ(tree->stage, 0);
    // With the 89 s before, 151 s make 240, and the two minutes left over show as two fruits. A
    // single jump of the clock thus makes up for several stages as well as fruit.
    pass(151'000 + 2 * 60'000);
    EXPECT_EQ(tree->spineRes, "spine/tree/spring/9001_3");
    EXPECT_EQ(tree->def, 1);
    EXPECT_EQ(tree->fruitSprites.size(), 2u);
    pass(3'600'000);
    EXPECT_EQ(tree->fruitSprites.size(), 5u);
    EXPECT_TRUE(tree->isHarvestable());

    tree->harvestCallback();
    EXPECT_TRUE(tree->children().empty());
    EXPECT_FALSE(tree->isHarvestable());

    pass(60'000);
    game().season = 2;
    pass(600'000);
    EXPECT_EQ(tree->spineRes, "spine/tree/autumn/9001_3");
    EXPECT_TRUE(tree->fruitSprites.empty());
    // No frame runs after this, so the check below sees only what the 600 s out of season left on
    // the tree.
    game().season = 0;
    EXPECT_FALSE(tree->isHarvestable()) << "fruit does not ripen out of season";
}

TEST_F(MapObjects, AFelledTreeWaitsForTheAxeThenLeavesAStumpThatFades) {
    const Weak<Tree> tree = map->plantTree(5, 7, 4, kPeach, 2, true, nullptr);
    step();
    EXPECT_FALSE(tree->hack(0, false));
    EXPECT_TRUE(tree->hack(1, true));
    // The end of the tree arrives while an action is still playing; waitAction holds it back, so a
    // second later the map still has the tree.
    tree->deathPending = tree->waitAction = true;
    runFor(1);
    EXPECT_EQ(map->getTree(5, 7), tree);

    tree->waitAction = false;
    step();
    EXPECT_THAT(sent(), ElementsAre(tree->fallDirection == 0 ? "0006 4,3" : "0006 4,2"));
    // The map forgets the tree as soon as it starts to fall and the cell already counts as a
    // stump, while the object lives on for about 1.5 s to play its fall.
    EXPECT_EQ(map->getTreeById(4), nullptr);
    EXPECT_EQ(map->getMapBlock(5, 7)->tileType, TileType::Stump);
    runFor(1.4f);
    EXPECT_THAT(std::string(tree->spine->animation()), StartsWith("fall_to_"));
    runFor(0.2f);
    EXPECT_FALSE(tree);

    const Weak<Stump> stump = map->getStumpById(1);
    ASSERT_TRUE(stump);
    stump->deathPending = true;
    step();
    EXPECT_FALSE(map->getMapBlock(5, 7)->blocked);
    runFor(6);
    EXPECT_FALSE(stump);
    EXPECT_TRUE(map->objectsOf(MapObjectKind::Prop).empty()) << "the leaves have landed";
}

TEST_F(MapObjects, RocksAndGrassGoWhenTheServerSaysSo) {
    const Weak<Rock> rock = dynamic_cast<Rock*>(map->spawnMultiBlockResource(3, 3, 0, 2, 2, 5, 29003, 3, true, 1));
    const Weak<Grass> grass = map->plantGrass(8, 3, 1, 0, true);
    grass->def = 2;
    EXPECT_FALSE(rock->mine(3, false, true)) << "a rock takes more power than its hardness";
    EXPECT_TRUE(rock->mine(4, false, true));
    EXPECT_FALSE(grass->reap(1));
    // Grass gives way to power equal to its def, 2 against 2, unlike the rock. Success alone
    // removes nothing: both are still there a second later and go only once deathPending is set.
    EXPECT_TRUE(grass->reap(2));
    runFor(1);
    ASSERT_TRUE(rock && grass);

    rock->deathPending = grass->deathPending = true;
    step();
    EXPECT_FALSE(map->getMapBlock(4, 2)->blocked);
    EXPECT_EQ(map->getMapBlock(8, 3)->tileType, TileType::None);
    runFor(0.7f);
    EXPECT_FALSE(rock);
    EXPECT_FALSE(grass);
}

TEST_F(MapObjects, PlantsOutOfTheSceneRestInTheObjectPassAndWakeWithIt) {
    const ObjectPass& objects = game().objectPass();
    const Weak<Grass> near = map->plantGrass(2, 2, 1, 0, true);
    const Weak<Grass> far = map->plantGrass(20, 20, 2, 0, true);
    const Weak<Rock> rock = dynamic_cast<Rock*>(map->spawnMultiBlockResource(22, 2, 0, 1, 1, 3, 29001, 0, true, 3));
    map->getMapBlock(21, 21)->tileType = TileType::Farmland;
    const Weak<Crop> crop = map->plantCrop(21, 21, kCarrot, nullptr, GameMap::kNewId);
    window = {0, 1000, 0, 1000};
    step();
    EXPECT_FALSE(objects.isResting(*near));
    EXPECT_TRUE(objects.isResting(*far));
    EXPECT_TRUE(objects.isResting(*rock));
    EXPECT_FALSE(objects.isResting(*crop)) << "a crop grows out of view";

    far->deathPending = true;
    step();
    EXPECT_EQ(far->grassState, Grass::State::Idle) << "its end waits until it is seen";
    window = {0, 4000, 0, 4000};
    step(2);
    EXPECT_FALSE(objects.isResting(*rock));
    EXPECT_EQ(far->grassState, Grass::State::Crumbling);
}

TEST_F(MapObjects, OutOfTheSceneACropOrFlowerRestsUntilItsNextStageAndKeepsTime) {
    const ObjectPass& objects = game().objectPass();
    std::vector<Crop*> crops;
    std::vector<Flower*> flowers;
    // One pair grows in view at column 2 and an equal one out of view at column 20; comparing them
    // every second shows that resting loses no time.
    for (const int col : {2, 20}) {
        map->getMapBlock(col, 2)->tileType = TileType::Farmland;
        crops.push_back(map->plantCrop(col, 2, kCarrot, nullptr, GameMap::kNewId));
        crops.back()->water();
        flowers.push_back(map->plantFlower(col, 5, kTulip, nullptr, GameMap::kNewId));
    }
    window = {0, 1000, 0, 1000};
    step();
    EXPECT_TRUE(objects.isResting(*crops[1]));
    EXPECT_TRUE(objects.isResting(*flowers[1]));
    for (int second = 0; second < 200 && (crops[0]->stage == 0 || flowers[0]->stage < 2); ++second) {
        pass(1'000);
        ASSERT_EQ(crops[1]->stage, crops[0]->stage) << "after " << second << " s";
        ASSERT_EQ(flowers[1]->stage, flowers[0]->stage) << "after " << second << " s";
    }
    EXPECT_EQ(crops[1]->stage, 1);
    EXPECT_FALSE(objects.isResting(*crops[1])) << "dry, it waits for the rain";

    crops[1]->setStage(crops[1]->lastStage);
    step();
    EXPECT_TRUE(objects.isResting(*crops[1])) << "ripe";
    map->harvestCrop(20, 2);
    runFor(5.1f);
    EXPECT_FALSE(crops[1]->harvesting) << "a request that gets no answer still runs out";
    window = {0, 4000, 0, 4000};
    step();
    EXPECT_FALSE(objects.isResting(*crops[1]));
}

TEST_F(MapObjects, ACropNeedsWaterForEachStageAndRainGivesIt) {
    const auto wetPatches = [&] { return map->objectsOf(MapObjectKind::Prop).size(); };
    map->getMapBlock(2, 2)->tileType = TileType::Farmland;
    const Weak<Crop> crop = map->plantCrop(2, 2, kCarrot, nullptr, GameMap::kNewId);
    pass(100'000);
    EXPECT_EQ(crop->stage, 0);

    // As with the tree, waitAction holds the water back until the action ends; the wet patch, the
    // only prop here, shows when it lands.
    crop->pendingWater = crop->waitAction = true;
    step();
    EXPECT_EQ(wetPatches(), 0u);
    crop->waitAction = false;
    step();
    EXPECT_EQ(wetPatches(), 1u);
    pass(100'000);
    EXPECT_EQ(crop->stage, 1);
    EXPECT_EQ(crop->spine->animation(), "level1");
    EXPECT_EQ(wetPatches(), 0u);

    WeatherController::getInstance()->WeatherTimeMsg(INT64_MAX, WeatherType::Rain, 0);
    step();
    EXPECT_TRUE(crop->watered);
    EXPECT_EQ(wetPatches(), 0u);
    // Two passes, because one watering carries a crop through one stage: the rain still falling
    // has to water it again between them.
    pass(20'001);
    pass(25'001);
    EXPECT_EQ(crop->spine->animation(), "level3");
    EXPECT_FALSE(crop->watered);
    EXPECT_TRUE(crop->isHarvestable());

    crop->harvestCallback();
    step();
    EXPECT_FALSE(crop);
    // Harvesting clears the object from the cell but leaves the farmland, so the cell can be
    // planted again.
    EXPECT_EQ(map->getMapBlock(2, 2)->objectId, 0);
    EXPECT_EQ(map->getMapBlock(2, 2)->tileType, TileType::Farmland);
}

TEST_F(MapObjects, ARegrowingCropIsHarvestedInSeasonAndRipensAgain) {
    map->getMapBlock(2, 2)->tileType = TileType::Farmland;
    Crop* crop = map->plantCrop(2, 2, kStrawberry, nullptr, GameMap::kNewId);
    // Fertilizing ripens the crop without water or time, so the checks that follow depend on the
    // season and the request only.
    crop->fertilize();
    game().season = 2;
    EXPECT_FALSE(crop->isHarvestable());
    game().season = 1;
    map->harvestCrop(2, 2);
    // The request runs out between 4.9 and 5.1 s, and the crop does not count as harvestable until
    // then.
    runFor(4.9f);
    EXPECT_FALSE(crop->isHarvestable()) << "the request is still out";
    runFor(0.2f);
    EXPECT_TRUE(crop->isHarvestable());

    const std::string ripePicture(crop->spine->animation());
    crop->harvestCallback();
    EXPECT_NE(crop->spine->animation(), ripePicture);
    crop->water();
    pass(59'000);
    EXPECT_FALSE(crop->isHarvestable());
    pass(1'000);
    EXPECT_TRUE(crop->isHarvestable());
    EXPECT_EQ(crop->spine->animation(), ripePicture);
}

TEST_F(MapObjects, AFlowerGrowsByTheClockAndBloomsOnlyInSeason) {
    Flower* flower = map->plantFlower(2, 2, kTulip, nullptr, GameMap::kNewId);
    pass(60'000);
    EXPECT_EQ(flower->frame()->name, "crop_34001_2");
    // 99 s in all is still stage 2 and 100 s shows stage 3, so stage 2 takes 40 s, counted from
    // the frame at 60 s.
    pass(39'000);
    EXPECT_EQ(flower->stage, 2) << "the time beyond a stage is dropped";
    pass(1'000);
    EXPECT_EQ(flower->frame()->name, "crop_34001_3");
    game().season = 3;
    step();
    // Out of season, a flower that had reached stage 3 shows the picture of stage 2.
    EXPECT_EQ(flower->frame()->name, "crop_34001_2");
}

}  // namespace
}  // namespace test
