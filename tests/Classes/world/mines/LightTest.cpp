#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/render/Material.h"
#include "engine/scene/Stage.h"
#include "foundation/Tables.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/Journey.h"
#include "tests/support/game/MapTest.h"
#include "world/mines/LightSystemController.h"
#include "world/objects/props/MapLight.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Floats = std::vector<float>;

constexpr int kFireStarter = 68001;
/// Whether a wall decoration is a lamp is its flag, whatever its item.
constexpr int kPicture = 38001;
constexpr int kMineLamp = 38037;
constexpr int kLitLampProp = 49003;
constexpr int kUnlitLampProp = 49004;
constexpr int kFacingRight = 1;

/// Within a float's rounding of the values worked out by hand.
auto near(const Floats& expected) { return testing::Pointwise(testing::FloatNear(1e-7f), expected); }

class Darkness : public test::MapTest {
protected:
    ~Darkness() override {
        LightSystemController::clear();
        avatar->setMap(nullptr);
    }

    static LightSystemController& light() { return *LightSystemController::getInstance(); }

    /// A map of open ground that the avatar stands on.
    GameMap& enter(int mapId, int columns, int rows) {
        GameMap& map = addMap(mapId, columns, rows);
        game().currentMap = &map;
        avatar->setMap(&map);
        return map;
    }

    /// What the darkness's shader has been given for a uniform; empty for one never set.
    static Floats uniform(const std::string& name) {
        const auto& all = light().lightState->uniforms();
        const auto found = all.find(name);
        return found == all.end() ? Floats{} : found->second;
    }

    /// The lamps and their lit flags, by id.
    static std::map<int, std::pair<MapCell, bool>> lamps(const GameMap& map) {
        std::map<int, std::pair<MapCell, bool>> found;
        for (const auto& [id, object] : map.objectsOf(MapObjectKind::Light)) {
            const auto& lamp = dynamic_cast<const MapLight&>(*object);
            found[id] = {{lamp.mapCol, lamp.mapRow}, lamp.lit};
        }
        return found;
    }

    const Ref<Player> avatar = [] {
        Ref<Player> made = make<Player>();
        made->init();
        made->setSpriteSet("chr1");
        return made;
    }();
};

TEST_F(Darkness, AWideMapIsCoveredByASquareAndOnlyItsFirstSixLitLampsShine) {
    GameMap& map = enter(133, 40, 20);
    // Lamps 1 to 8 in columns 2 to 16 of row 3, lamp 5 unlit: seven lit, of which lamp 8 is one too many.
    for (int id = 1; id <= 8; ++id) {
        map.spawnLightEffect(2 * id, 3, id == 5 ? kUnlitLampProp : kLitLampProp, id);
    }
    light().createDrakLayer();
    ASSERT_TRUE(light().darkLayer);
    EXPECT_EQ(light().darkLayer->size(), Size(5120, 5120));
    EXPECT_EQ(light().darkLayer->position(), Vec2(0, -5120));
    EXPECT_EQ(light().darkLayer->parent(), &game());
    EXPECT_THAT(uniform("aspect"), near({2, 1}));
    EXPECT_THAT(uniform("lightRadius"), near({0.123046875f}));
    // Column c lies at ((c + 1) * 128 + 64) / 5120 across, and row 3 at (3 * 128 - 64) / 5120 down.
    EXPECT_THAT(uniform("light_12"), near({0.0875f, 0.0625f, 0.1375f, 0.0625f}));
    EXPECT_THAT(uniform("light_34"), near({0.1875f, 0.0625f, 0.2375f, 0.0625f}));
    EXPECT_THAT(uniform("light_56"), near({0.3375f, 0.0625f, 0.3875f, 0.0625f}));
    EXPECT_THAT(uniform("lightVec2_6"), IsEmpty());

    light().usePlayerFire(kFireStarter);
    EXPECT_FLOAT_EQ(light().torchRadius, 0.04921875f);
    EXPECT_TRUE(light().torchOn);
}

TEST_F(Darkness, ThreeLampsOnATallMapLeaveTheSlotsAfterThemEmpty) {
    GameMap& map = enter(134, 10, 20);
    map.spawnLightEffect(0, 1, kLitLampProp, 3);
    map.spawnLightEffect(4, 1, kLitLampProp, 7);
    map.spawnLightEffect(8, 19, kLitLampProp, 9);
    light().createDrakLayer();
    // The side is 2560 pixels.
    EXPECT_THAT(uniform("aspect"), near({1, 2}));
    EXPECT_THAT(uniform("lightRadius"), near({0.24609375f}));
    EXPECT_THAT(uniform("light_12"), near({0.075f, 0.025f, 0.275f, 0.025f}));
    EXPECT_THAT(uniform("light_34"), near({0.475f, 0.925f, -99, -99}));
    EXPECT_THAT(uniform("light_56"), near({-99, -99, -99, -99}));
    for (const int slot : {4, 5, 6}) {
        EXPECT_THAT(uniform(fmt::format("lightVec2_{}", slot)), near({-999, -999})) << slot;
        EXPECT_THAT(uniform(fmt::format("test_{}", slot)), near({0})) << slot;
    }
    EXPECT_THAT(uniform("lightVec2_3"), IsEmpty());

    // Lit later, a lamp joins the others when the darkness is told.
    map.spawnLightEffect(1, 1, kUnlitLampProp, 4);
    map.setLightState(4, kLitLampProp);
    light().updateDrakLayer();
    EXPECT_THAT(uniform("light_12"), near({0.075f, 0.025f, 0.125f, 0.025f}));
    EXPECT_THAT(uniform("light_34"), near({0.275f, 0.025f, 0.475f, 0.925f}));
}

TEST_F(Darkness, TheTorchBurnsOnlyInTheDarkAndOutlastsItsRebuilding) {
    enter(135, 10, 10);
    light().usePlayerFire(kFireStarter);
    EXPECT_FALSE(light().torchOn);

    light().createDrakLayer();
    EXPECT_THAT(uniform("aspect"), near({1, 1}));
    light().usePlayerFire(-1);
    EXPECT_EQ(std::pair(light().torchOn, light().torchRadius), std::pair(false, -99.f));
    light().usePlayerFire(kFireStarter);
    EXPECT_EQ(std::pair(light().torchOn, light().torchRadius), std::pair(true, 1800 / 1280.f * 0.14f));

    // The avatar's light is a cell above its feet.
    avatar->setPos({640, 384});
    light().update(0);
    EXPECT_THAT(uniform("playerLight"), near({0.5f, 0.2f}));
    EXPECT_THAT(uniform("playerRadius"), near({light().torchRadius}));

    // Another map: the torch stays lit, fitted to the new darkness, and -1 only fits it again.
    Ref<Sprite> first = light().darkLayer.get();
    light().releaseShader();
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(light().darkLayer);
    enter(136, 40, 20);
    light().createDrakLayer();
    EXPECT_TRUE(light().torchOn);
    EXPECT_FLOAT_EQ(light().torchRadius, 0.04921875f);
    light().usePlayerFire(-1);
    EXPECT_EQ(std::pair(light().torchOn, light().torchItemId), std::pair(true, kFireStarter));
    EXPECT_FLOAT_EQ(light().torchRadius, 0.04921875f);

    light().closePlayerFire();
    light().update(0);
    EXPECT_EQ(std::pair(light().torchOn, light().torchRadius), std::pair(false, -99.f));
    EXPECT_THAT(uniform("playerRadius"), near({-99}));

    const Ref<Sprite> second = light().darkLayer.get();
    LightSystemController::clear();
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_FALSE(light().lightState);
    EXPECT_EQ(std::pair(light().torchOn, light().torchItemId), std::pair(false, 0));
}

TEST_F(Darkness, ALampListLightsTheWallLampsAndABadOneChangesNothing) {
    GameMap& map = enter(137, 8, 6);
    map.spawnWallDecor(3, 2, kPicture, false, 4, true);
    map.spawnWallDecor(6, 2, kPicture, false, 9, true);
    map.spawnWallDecor(1, 4, kPicture, false, 5, false);
    light().callBackLightStateList("137*[9]");
    // Each light stands a cell left of its decoration.
    using Lamps = std::map<int, std::pair<MapCell, bool>>;
    EXPECT_EQ(lamps(map), (Lamps{{4, {{2, 2}, false}}, {9, {{5, 2}, true}}}));
    const std::string before = describe(map) + fmt::format("{}", lamps(map).size());

    light().callBackLightStateList("137*{}");
    expectLog("rejected lamp reply");
    for (const std::string_view payload : {"137[9]", "137*[9", "137*[\"9\"]", "137*{\"9\": 1}", "x*[9]", "99*[9]"}) {
        light().callBackLightStateList(std::string(payload));
    }
    EXPECT_EQ(logCount("rejected lamp reply"), 6);
    EXPECT_EQ(describe(map) + fmt::format("{}", lamps(map).size()), before);

    light().createDrakLayer();
    EXPECT_THAT(uniform("light_12"), near({0.8125f, 0.1875f, -99, -99}));
    for (const std::string_view payload : {"99,4", "137,77", "137", "137,4,1", "137,x"}) {
        light().callBackLightOn(std::string(payload));
    }
    EXPECT_EQ(logCount("rejected lamp reply"), 11);
    EXPECT_EQ(lamps(map), (Lamps{{4, {{2, 2}, false}}, {9, {{5, 2}, true}}}));

    light().callBackLightOn("137,4");
    EXPECT_EQ(lamps(map), (Lamps{{4, {{2, 2}, true}}, {9, {{5, 2}, true}}}));
    EXPECT_THAT(uniform("light_12"), near({0.4375f, 0.1875f, 0.8125f, 0.1875f}));
}

TEST_F(Darkness, TheFireStarterLightsTheLampAheadOnceAndTheTorchFromTheBackpack) {
    GameMap& map = enter(137, 8, 6);
    map.spawnWallDecor(3, 2, kPicture, false, 4, true);
    map.getMapBlock(3, 2)->attachedId = 4;
    light().callBackLightStateList("137*[]");
    light().createDrakLayer();
    Backpack::instance->exchange(2, ItemProvider::instance->spawnItemWithAmount(kFireStarter, 1));
    Backpack::instance->equip(2);
    Item& fire = *Backpack::instance->at(2);
    sent();

    avatar->setPos(reach::centreOf({2, 2}));
    avatar->setPlayerFaceTo(kFacingRight);
    avatar->fire(&fire);
    EXPECT_THAT(sent(), ElementsAre("0298 3,3,2"));
    EXPECT_THAT(takeToasts(), IsEmpty());

    light().callBackLightOn("137,4");
    avatar->fire(&fire);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(takeToasts(), ElementsAre("已经点亮！"));

    // Facing nothing that burns, it does nothing.
    avatar->setPlayerFaceTo(0);
    avatar->fire(&fire);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(takeToasts(), IsEmpty());
    EXPECT_FALSE(light().torchOn);

    // From the backpack it is the torch, and only in the mines.
    views().showView(UINAME::Bag);
    ASSERT_TRUE(isOpen(UINAME::Bag));
    avatar->fire(&fire);
    EXPECT_FALSE(light().torchOn);
    minemapIdList.push_back(137);
    avatar->fire(&fire);
    EXPECT_EQ(std::pair(light().torchOn, light().torchItemId), std::pair(true, kFireStarter));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Darkness, AProgramThatDoesNotCompileMakesNoDarkness) {
    startDrawing();
    enter(137, 8, 6);
    provideFile("shader/simulatedLight_test.frag", "#version 300 es\nthis is not a shader");
    expectLog("shader");
    light().createDrakLayer();
    light().updateDrakLayer();
    EXPECT_FALSE(light().darkLayer);
    EXPECT_FALSE(light().lightState);
    EXPECT_EQ(logCount("the mines have no darkness"), 2);
    EXPECT_EQ(logCount("damaged shader"), 1);
}

TEST_F(Darkness, TheSampleProgramCompiles) {
    startDrawing();
    enter(137, 8, 6);
    light().createDrakLayer();
    ASSERT_TRUE(light().darkLayer);
    EXPECT_TRUE(light().lightState->program().build());
}

// In the game's window.

class DarkWindow : public Journey {
protected:
    /// How bright a pixel of the window is, from 0 to 765.
    int brightnessAt(Vec2 screen) {
        const Color pixel = render().at(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return pixel.r + pixel.g + pixel.b;
    }
};

TEST_F(DarkWindow, TwoLampsAndTheTorchShineThroughTheDarkness) {
    enterFarm();
    GameMap& map = *game().currentMap;
    const MapCell avatar = reach::cellAt(Player::instance->pos);
    map.spawnWallDecor(avatar.col + 5, avatar.row - 2, kMineLamp, false, 901, true);
    map.spawnWallDecor(avatar.col + 8, avatar.row - 1, kMineLamp, false, 902, true);
    LightSystemController& light = *LightSystemController::getInstance();
    light.callBackLightStateList(fmt::format("{}*[901,902]", map.mapId));
    light.createDrakLayer();
    light.usePlayerFire(kFireStarter);
    runFor(0.5f);
    ASSERT_TRUE(light.darkLayer);
    // The window is drawn from its top row: a cell's place on the screen counts from the bottom.
    const Size window = Stage::get().designSize();
    const auto pixelOf = [&](MapCell cell) {
        const Vec2 place = cellOnScreen(cell.col, cell.row);
        return Vec2{place.x, window.height - place.y};
    };
    const Vec2 torch = pixelOf({avatar.col, avatar.row - 1});
    const Vec2 lamp = pixelOf({avatar.col + 6, avatar.row - 2});
    const Vec2 dark = pixelOf({avatar.col - 5, avatar.row + 1});
    const int litTorch = brightnessAt(torch);
    const int litLamp = brightnessAt(lamp);
    const int unlit = brightnessAt(dark);
    snapshot("two-lamps-and-the-torch");

    light.darkLayer->setVisible(false);
    EXPECT_GT(brightnessAt(torch), 0);
    EXPECT_GT(litTorch, brightnessAt(torch) * 3 / 4);
    EXPECT_GT(litLamp, brightnessAt(lamp) * 3 / 4);
    EXPECT_LT(unlit, brightnessAt(dark) / 5);
}

TEST_F(DarkWindow, ThePartsOfTheDarknessDrawWhatOneSquareDraws) {
    enterFarm();
    GameMap& map = *game().currentMap;
    const MapCell avatar = reach::cellAt(Player::instance->pos);
    // Three lamps a cell apart, where parts of the light have more than two lamps that can be the nearest, one on
    // another row, and one far enough off for dark between its circle and the others'.
    const std::array<MapCell, 5> lamps{{{avatar.col - 3, avatar.row - 2},
                                        {avatar.col - 2, avatar.row - 2},
                                        {avatar.col - 1, avatar.row - 2},
                                        {avatar.col + 2, avatar.row},
                                        {avatar.col + 9, avatar.row - 3}}};
    for (std::size_t lamp = 0; lamp < lamps.size(); ++lamp) {
        map.spawnWallDecor(lamps[lamp].col, lamps[lamp].row, kMineLamp, false, 901 + static_cast<int>(lamp), true);
    }
    LightSystemController& light = *LightSystemController::getInstance();
    light.callBackLightStateList(fmt::format("{}*[901,902,903,904,905]", map.mapId));
    light.createDrakLayer();
    light.usePlayerFire(kFireStarter);
    runFor(0.5f);
    const Bitmap inParts = render();

    // Without the programs of the parts, the light program draws the whole square as one.
    expectLog("damaged shader program");
    expectLog("does not compile");
    for (const char* name : {LightSystemController::kPairProgramName, LightSystemController::kDarkProgramName}) {
        engine::programs::keep(name, make<engine::ShaderProgram>("broken", "broken"));
    }
    light.releaseShader();
    light.createDrakLayer();
    const Bitmap whole = render();

    ASSERT_EQ(std::pair(inParts.width(), inParts.height()), std::pair(whole.width(), whole.height()));
    // Parts and square work out each pixel alike, but round it apart in the last bit or two here and there.
    int largest = 0;
    int lit = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const Color a = inParts.at(x, y);
            const Color b = whole.at(x, y);
            largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            lit += b.r + b.g + b.b > 60 ? 1 : 0;
        }
    }
    EXPECT_LE(largest, 2);
    // The lamps and the torch light a good part of the screen, so the parts were drawn with the lights.
    EXPECT_GT(lit, whole.width() * whole.height() / 10);
}

}  // namespace
}  // namespace kyv
