#include <gmock/gmock.h>

#include <array>

#include "actors/animals/PetObj.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "core/MainGame.h"
#include "engine/core/Clock.h"
#include "engine/ui/Controls.h"
#include "engine/ui/TextField.h"
#include "systems/items/Backpack.h"
#include "systems/pets/AnimalModel.h"
#include "tests/journeys/Errands.h"
#include "tests/journeys/OnScreen.h"
#include "tests/journeys/Tips.h"
#include "tests/support/game/Journey.h"
#include "views/animals/AnimalHouseView.h"
#include "views/animals/AnimalSelectFood.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using namespace errands;
using testing::Contains;
using testing::ElementsAre;

constexpr int kWorms = 4;
constexpr std::array kFish{16001, 16002};

/// The minutes of a time left as the cat house writes it, "%d天%d时%d分": the three numbers in their order.
int minutesIn(const std::string& text) {
    std::array<int, 3> parts{};
    std::size_t part = 0;
    bool inNumber = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9' && part < parts.size()) {
            parts.at(part) = parts.at(part) * 10 + (c - '0');
            inNumber = true;
        } else if (inNumber) {
            ++part;
            inNumber = false;
        }
    }
    return (parts[0] * 24 + parts[1]) * 60 + parts[2];
}

int fishHeld() { return Journey::inBackpack(kFish[0]) + Journey::inBackpack(kFish[1]); }

/// When the trough runs empty, by the clock: the time that it keeps the cat fed counts down as the clock runs on.
std::int64_t troughEmptiesAt() {
    return Clock::millis() + AnimalModel::getInstance()->getPetHouseData()->keepSatietyTime;
}

PetObj& cat() {
    const auto& pets = Journey::game().getMapById(kHomeFarmMapId)->objectsOf(MapObjectKind::Pet);
    if (pets.size() != 1) {
        throw std::runtime_error("the farm has no single pet");
    }
    return dynamic_cast<PetObj&>(*pets.begin()->second);
}

void closeView(Journey& journey) {
    journey.tap(Vec2{12, 12});
    journey.runFor(0.6f);
}

/// Buys a rod, worms and the cat with a new account's copper, and walks home with the cat behind.
void buyTheCatAndARod(Journey& journey) {
    journey.walkTo(kTownGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kTownMapId);
    buyAt(journey, kSmithCounter, kRod, 1);
    buyAt(journey, kSeedCounter, kWorm, kWorms);
    ASSERT_NO_FATAL_FAILURE(buyTheCat(journey));
    EXPECT_EQ(Journey::game().money, 500 - 60 - 2 * kWorms - 400);
    journey.walkTo(kFarmGate);
    ASSERT_EQ(Journey::game().getCurrentMapId(), kHomeFarmMapId);
    journey.settle();
    EXPECT_EQ(Player::instance->followPets.size(), 1u);
}

TEST_F(Journey, Pets) {
    enterFarm();
    buyTheCatAndARod(*this);

    // The house is empty while the cat follows: its trough wants a pet.
    openTheCatHouse(*this);
    EXPECT_TRUE(isShowing("Panel_pet_kong"));
    EXPECT_EQ(textOf("Text_kongname"), "空猫屋");
    takeToasts();
    tap("Image_tianjia");
    EXPECT_THAT(takeToasts(), ElementsAre("你需要一只宠物。"));
    EXPECT_FALSE(isOpen(UINAME::AnimalSelectFood));
    snapshot("empty");
    tap("Image_addmao");
    settle();
    EXPECT_TRUE(Player::instance->followPets.empty());
    ASSERT_EQ(game().getMapById(kHomeFarmMapId)->objectsOf(MapObjectKind::Pet).size(), 1u);
    closeView(*this);
    // It comes out by its house, where the avatar that housed it sees all of it, clear of the HUD.
    const PetObj& housed = cat();
    const Rect body{{housed.boundMinX, housed.boundMinY},
                    Size{housed.boundMaxX - housed.boundMinX, housed.boundMaxY - housed.boundMinY}};
    EXPECT_GT(body.size().height, 0) << "drawn by its skeleton";
    EXPECT_EQ(hiddenPartOf({body}), 0) << "at " << housed.getPos();
    snapshot("housed");

    // It wanders by its house; it is kept where it stands, and the context action strokes it.
    cat().idleCountdown = 1'000'000;
    runFor(2);
    takeToasts();
    take(reach::cellAt(cat().getPos()));
    settle();
    EXPECT_THAT(takeToasts(), Contains("抚摸成功。"));
    // With nothing in hand the tool button opens its card.
    ASSERT_EQ(Backpack::instance->heldItem(), nullptr);
    useTool();
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::AnimalInfo); }));
    settle();
    EXPECT_EQ(textOf("Text_name"), "狸花猫");
    EXPECT_EQ(textOf("Text_bfd"), "(100/100)");
    EXPECT_EQ(textOf("Text_hgd"), "(5/100)") << "one stroke";
    EXPECT_EQ(floatingGuideTip(), nullptr) << "the pets' tip, said over the world, waits hidden under the screen";
    // The stroke's toast, which crosses the card's words, has gone by then.
    runFor(2);
    snapshot("info");
    closeView(*this);

    // Its food is fished from the farm's pond.
    baitTheRod(*this);
    selectTool(kRod);
    approach(kPond);
    int landed = 0;
    for (int cast = 0; cast < kWorms; ++cast) {
        landed += landAFish(*this) ? 1 : 0;
    }
    ASSERT_EQ(fishHeld(), landed);
    ASSERT_GE(landed, 3);
    Backpack::instance->clearHeld();

    // Eight hours on, the cat has lost 32 of its satiety. From its card: a touch feeds once, and a held finger
    // feeds again only after three seconds and the first confirmation, until the cat is full.
    skipTime(std::chrono::hours(8));
    openTheCatHouse(*this);
    EXPECT_EQ(textOf("Text_state"), "不饱");
    snapshot("hungry");
    tap("Panel_xingxiang");
    ASSERT_TRUE(isOpen(UINAME::AnimalInfo));
    EXPECT_EQ(textOf("Text_bfd"), "(68/100)");
    tap("Image_touwei");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::AnimalSelectFood); }));
    waitForTouches();
    snapshot("food to feed");
    auto& chooser = view<AnimalSelectFood>(UINAME::AnimalSelectFood);
    takeToasts();
    Vec2 cell = screenCenter(*chooser.scrolltoQuickBagByItem());
    touchDown(cell);
    runFor(2);
    touchUp(cell);
    runFor(4);
    settle();
    EXPECT_THAT(takeToasts(), ElementsAre("投喂成功。")) << "lifted before the second";
    EXPECT_EQ(fishHeld(), landed - 1);
    ASSERT_NE(chooser.scrolltoQuickBagByItem(), nullptr);
    cell = screenCenter(*chooser.scrolltoQuickBagByItem());
    touchDown(cell);
    runFor(5);
    touchUp(cell);
    settle();
    EXPECT_THAT(takeToasts(), ElementsAre("投喂成功。")) << "full after this one, and the next is refused";
    EXPECT_EQ(fishHeld(), landed - 2);
    EXPECT_EQ(textOf("Text_bfd"), "(100/100)");
    closeView(*this);
    closeView(*this);
    ASSERT_TRUE(isOpen(UINAME::AnimalHouse));

    // The trough takes a whole stack.
    tap("Image_tianjia");
    ASSERT_TRUE(waitUntil([] { return isOpen(UINAME::AnimalSelectFood); }));
    waitForTouches();
    snapshot("food for the trough");
    tap(*view<AnimalSelectFood>(UINAME::AnimalSelectFood).scrolltoQuickBagByItem());
    settle();
    EXPECT_FALSE(isOpen(UINAME::AnimalSelectFood));
    const int troughed = landed - 2 - fishHeld();
    EXPECT_GE(troughed, 1);
    ASSERT_NE(AnimalModel::getInstance()->getPetHouseData(), nullptr);
    EXPECT_EQ(AnimalModel::getInstance()->getPetHouseData()->fodder, troughed);
    EXPECT_THAT(textOf("Text_times"), testing::MatchesRegex("[0-9]+天[0-9]+时[0-9]+分"));
    EXPECT_NE(textOf("Text_times"), "0天0时0分");
    EXPECT_EQ(minutesIn(textOf("Text_times")), AnimalModel::getInstance()->getPetHouseData()->keepSatietyTime / 60'000);
    // The time shown counts down while the journey walks and logs in, so what the login must keep is when it ends.
    const std::int64_t troughEmpties = troughEmptiesAt();

    // Rename: the same name, an empty one, a new one.
    takeToasts();
    tap("Image_xiugai");
    settle();
    EXPECT_THAT(takeToasts(), ElementsAre("不能与原来的宠物名相同。"));
    tap("TextField_petName");
    for (int press = 0; press < 5; ++press) {
        pressKey(Key::Backspace);
    }
    tap("Image_xiugai");
    settle();
    EXPECT_THAT(takeToasts(), ElementsAre("名字不合法。"));
    tap("TextField_petName");
    type("阿花");
    tap("Image_xiugai");
    settle();
    EXPECT_THAT(takeToasts(), ElementsAre("名字修改成功。"));
    settle();
    // Eight hours took back the stroke's favour.
    EXPECT_EQ(textOf("Text_haogandu"), "0");
    snapshot("renamed");
    closeView(*this);

    logInAgain();
    settle();
    EXPECT_EQ(game().getMapById(kHomeFarmMapId)->objectsOf(MapObjectKind::Pet).size(), 1u);
    ASSERT_EQ(AnimalModel::getInstance()->pets.size(), 1u);
    EXPECT_EQ(AnimalModel::getInstance()->pets.begin()->second.name, "阿花");
    openTheCatHouse(*this);
    EXPECT_EQ(showing<ui::TextField>("TextField_petName").string(), "阿花");
    EXPECT_EQ(textOf("Text_haogandu"), "0");
    EXPECT_EQ(showing<ui::Image>("Image_xin1").frame()->name, "animal/img19.png");
    EXPECT_EQ(textOf("Text_state"), "饱腹");
    EXPECT_NEAR(troughEmptiesAt(), troughEmpties, 2'000);
    EXPECT_EQ(minutesIn(textOf("Text_times")), AnimalModel::getInstance()->getPetHouseData()->keepSatietyTime / 60'000);
    EXPECT_EQ(AnimalModel::getInstance()->getPetHouseData()->fodder, troughed);
    EXPECT_EQ(AnimalModel::getInstance()->getPetData()->satiety, 100);
    EXPECT_THAT(server().refusals(), Contains(testing::HasSubstr("the pet is full")));
}

}  // namespace
}  // namespace kyv
