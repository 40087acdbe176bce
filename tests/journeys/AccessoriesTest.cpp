#include "engine/scene/Stage.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/journeys/Lists.h"
#include "views/cards/AccessoryItem.h"
#include "views/cards/AccessoryView.h"
#include "views/cards/SlectAccessoryView.h"

namespace kyv {
namespace {

constexpr int kBeads = 45001;
constexpr int kBell = 45002;
constexpr int kSpiritStone = 44001;

void grantAccessories(Journey& journey) {
    journey.grant(kBeads);
    journey.grant(kBeads);
    journey.grant(kBell);
    journey.grant(kSpiritStone, 10);
}

/// The accessory view as the card hub opens it, once its list has come.
AccessoryView& openAccessories(Journey& journey, CharacterCard& card) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    views.showView(UINAME::Accessory);
    auto& screen = Journey::view<AccessoryView>(UINAME::Accessory);
    screen.getData(&card, false);
    Backpack::instance->addItemAccessoriesList();
    journey.settle();
    journey.waitForTouches();
    return screen;
}

/// The accessory screens as the wider phones show them too. They are opened by id here; the journey reaches them by
/// touch.
class AccessoriesInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(AccessoriesInAWindow, ShowsTheGridBothModesAndThePicker) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    grantAccessories(*this);
    CharacterCard& card = *CharacterSystem::instance->getCurrentCard();
    AccessoryView& browse = openAccessories(*this, card);
    ASSERT_EQ(browse.entries().size(), 3);
    snapshot("browse");

    tap("upgrade");
    ASSERT_EQ(browse.cells().size(), 3) << "the other accessories and the stones";
    tap(browse.cells().back()->widget("frame"));
    tap(browse.cells().front()->widget("frame"));
    snapshot("levelUp");
    tap(Vec2{30, 30});
    EXPECT_FALSE(isOpen(UINAME::Accessory));

    AccessoryView& classUp = openAccessories(*this, card);
    tap("unequip");
    ASSERT_TRUE(classUp.isModeChosen());
    snapshot("classUp");
    tap(Vec2{30, 30});

    UIViewMgr::getInstance()->showView(UINAME::SlectAccessory);
    view<SlectAccessoryView>(UINAME::SlectAccessory).getData(card.id);
    waitForTouches();
    snapshot("picker");
}

INSTANTIATE_TEST_SUITE_P(Aspects, AccessoriesInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
