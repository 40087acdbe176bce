#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/scene/Input.h"
#include "engine/ui/Text.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/Journey.h"
#include "views/animals/AnimalDataNode.h"
#include "views/animals/FodderNode.h"
#include "views/animals/GranaryView.h"
#include "views/animals/SelectFodderView.h"
#include "world/GameMap.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/animals/Granary.h"
#include "world/objects/animals/PoultryHouse.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr int kHenHouse = 22002;
constexpr int kSilo = 22003;
constexpr int kSickle = 7001;
constexpr int kHay = 12010;
constexpr int kFeather = 12012;
constexpr std::array<MapCell, 3> kGrass{{{53, 19}, {53, 18}, {54, 18}}};
constexpr MapCell kSiloFoot{67, 11};
constexpr MapCell kHenHouseDoor{63, 11};
constexpr MapCell kHenHouseExit{6, 9};
/// Away from the door, which a walk inside might otherwise brush.
constexpr MapCell kMiddleOfTheHouse{6, 6};

PoultryHouse& henHouse() {
    return dynamic_cast<PoultryHouse&>(*MainGame::instance->getAllBuildingsByItemId(kHenHouse).at(0));
}
Granary& silo() { return dynamic_cast<Granary&>(*MainGame::instance->getAllBuildingsByItemId(kSilo).at(0)); }

AnimalDataNode* bubbleOf(const Animal& animal) {
    for (const Ref<Node>& child : animal.children()) {
        if (auto* bubble = dynamic_cast<AnimalDataNode*>(child.get())) {
            return bubble;
        }
    }
    return nullptr;
}

std::vector<std::string> figures(const FodderNode& cell) {
    std::vector<std::string> said;
    for (const Ref<Node>& child : cell.children()) {
        if (const auto* text = dynamic_cast<const ui::RichText*>(child.get())) {
            said.push_back(text->string());
        }
    }
    return said;
}

void pressContextButton(Journey& journey) {
    journey.waitForTouches();
    journey.hold("btn_caiji", 0);
    journey.runFor(0.6f);
    journey.settle();
}

/// Walks up to the animal, and a step further, into the reach of the take button. It is kept where it stands from
/// then on; the others wander, and are walked round.
void closeIn(Journey& journey, Animal& animal) {
    constexpr std::array kTowards{Key::Up, Key::Right, Key::Down, Key::Left};
    constexpr float kClose = 100;
    constexpr float kReach = 128;
    animal.idleCountdown = 1'000'000;
    const auto withinReach = [&journey, &animal] {
        return Player::instance->pos.distanceTo(animal.getPos()) < kReach && journey.isShowing("Panel_zhuaqu");
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
        try {
            journey.approach(reach::cellAt(animal.getPos()));
        } catch (const std::runtime_error&) {
            // The last step of the way may be barred by the animal itself, once the avatar stands close enough.
            journey.runFor(1);
            if (withinReach()) {
                return;
            }
            // Where it stands, no way leads up to it: it is let walk on once.
            animal.idleCountdown = 1;
            journey.runFor(3);
            animal.idleCountdown = 1'000'000;
            continue;
        }
        for (int step = 0; step < 6 && Player::instance->pos.distanceTo(animal.getPos()) >= kClose; ++step) {
            journey.pressKey(kTowards[Player::instance->faceDir % 4], 3);
            journey.runFor(0.1f);
        }
        if (withinReach()) {
            return;
        }
    }
    FAIL() << "the animal stays " << Player::instance->pos.distanceTo(animal.getPos()) << " px away";
}

/// Waits for the animal to wander into the open floor right of the trough, off the back wall, and stands level with
/// it, on its left or its right. Over a hen by the wall or left of the trough the bubble rises into the HUD's rows of
/// buttons, and over a hen just below the avatar it hides the avatar's face.
void standBesideInTheOpen(Journey& journey, Animal& animal) {
    constexpr float kReach = 128;
    constexpr std::array kSides{std::pair{-1, Direction::Right}, std::pair{1, Direction::Left}};
    for (int wander = 0; wander < 60; ++wander) {
        const MapCell cell = reach::cellAt(animal.getPos());
        if (cell.col >= 7 && cell.col <= 10 && cell.row >= 5 && cell.row <= 7) {
            animal.idleCountdown = 1'000'000;
            for (const auto& [towards, facing] : kSides) {
                try {
                    journey.walkTo({cell.col + towards, cell.row});
                } catch (const std::runtime_error&) {
                    continue;
                }
                journey.face(facing);
                journey.runFor(0.5f);
                if (Player::instance->pos.distanceTo(animal.getPos()) < kReach && journey.isShowing("Panel_zhuaqu")) {
                    return;
                }
            }
        }
        animal.idleCountdown = 1;
        journey.runFor(3);
    }
    FAIL() << "the hen never stands in the open with a free cell beside her";
}

/// Walks to a corner of the house well away from the animal, round whatever stands in the way.
void walkAway(Journey& journey, const Animal& animal) {
    for (const MapCell corner : {MapCell{10, 7}, MapCell{2, 7}, MapCell{10, 4}, MapCell{2, 4}}) {
        if (reach::centreOf(corner).distanceTo(animal.getPos()) < 3 * kTileSize) {
            continue;
        }
        try {
            return journey.walkTo(corner);
        } catch (const std::runtime_error&) {
            journey.runFor(1);
        }
    }
    FAIL() << "no corner of the house could be reached";
}

void press(Journey& journey, std::string_view button, int times = 1) {
    for (int each = 0; each < times; ++each) {
        journey.tap(button);
        journey.runFor(0.6f);
    }
}

/// Cuts the three tufts by the field into hay, and puts it into the silo.
void fillTheSilo(Journey& journey) {
    for (const MapCell tuft : kGrass) {
        journey.selectTool(kSickle).useOn(tuft);
    }
    journey.runFor(2);
    ASSERT_EQ(Journey::inBackpack(kHay), 3);
    Backpack::instance->clearHeld();
    journey.take(kSiloFoot);
    ASSERT_TRUE(Journey::isOpen(UINAME::Granary));
    journey.waitForTouches();
    auto& granary = Journey::view<GranaryView>(UINAME::Granary);
    ASSERT_EQ(granary.cells().size(), 2u) << "the hen and the duck eat hay";
    EXPECT_THAT(figures(*granary.cells()[0]), ElementsAre("0/100", "0天"));
    journey.snapshot("silo");

    const int troughBefore = henHouse().getLeftFodder(kHay);
    press(journey, "addBtn");
    ASSERT_TRUE(Journey::isOpen(UINAME::SelectFodder));
    journey.waitForTouches();
    auto& picker = Journey::view<SelectFodderView>(UINAME::SelectFodder);
    press(journey, "reduce");
    EXPECT_EQ(picker.putAmount(), 1) << "never below one";
    press(journey, "add", 3);
    EXPECT_EQ(journey.textOf("loadT"), "4");
    EXPECT_FALSE(picker.canPut()) << "three in the backpack";
    journey.snapshot("picker");
    press(journey, "putBtn");
    EXPECT_TRUE(Journey::isOpen(UINAME::SelectFodder)) << "the grey button does nothing";
    press(journey, "reduce");
    press(journey, "putBtn");
    journey.settle();
    EXPECT_FALSE(Journey::isOpen(UINAME::SelectFodder));
    EXPECT_EQ(Journey::inBackpack(kHay), 0);
    // The hen house fills its trough from the silo at once.
    EXPECT_EQ(silo().getFodderAmount(kHay) + henHouse().getLeftFodder(kHay), troughBefore + 3);
    const int stored = silo().getFodderAmount(kHay);
    EXPECT_THAT(figures(*granary.cells()[0]),
                ElementsAre(fmt::format("{}/100", stored), fmt::format("{}天", stored / 2)));
    journey.tap(Vec2{20, 20});
    journey.runFor(0.6f);
    EXPECT_FALSE(Journey::isOpen(UINAME::Granary));
}

TEST_F(Journey, FarmAnimals) {
    enterFarm();
    walkTo(kHenHouseDoor);
    ASSERT_FALSE(game().currentMap->isOutdoor());
    ASSERT_EQ(henHouse().houseAnimals.size(), 2u);
    const Ref<Animal> grown = henHouse().houseAnimals[0];
    const Ref<Animal> chick = henHouse().houseAnimals[1];
    ASSERT_TRUE(grown->isGrown());
    ASSERT_FALSE(chick->isGrown());

    // The young one is refused. It grows up two minutes after the account began, so this comes first; and since a knock
    // takes the first animal within reach, the grown one is let walk off until it is out of reach.
    constexpr float kKnockReach = 128;
    for (int attempt = 0; attempt < 6; ++attempt) {
        closeIn(*this, *chick);
        if (Player::instance->pos.distanceTo(grown->getPos()) >= kKnockReach) {
            break;
        }
        grown->idleCountdown = 1;
        runFor(3);
    }
    ASSERT_GE(Player::instance->pos.distanceTo(grown->getPos()), kKnockReach);
    takeToasts();
    press(*this, "Panel_zhuaqu");
    EXPECT_THAT(takeToasts(), Contains("还没长大！"));
    EXPECT_EQ(henHouse().houseAnimals.size(), 2u);
    walkTo(kHenHouseExit);
    settle();

    fillTheSilo(*this);
    walkTo(kHenHouseDoor);
    walkTo(kMiddleOfTheHouse);

    // With nothing in hand, the tool button pets the hen in front. She wanders, and is followed until she stands
    // square in front of the avatar.
    takeToasts();
    bool petted = false;
    for (int attempt = 0; attempt < 12 && !petted; ++attempt) {
        try {
            approach(reach::cellAt(grown->getPos()));
        } catch (const std::runtime_error&) {
            // She stepped into the way; the next try goes round her.
            runFor(1);
            continue;
        }
        useTool();
        const Texts toasts = takeToasts();
        petted = std::ranges::find(toasts, "抚摸成功。") != toasts.end();
        runFor(1);
    }
    EXPECT_TRUE(petted);
    standBesideInTheOpen(*this, *grown);

    // The context action shows the bubble, which goes once the avatar is more than 256 px away.
    pressContextButton(*this);
    AnimalDataNode* bubble = bubbleOf(*grown);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->widget<ui::Text>("friendT").string(), "0");
    EXPECT_EQ(bubble->widget<ui::Text>("timeT").string(), "鸡蛋") << "an egg is ready";
    snapshot("bubble");
    walkAway(*this, *grown);
    settle();
    EXPECT_EQ(bubbleOf(*grown), nullptr);

    // The grown one is knocked out and leaves its drops.
    closeIn(*this, *grown);
    press(*this, "Panel_zhuaqu");
    settle();
    EXPECT_EQ(henHouse().houseAnimals.size(), 1u);
    EXPECT_EQ(inBackpack(kFeather), 2);
    snapshot("knocked");

    walkTo(kHenHouseExit);
    settle();
    const int stored = silo().getFodderAmount(kHay);
    logInAgain();
    ASSERT_EQ(henHouse().houseAnimals.size(), 1u);
    EXPECT_EQ(henHouse().houseAnimals[0]->getId(), chick->getId());
    EXPECT_EQ(inBackpack(kFeather), 2);
    EXPECT_EQ(silo().getFodderAmount(kHay), stored);
    // The timers go on asking while the game waits to reconnect.
    EXPECT_THAT(server().refusals(), testing::Each(testing::HasSubstr("not logged in")));
}

}  // namespace
}  // namespace kyv
