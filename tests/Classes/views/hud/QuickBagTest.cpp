/*
 * Works the quick bag of the HUD by touch and checks which item the backpack holds as a result.
 * Cells are looked up by tab name and item id, then tapped, pressed or held while the game runs.
 * The tests centre on what must survive a change: the held item across tabs, a touch across a
 * rebuild of the bag, and an offered tool across the arrival of a better one.
 */
#include "foundation/events/EventMgr.h"
#include "net/WSManager.h"
#include "tests/Classes/views/hud/Hud.h"
#include "views/hud/QuickBagTabs.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr int kHoe = 2001;
constexpr int kCan = 4001;
constexpr int kSeed = 8006;

bool isHighlighted(const Node& cell) { return cell.childByName("img_select")->isVisible(); }

TEST(QuickBagTabs, SortTypesAndNames) {
    for (const auto& [type, tab] : {std::pair{68, 0}, {56, 1}, {35, 2}, {64, 3}, {53, 3}}) {
        EXPECT_EQ(quickBagTabOf(static_cast<ItemType>(type)), tab) << type;
    }
    EXPECT_EQ(quickBagTabNamed("建筑"), 2);
    // Names are matched exactly: with a trailing space the name is unknown and falls back to tab
    // 0.
    EXPECT_EQ(quickBagTabNamed("建筑 "), 0);
}

TEST_F(Hud, CellsSelectAndDeselect) {
    std::vector<std::pair<int, int>> heard;
    const auto listen = [&] {
        hud().selectListeners.emplace_back([&](int id, int tab) { heard.emplace_back(id, tab); });
    };

    tap(cellOf("工具", 13001));
    EXPECT_TRUE(isShowing("Node_cz"));
    EXPECT_FALSE(isShowing("layout_bagTips"));
    snapshot("shovel");

    Backpack::instance->getItemListByItemId(kCan).at(0)->useLeft = 9;
    // A charge of 6 must not carry over to the newly held can; selecting it puts the charge back
    // to 1.
    hud().hoeCharge = 6;
    listen();
    tap(cellOf("工具", kCan));
    EXPECT_EQ(heldId(), kCan);
    EXPECT_EQ(hud().hoeCharge, 1);
    EXPECT_FALSE(isShowing("Node_cz"));
    EXPECT_FALSE(isHighlighted(cellOf("工具", 13001)));
    EXPECT_FLOAT_EQ(showing("Panel_shuipan").size().height, 42.3f);
    snapshot("can");

    // A listener hears one selection and is dropped, so it is added again here. Were the first
    // still there, the change to tab 3 would be heard twice.
    listen();
    tap("itemType4");
    // The same place as the can's in the tab before.
    Node& seeds = cellOf("道具", 8003);
    // The tabs share their cell nodes, so this node showed the can a moment ago. Its old selection
    // must not be mistaken for one of the seeds.
    ASSERT_EQ(&seeds, hud().getBagQuickItemByItemId("工具", kCan).cell);
    touchDown(screenCenter(seeds));
    runFor(0.15f);
    EXPECT_EQ(textOf("txt_tips"), Backpack::instance->heldItem()->name + " 5");
    snapshot("seeds");
    touchUp(screenCenter(seeds));
    EXPECT_EQ(heldId(), 8003);
    EXPECT_THAT(heard, ElementsAre(Pair(kCan, 0), Pair(0, 3)));
    EXPECT_FALSE(isShowing("Panel_shuipan"));

    tap("seed_3");
    EXPECT_EQ(hud().seedPattern, 9);
    EXPECT_EQ(pictureOf("seed_3"), "mainUI/seedOn.png");

    // The refusal is decided on the press: the player is idle again before the release, yet
    // nothing changes. Had the touch counted, it would have dropped the held seeds, as the tap
    // further down does.
    Player::instance->state = Player::PlayerState::FISHING;
    touchDown(screenCenter(seeds));
    Player::instance->state = Player::PlayerState::IDLE;
    touchUp(screenCenter(seeds));
    EXPECT_THAT(takeToasts(), ElementsAre("还在钓鱼！"));
    EXPECT_EQ(heldId(), 8003);

    // Tapping the held item's cell lets go of it, and the sowing pattern of 9 falls back to 1 with
    // it.
    tap(seeds);
    EXPECT_EQ(heldId(), 0);
    EXPECT_EQ(hud().seedPattern, 1);
    EXPECT_EQ(pictureOf("Image_gongju"), "mainUI/pic_maininterface_fk.png");
    EXPECT_FALSE(isShowing("seedNode"));
}

TEST_F(Hud, ATouchOnACellOutlastsABackpackRebuild) {
    const Vec2 point = screenCenter(cellOf("道具", kSeed));
    touchDown(point);
    // Both the requested backpack and the granted item arrive while the finger is down.
    WSManager::instance->request(WSCommand::GET_BACKPACK);
    grant(8004);
    runFor(0.2f);
    EXPECT_TRUE(isShowing("layout_bagTips"));
    // A move of 2 is small enough for the release to count as a tap.
    touchMove(point + Vec2{2, 0});
    touchUp(point);

    EXPECT_FALSE(isShowing("layout_bagTips"));
    EXPECT_EQ(heldId(), kSeed);
    EXPECT_TRUE(isHighlighted(*hud().scrolltoQuickBagByItemType("道具", kSeed, true, false).cell));
}

TEST_F(Hud, TheAutomaticToolIsFoundWhenItIsTapped) {
    // Seeds are held in the place that the axe has among the tools.
    const int axePlace = hud().getBagQuickItemByItemId("工具", 3001).index;
    // Equal places are the precondition of this test: a lookup that compared places without the
    // tab would take the seeds' cell for the axe's.
    ASSERT_EQ(hud().getBagQuickItemByItemId("道具", 8002).index, axePlace);
    tap(cellOf("道具", 8002));
    hud().updateAutoToolsChecker(ItemType::Axe);
    step();
    snapshot("offer");
    tap("autoTools");
    EXPECT_EQ(heldId(), 3001);
    EXPECT_FALSE(isShowing("seedNode"));

    // A better one arrives while the button shows.
    tap(cellOf("工具", kHoe));
    hud().updateAutoToolsChecker(ItemType::Axe);
    // The tool is chosen on the tap and not when the button appears, so the axe granted in between
    // is the one that gets held.
    grant(3002);
    tap("autoTools");
    EXPECT_EQ(heldId(), 3002);
    EXPECT_TRUE(isHighlighted(cellOf("工具", 3002)));
    const MainView::QuickItem best = hud().getBagQuickItemMaxByItemType("工具", ItemType::Axe);
    EXPECT_EQ(best.itemId, 3002);
    EXPECT_EQ(best.cell, &cellOf("工具", 3002));
    const MainView::QuickItem none = hud().getBagQuickItemMaxByItemType("工具", ItemType::FishingRod);
    // A type that the bag lacks gives a null cell, id 0 and place -1, so callers can tell it from
    // place 0.
    EXPECT_EQ(std::tuple(none.cell, none.itemId, none.index), std::tuple(nullptr, 0, -1));

    runFor(0.6f);
    // Nothing is offered when the best axe is already in hand, nor when there is no rod to offer.
    for (const ItemType heldOrLacking : {ItemType::Axe, ItemType::FishingRod}) {
        hud().updateAutoToolsChecker(heldOrLacking);
        step();
        EXPECT_FALSE(isShowing("autoTools"));
    }
}

TEST_F(Hud, ThePickersChoiceIsHeld) {
    const auto choose = [this](TerrainSelectData choice) {
        postEvent(GameCustomEvent::UPDATE_TERRAIN_SELECT_ID, choice.toNumber());
        step();
    };
    choose({TerrainSelectData::Kind::Ground, 5});
    choose({TerrainSelectData::Kind::Outdoor, 119});
    EXPECT_EQ(pictureOf("Image_gongju"), "mainUI/pic_maininterface_fk.png");

    // An outdoor choice carries the unique id of one stack and not its item id; 119 above matched
    // no stack and left the hand empty.
    choose({TerrainSelectData::Kind::Outdoor, Backpack::instance->getItemListByItemId(22004).at(0)->uniqueId});
    EXPECT_EQ(heldId(), 22004);
    EXPECT_EQ(pictureOf("Image_gongju"), "item_22004");
}

}  // namespace
}  // namespace kyv
