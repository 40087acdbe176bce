/*
 * Works the backpack and storage screens by touch and checks the result in the backpack's model,
 * in labels and after a new login. Stacks are found by item id, and their current slot or cell
 * gives the point to touch. Between touches the tests make the server resend the backpack, so
 * drags, pop-ups and presses have to carry on over rebuilt contents.
 */
#include "engine/scene/Stage.h"
#include "net/WSManager.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

constexpr int kCarrotSeed = 8006;
constexpr int kPotatoSeed = 8003;
constexpr int kWood = 12001;
constexpr int kDish = 14001;
constexpr int kRod = 5001;
constexpr int kWorm = 46001;
constexpr int kCan = 4001;

// Throws if the item isn't there. Callers look the stack up again each time instead of holding the
// reference across a rebuild.
Item& stackOf(int itemId) { return *Backpack::instance->getItemListByItemId(itemId).at(0); }

std::vector<ItemCheck> contents() {
    std::vector<ItemCheck> stacks;
    for (const Item* item : Backpack::instance->getHasItems()) {
        stacks.emplace_back(*item);
    }
    return stacks;
}

Vec2 slotOnScreen(Journey& journey, int slot) {
    return Journey::screenCenter(*journey.showing("scroll").childByTag(slot));
}

// A stack's uniqueId is its slot number, and the slot number is the tag of its cell in the scroll.
void tapStack(Journey& journey, int itemId) { journey.tap(slotOnScreen(journey, stackOf(itemId).uniqueId)); }

/// The cell of the backpack's side of the storage screen that shows the item.
std::string storageCellOf(int itemId) {
    // Cells here follow the position in the list of stacks, not the backpack slot: the third stack
    // is layout_cellBg2, even with empty slots before it. An absent item gives the cell just past
    // the last stack.
    const std::vector<Item*> stacks = Backpack::instance->getHasItems();
    return fmt::format("layout_cellBg{}", std::ranges::find(stacks, itemId, &Item::itemId) - stacks.begin());
}

void openChest(Journey& journey) {
    journey.tapCell(54, 15);
    journey.runFor(2);
    journey.pressKey(Key::Up, 20);
    journey.tap("btn_caiji");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::Storage); }));
    journey.waitForTouches();
}

/// The server sends the whole backpack again, as it does after a difference.
void rebuildBackpack(Journey& journey) {
    // Settling lets the answer come in, and the two steps let the screen catch up before the next
    // touch.
    WSManager::instance->getBackpack();
    journey.settle();
    journey.step(2);
}

TEST_F(Journey, Backpack) {
    enterFarm();
    tap("btn_beibao");
    waitForTouches();
    snapshot("open");

    // A drag, through a rebuild.
    touchDown(slotOnScreen(*this, stackOf(kCarrotSeed).uniqueId));
    touchMove(slotOnScreen(*this, 15));
    rebuildBackpack(*this);
    touchMove(slotOnScreen(*this, 22) + Vec2{20, 20});
    // The dragged picture has to outlast the rebuild made in mid-drag.
    EXPECT_TRUE(isShowing("move"));
    touchUp(slotOnScreen(*this, 22));
    EXPECT_EQ(stackOf(kCarrotSeed).uniqueId, 22);
    rebuildBackpack(*this);
    EXPECT_EQ(stackOf(kCarrotSeed).uniqueId, 22) << "the server has moved it too";

    tap("sortBtn");
    settle();
    // 8003 sorts directly before 8006, so the potato seeds sit one slot ahead of the carrot seeds.
    EXPECT_EQ(stackOf(8003).uniqueId + 1, stackOf(kCarrotSeed).uniqueId) << "in the order of their ids";
    // Slots count from 0, so ten stacks without gaps end in slot 9, and 9 + 1 = 10.
    EXPECT_EQ(Backpack::instance->getHasItems().back()->uniqueId + 1, std::ssize(contents())) << "no gaps";

    // Destroying, with a rebuild under each pop-up.
    const int copper = game().money + stackOf(kWood).sellPrice.money * 20 / 5;
    tapStack(*this, kWood);
    rebuildBackpack(*this);
    snapshot("details");
    tap("Image_use");
    rebuildBackpack(*this);
    snapshot("destroy");
    tap("sure");
    settle();
    EXPECT_EQ(inBackpack(kWood), 0);
    EXPECT_EQ(textOf("frame/moneyT"), std::to_string(copper));

    tap("pageBtn1");
    // Slot 45 is still beyond the 41 usable slots after paying, so the tap brings up the offer but
    // doesn't choose which slot opens.
    tap(slotOnScreen(*this, 45));
    snapshot("offer");
    tap("enter");
    settle();
    EXPECT_EQ(Backpack::instance->usableSlotCount(), 41);
    EXPECT_EQ(game().diamond, 150);
    tap("closeBtn");

    openChest(*this);
    const std::string before = textOf("Text_cfNum");
    // Press and release fall on either side of a rebuild and must still count as one tap that
    // stores the potato seeds.
    touchDown(screenCenter(showing(storageCellOf(kPotatoSeed))));
    rebuildBackpack(*this);
    touchUp(screenCenter(showing(storageCellOf(kPotatoSeed))));
    // The cell is looked up anew because storing the potato seeds moved the later stacks up:
    // carrot seeds in cell 3 would now be in cell 2.
    tap(storageCellOf(kCarrotSeed));
    EXPECT_EQ(inBackpack(kPotatoSeed) + inBackpack(kCarrotSeed), 0);
    EXPECT_EQ(before + " " + textOf("Text_cfNum"), "0/24 2/24");
    snapshot("chest");
    // The potato seeds went in first, so they are the first child and come back out. The carrot
    // seeds stay behind to be found after the new login.
    tap(*showing("Panel_scrollother_0").children().front());
    EXPECT_EQ(inBackpack(kPotatoSeed), 5);
    tap("closeBtn");
    settle();

    const std::vector<ItemCheck> kept = contents();
    logInAgain();
    EXPECT_TRUE(contents() == kept);
    EXPECT_EQ(Backpack::instance->usableSlotCount(), 41);
    EXPECT_EQ(game().diamond, 150);
    EXPECT_EQ(game().money, copper);
    openChest(*this);
    tap(*showing("Panel_scrollother_0").children().front());
    EXPECT_EQ(inBackpack(kCarrotSeed), 15);
    settle();
}

TEST_F(Journey, BaitAndBooksInAWideWindow) {
    // Set before entering the farm, so that the screens open in the wide frame.
    Stage::get().setFrameSize({2400, 1080});
    enterFarm();
    grant(kRod);
    grant(kWorm, 12);
    tap("btn_beibao");

    tapStack(*this, kWorm);
    tap("Image_use");
    snapshot("tools");
    // Picks the first tool offered, the rod. The worms leave the backpack and show up as the 12 on
    // the rod's panel, even after a rebuild.
    tap(*showing("ScrollView_dy").children().front());
    EXPECT_EQ(inBackpack(kWorm), 0);
    rebuildBackpack(*this);
    tapStack(*this, kRod);
    EXPECT_EQ(textOf("Panel_yg/Text_num"), "12");
    snapshot("rod");
    tap("Image_xiaxia");

    tapStack(*this, kCan);
    snapshot("can");
    tap(Vec2{20, 540});
    EXPECT_FALSE(isOpen(UINAME::BagItemPop2));

    tapStack(*this, 32001);
    tap("Image_use");
    tapStack(*this, kDish);
    EXPECT_EQ(textOf("btnName"), "使用");
    snapshot("dish");
    settle();

    logInAgain();
    // After a new login the 12 worms put on the rod count as being in the backpack again, and one
    // 32001 is there although it was used.
    EXPECT_EQ(inBackpack(kWorm), 12);
    EXPECT_EQ(inBackpack(32001), 1);
    openChest(*this);
    snapshot("chest");
}

}  // namespace
}  // namespace kyv
