/*
 * Drives the animal-house panel and the two panels that open from it, the pet's details and the
 * food list, with taps and server replies, and checks the texts, pictures and messages that
 * result. openHouse shows the panel and consumes its 0217 request; receiveHouse then plays the
 * reply that fills it, so the tests call them in that order. Reading sent() or takeToasts() also
 * empties it, so an exact match later in a test proves that nothing else went out or was shown
 * since the last reading.
 */
#include <gmock/gmock.h>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "systems/pets/AnimalModel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/animals/AnimalHouseView.h"
#include "views/animals/AnimalInfoView.h"
#include "views/animals/AnimalSelectFood.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kCatHouse = 22007;
// receiveHouse spells out these two food ids in its supportFoodList, so an id changed here has to
// change there too.
constexpr int kCarp = 16001;
constexpr int kYellowCroaker = 16002;

class PetPanels : public Holdings {
protected:
    PetPanels() { AnimalModel::getInstance(); }

    AnimalHouseView& openHouse() {
        auto* panel = views().showView<AnimalHouseView>(UINAME::AnimalHouse);
        panel->setMapData(3, kCatHouse, 5);
        EXPECT_THAT(sent(), ElementsAre("0217 3,5"));
        return *panel;
    }
    // The doubled braces are literal ones to fmt, and keep is in milliseconds. The fodder is fixed
    // at 6 of 24 and the pet's record id at 12, numbers that the tests below rely on.
    void receiveHouse(int satiety, int favour, std::int64_t keep = 0, int type = 1) {
        receive(fmt::format(R"(0217 {{"petHouse":{{"id":3,"fodder":6,"maxFodder":24,"petHouseType":{}}},
            "keepSatietyTime":{},"pet":{{"id":12,"petId":1,"name":"阿花","satiety":{},"favorAbility":{},
            "supportFoodList":[16001,16002]}}}})",
                            type, keep, satiety, favour));
    }
    // An image without a frame yields an empty string, so a missing picture fails the comparison
    // instead of crashing the test.
    static std::string pictureOf(std::string_view name) {
        const ui::Image& image = view<AnimalHouseView>(UINAME::AnimalHouse).widget<ui::Image>(name);
        return image.frame() ? image.frame()->name : "";
    }
    static ui::ScrollView& foodGrid() {
        return view<AnimalSelectFood>(UINAME::AnimalSelectFood).widget<ui::ScrollView>("ScrollView_bg");
    }
};

TEST_F(PetPanels, TheHousePanelShowsItsPetsNeedsAndFavour) {
    openHouse();
    // 90,061,000 ms is 86,400 + 3,600 + 60 + 1 seconds: one day, one hour and one minute, with the
    // last second dropped. Favour 69 lights one heart.
    receiveHouse(19, 69, 90'061'000);
    EXPECT_EQ(textOf("Text_times"), "1天1时1分");
    EXPECT_EQ(textOf("Text_level"), "猫屋范围");
    EXPECT_EQ(textOf("Text_haogandu"), "69");
    EXPECT_EQ(pictureOf("Image_xin1"), "animal/img18.png");
    EXPECT_EQ(pictureOf("Image_xin2"), "animal/img19.png");
    EXPECT_EQ(pictureOf("Image_xingxiang"), "pet1_l");
    const auto trough = [] {
        return view<AnimalHouseView>(UINAME::AnimalHouse).widget<ui::LoadingBar>("LoadingBar_shicao").percent();
    };
    EXPECT_EQ(trough(), 25) << "6 of 24";
    snapshot("house");

    // The cases sit on both sides of the thresholds: the word changes at satiety 20 and 80, the
    // first heart comes at favour 30 and the third at 100. The second begins somewhere between 69,
    // which gave one above, and 99, which gives two here.
    const struct {
        int satiety;
        int favour;
        std::string_view word;
        int hearts;
    } kCases[] = {{19, 29, "饥饿", 0}, {20, 30, "不饱", 1}, {79, 99, "不饱", 2}, {80, 100, "饱腹", 3}};
    for (const auto& each : kCases) {
        receiveHouse(each.satiety, each.favour);
        EXPECT_EQ(textOf("Text_state"), each.word) << each.satiety;
        for (int heart = 1; heart <= 3; ++heart) {
            EXPECT_EQ(pictureOf(fmt::format("Image_xin{}", heart)),
                      heart <= each.hearts ? "animal/img18.png" : "animal/img19.png")
                << each.favour << " heart " << heart;
        }
    }

    // Without a pet in the reply the pet's area hides. The reply names no fodder either, so the
    // bar has to cope with a capacity of zero.
    receive(R"(0217 {"petHouse":{"id":3,"petHouseType":2}})");
    EXPECT_FALSE(view<AnimalHouseView>(UINAME::AnimalHouse).widget<Node>("Panel_pet").isVisible());
    EXPECT_EQ(textOf("Text_kongname"), "空狗屋");
    EXPECT_EQ(trough(), 0) << "a trough without a capacity";
    snapshot("empty");
}

TEST_F(PetPanels, TheHousePanelPlacesRenamesAndRefusesAFillWithoutAPet) {
    openHouse();
    receive(R"(0217 {"petHouse":{"id":3,"petHouseType":1}})");
    EXPECT_EQ(textOf("Text_kongname"), "空猫屋");
    // The refusal sends nothing: the exact match on the 0187 message below would fail if this tap
    // had added one.
    tap("Image_tianjia");
    EXPECT_THAT(takeToasts(), ElementsAre("你需要一只宠物。"));
    tap("Image_addmao");
    EXPECT_THAT(sent(), ElementsAre("0187 5,3"));

    receiveHouse(50, 50);
    // The field starts with the pet's present name, so a rename without typing is refused. Typing
    // appends to it, which is why the name sent is 阿花小白, and the message carries the record id 12,
    // not petId 1.
    tap("Image_xiugai");
    EXPECT_THAT(takeToasts(), ElementsAre("不能与原来的宠物名相同。"));
    tap("TextField_petName");
    type("小白");
    tap("Image_xiugai");
    EXPECT_THAT(sent(), ElementsAre("0221 12,阿花小白"));
}

TEST_F(PetPanels, AFillPutsTheWholeStackIntoTheTroughAndCloses) {
    fill({{kWood, 3}, {kCarp, 12}, {kYellowCroaker, 2}});
    openHouse();
    receiveHouse(50, 50);
    tap("Image_tianjia");
    ASSERT_TRUE(isOpen(UINAME::AnimalSelectFood));
    ASSERT_NE(view<AnimalSelectFood>(UINAME::AnimalSelectFood).scrolltoQuickBagByItem(), nullptr);
    step(30);
    snapshot("food");
    tap(*view<AnimalSelectFood>(UINAME::AnimalSelectFood).scrolltoQuickBagByItem());
    // Slots go out counted from one: the carp lies in slot 1, after the wood, so it is sent as 2,
    // followed by its stack of 12.
    EXPECT_THAT(sent(), ElementsAre("0181 3,5,2,12"));
    EXPECT_FALSE(isOpen(UINAME::AnimalSelectFood));
}

TEST_F(PetPanels, AHeldFingerFeedsAgainAfterEachConfirmationUntilItLifts) {
    fill({{kCarp, 5}});
    openHouse();
    receiveHouse(10, 50);
    tap("Panel_xingxiang");
    ASSERT_TRUE(isOpen(UINAME::AnimalInfo));
    EXPECT_THAT(sent(), IsEmpty()) << "the panel's records serve";
    EXPECT_EQ(textOf("Text_bfd"), "(10/100)");
    EXPECT_EQ(textOf("Text_mls"), "6");
    step(30);
    snapshot("info");
    tap("Image_touwei");
    // The point is kept rather than the cell, because a confirmation rebuilds the grid while the
    // finger stays on the same spot of the screen.
    const Vec2 cell = screenCenter(*view<AnimalSelectFood>(UINAME::AnimalSelectFood).scrolltoQuickBagByItem());

    waitForTouches();
    touchDown(cell);
    EXPECT_THAT(sent(), ElementsAre("0182 3,5,1,1"));
    runFor(3.5f);
    EXPECT_THAT(sent(), IsEmpty()) << "not before the first is confirmed";
    receive(R"(0182 {"itemId":1,"amount":1})");
    step(2);
    EXPECT_THAT(sent(), ElementsAre("0182 3,5,1,1")) << "over the rebuilt grid";
    // The finger lifts before the second confirmation comes, so that reply must not start a third
    // feed. Two feeds leave 5 - 2 = 3 carp.
    touchUp(cell);
    receive(R"(0182 {"itemId":1,"amount":1})");
    runFor(3.5f);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(bag().at(0)->amount, 3);
}

TEST_F(PetPanels, TheGridGrowsPastTheSceneOnlyWithAFourthRow) {
    // Ten stacks at three to a row need four rows, 4 × 169 = 676. Seven need three rows, 507,
    // which is less than the scene's 510.
    fill(std::vector<ItemAmount>(10, {kCarp, 1}));
    openHouse();
    receiveHouse(50, 50);
    tap("Image_tianjia");
    EXPECT_EQ(foodGrid().innerSize().height, 4 * 169);
    step(30);
    snapshot("ten");
    // Emptying slots 7 to 9 leaves seven stacks; the event then tells the open grid to rebuild.
    for (int slot = 7; slot < 10; ++slot) {
        bag().exchange(slot, nullptr);
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    deliverEvents();
    EXPECT_EQ(foodGrid().innerSize().height, 510) << "seven stacks fit the scene's height";
}

/// Each panel on the window of a phone of either width: its backdrop covers the window from edge to edge.
class PetPanelsInAWindow : public PetPanels, public testing::WithParamInterface<Size> {};

TEST_P(PetPanelsInAWindow, StandInTheMiddleAndCloseFromTheEdge) {
    // Both sizes are set before the first panel opens, and to the same value, so the tap points
    // below are plain window coordinates.
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    fill({{kCarp, 4}, {kYellowCroaker, 2}});
    openHouse();
    receiveHouse(60, 80, 7'500'000);
    step(30);
    EXPECT_FLOAT_EQ(showing("Text_houseName").worldBox().center().x, windowSize().width / 2);
    snapshot("house");
    tap("Image_tianjia");
    step(30);
    snapshot("trough");
    // A tap 12 units inside an edge closes the topmost panel alone: the house beneath is still
    // there for the next tap.
    tap(Vec2{12, windowSize().height / 2});
    EXPECT_FALSE(isOpen(UINAME::AnimalSelectFood));
    tap("Panel_xingxiang");
    tap("Image_touwei");
    step(30);
    snapshot("feed");
    tap(Vec2{windowSize().width - 12, windowSize().height / 2});
    step(30);
    snapshot("info");
    tap(Vec2{windowSize().width - 12, 12});
    EXPECT_FALSE(isOpen(UINAME::AnimalInfo));
    receive(R"(0217 {"petHouse":{"id":3,"petHouseType":1}})");
    snapshot("empty");
    tap(Vec2{12, 12});
    EXPECT_FALSE(isOpen(UINAME::AnimalHouse));
}

INSTANTIATE_TEST_SUITE_P(Aspects, PetPanelsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, hence the x between width and height.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
