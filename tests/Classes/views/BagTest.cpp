/*
 * Drives the bag, item details, chest and shop cells, mostly by touch, then checks what is shown,
 * what was sent to the server and what the bag holds. The fixture fills the bag before its screen
 * opens and finds a slot by its tag, so a tap lands where a player would press. Some tests change
 * the bag behind an open screen, because a drag or a popup must end when its stack moves away.
 * Slots are counted from 0 here, but from 1 in the frames that name them.
 */
#include "engine/ui/Controls.h"
#include "foundation/Tables.h"
#include "systems/cards/CharacterCard.h"
#include "systems/items/StorageModel.h"
#include "systems/shops/ShopSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/bag/BagItem.h"
#include "views/bag/BagItemPop.h"
#include "views/bag/BagView.h"
#include "views/bag/StorageView.h"
#include "views/common/CostLine.h"
#include "views/common/cells/MutualMarketOnLineItem.h"
#include "views/common/cells/RecycleItemNode.h"
#include "views/common/cells/ShopItem.h"
#include "world/objects/buildings/Box.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BagScreens : public Holdings {
protected:
    static constexpr int kCan = 4001;
    static constexpr int kCage = 6001;
    static constexpr int kDish = 14001;
    static constexpr int kChest = 35001;
    static constexpr int kCharm = 45001;
    static constexpr int kTrap = 65001;
    static constexpr int kTrapBait = 66001;

    // Queued events go out after the base has run its frame, so a screen has already followed a
    // change in the bag when a check looks at it.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    BagView& open(const std::vector<ItemAmount>& stacks, int usable = 10) {
        fill(stacks, usable);
        BagView& opened = *views().showView<BagView>(UINAME::Bag);
        waitForTouches();
        return opened;
    }
    Vec2 slot(int index) { return screenCenter(*showing("scroll").childByTag(index)); }
    // Moves stacks in the model without a touch. The frames sent for it are read off and dropped,
    // so later checks see only their own, and the step lets the open screens react.
    void swapBehindTheScreen(int a, int b) {
        bag().moveItem(a, b);
        sent();
        step();
    }
    Box& openChest() {
        Box& box = *(chest_ = Box::create());
        box.setBuildingId(kChest);
        views().showView<StorageView>(UINAME::Storage)->setBoxObj(&box);
        waitForTouches();
        return box;
    }
    static bool shows(BaseView& cell, std::string_view name, std::string_view picture) {
        return cell.widget<ui::Image>(name).frame() == frames::get(picture);
    }
    static std::string says(BaseView& cell, std::string_view name) { return cell.widget<ui::Text>(name).string(); }

private:
    // Keeps the box alive for the whole test, since the storage view is given it as a plain
    // pointer and the tests use a reference.
    Ref<Box> chest_;
};

TEST_F(BagScreens, ADropSwapsOnlyWithAnotherUsableSlot) {
    open({{kWood, 5}, {kStone, 2}});
    const Vec2 betweenColumns = (slot(1) + slot(2)) / 2;
    // With ten usable slots, index 10 is the first locked one; the gap between two columns and the
    // screen's corner belong to no slot.
    for (const Vec2 nowhere : {slot(10), betweenColumns, Vec2{5, 5}}) {
        drag(slot(0), nowhere);
        EXPECT_FALSE(isShowing("move"));
    }
    drag(slot(5), slot(0));
    EXPECT_THAT(sent(), IsEmpty());

    drag(slot(0), slot(1));
    EXPECT_THAT(sent(), ElementsAre("0014 1,2"));
    EXPECT_EQ(slots(), "0:12002x2 1:12001x5");
}

TEST_F(BagScreens, ADragEndsWhenItsStackLeavesTheSlotAndIgnoresASecondFinger) {
    open({{kWood, 5}, {kStone, 2}});
    touchDown(slot(0));
    touchMove(slot(7));
    // The stone now in slot 0 must not be carried on in the wood's place, so releasing over slot 7
    // moves nothing.
    swapBehindTheScreen(0, 1);
    EXPECT_FALSE(isShowing("move"));
    touchUp(slot(7));
    EXPECT_EQ(slots(), "0:12002x2 1:12001x5");

    touchDown(slot(0));
    // Finger 1 presses the wood while finger 0 holds the stone. Only the stone moves, to slot 7,
    // and slot 8 stays empty.
    touchDown(slot(1), 1);
    touchMove(slot(8), 1);
    touchUp(slot(8), 1);
    touchMove(slot(7));
    touchUp(slot(7));
    EXPECT_EQ(slots(), "1:12001x5 7:12002x2");
}

TEST_F(BagScreens, ALockedSlotIsOfferedAndNeedsTheJade) {
    open({}, 99);
    tap("pageBtn4");
    tap(slot(98));
    EXPECT_FALSE(isOpen(UINAME::CommonPopSmall));
    // With 99 usable slots, index 98 is the last open one and 99 the first that is offered. 49
    // jade is one short and gives the toast; 50 sends the request.
    for (const int jade : {49, 50}) {
        game().diamond = jade;
        tap(slot(99));
        tap("enter");
    }
    EXPECT_THAT(takeToasts(), ElementsAre("宝玉不足。"));
    EXPECT_THAT(sent(), ElementsAre("0234 7"));
    EXPECT_EQ(game().diamond, 50) << "the answer takes it";
}

TEST_F(BagScreens, TutorialsFindTheirSlotAndHearOnce) {
    std::vector<ItemAmount> stacks(31);
    stacks[1] = {kWood, 1};
    stacks[30] = {kDish, 1};
    BagView& screen = open(stacks, 40);
    EXPECT_EQ(screen.scrolltoQuickBagByEatFood()->tag(), 30);
    EXPECT_EQ(screen.jumpItemById(kStone)->tag(), 0);
    EXPECT_EQ(screen.scrolltoQuickBagByItemType(ItemType::Material)->tag(), 1);

    std::vector<int> heard;
    const auto hook = [&](int itemId) { heard.push_back(itemId); };
    // The hook is good for one call. An empty slot does not use it up, the first tap on the wood
    // does, and the second tap is not heard. Set again, it hears 0 when the bag itself closes.
    screen.itemGuideCallBack = hook;
    tap(slot(0));
    for (int time = 0; time < 2; ++time) {
        tap(slot(1));
        tap(Vec2{5, 5});
    }
    EXPECT_EQ(sent().size(), 1u) << "the item is marked as seen once";
    screen.itemGuideCallBack = hook;
    tap(Vec2{5, 5});
    EXPECT_THAT(heard, ElementsAre(kWood, 0));
    EXPECT_FALSE(isOpen(UINAME::Bag));
}

TEST_F(BagScreens, BaitListsItsToolsAndSparesOneInUse) {
    destroyList.push_back(kWorm);
    open({{kWorm, 3}, {kTrapBait, 1}, {kRod, 1}, {kTrap, 1}, {kCage, 1}});
    // The rod is in use. It is still listed for the worm, but choosing it gives the toast and
    // leaves the guide's callback uncalled.
    bag().at(2)->locked = true;
    tap(slot(1));
    tap("Image_use");
    EXPECT_EQ(showing("ScrollView_dy").children().size(), 1u);
    tap("closeBtn");

    tap(slot(0));
    EXPECT_EQ(textOf("btnName"), "销毁");
    EXPECT_FALSE(isShowing("ScrollView_dy"));
    tap("Image_use");
    BagItemPop& details = view<BagItemPop>(UINAME::BagItemPop);
    int chosen = 0;
    details.attachGuideCallBack = [&] { ++chosen; };
    tap(*details.scrolltoQuickBagByItemType(ItemType::FishingRod));
    EXPECT_THAT(takeToasts(), ElementsAre("已在使用中。"));
    EXPECT_EQ(chosen, 0);
    sent();
    tap(*details.scrolltoQuickBagByItemType(ItemType::CrabCage));
    EXPECT_EQ(chosen, 1);
    EXPECT_THAT(sent(), ElementsAre("0010 1,5"));
    EXPECT_FALSE(isOpen(UINAME::BagItemPop));
}

TEST_F(BagScreens, AnAccessoryIsWornRatherThanDestroyed) {
    const CharacterCard& card = playAs(1);
    open({{kCharm, 1}, {kCharm, 1}});
    // The charm asks for level 2 and is refused until the town has it. The details stay open after
    // the refusal, so the second press needs no new tap on the slot.
    bag().at(0)->level = 2;
    tap(slot(0));
    tap("Image_use");
    EXPECT_FALSE(card.accessory);
    game().townLevel = 2;
    tap("Image_use");
    EXPECT_TRUE(card.accessory);
    tap(slot(1));
    tap("Image_use");
    EXPECT_THAT(takeToasts(), ElementsAre("城镇等级未到物品使用等级。", "当前卡牌已有宝具。"));
    EXPECT_EQ(slots(), "1:45001x1");
}

TEST_F(BagScreens, DestroyingPaysWhatItSaysAndNeverTakesAnotherStack) {
    open({{kWood, 7}, {kStone, 2}});
    // Seven at 123 make 861, and the 172 offered is a fifth of that, 172.2, without its fraction.
    bag().at(0)->sellPrice.money = 123;
    tap(slot(0));
    swapBehindTheScreen(0, 1);
    EXPECT_FALSE(isOpen(UINAME::BagItemPop));

    tap(slot(1));
    tap("Image_use");
    swapBehindTheScreen(0, 1);
    EXPECT_FALSE(isOpen(UINAME::BagDestoryItem));

    tap(slot(0));
    tap("Image_use");
    EXPECT_EQ(textOf("question"), fmt::format("是否销毁{},\n可获得铜钱172。", templateOf(kWood).name));
    tap("sure");
    EXPECT_EQ(game().money, 172);
    EXPECT_EQ(slots(), "1:12002x2");
}

TEST_F(BagScreens, TheEffectLineTakesTheColourOfItsKind) {
    struct Case {
        int itemId;
        std::optional<Color> color;  ///< None when no line shows.
    };
    const Case cases[] = {
        {kDish, Color{141, 148, 87}},  {16001, Color{213, 156, 83}}, {26001, Color{125, 151, 160}},
        {32001, Color{125, 151, 160}}, {26388, std::nullopt},        {kWood, std::nullopt},
    };
    std::vector<ItemAmount> stacks;
    std::ranges::transform(cases, std::back_inserter(stacks), [](const Case& c) { return ItemAmount{c.itemId, 1}; });
    open(stacks);
    for (int index = 0; const Case& expected : cases) {
        tap(slot(index++));
        const auto& line = view<BagItemPop>(UINAME::BagItemPop).widget<ui::Text>("valueT");
        EXPECT_EQ(line.isVisible(), expected.color.has_value()) << expected.itemId;
        EXPECT_EQ(line.style().color, expected.color.value_or(kBlack)) << expected.itemId;
        tap("closeBtn");
    }
}

TEST_F(BagScreens, ACanShowsItsWater) {
    open({{kCan, 1}});
    bag().at(0)->useLeft = 30;
    // 30 of 120 is 25 percent. A capacity of 0 must give 0 percent, not a division by zero.
    for (const auto& [capacity, percent] : {std::pair(120, 25), {0, 0}}) {
        bag().at(0)->values[0] = capacity;
        tap(slot(0));
        EXPECT_EQ(textOf("Text_spnum"), "水量 30");
        EXPECT_EQ(showing<ui::LoadingBar>("LoadingBar_spmask").percent(), percent);
        EXPECT_FALSE(isShowing("Panel_yg"));
        tap("closeBtn");
    }
}

TEST_F(BagScreens, AChestTakesThePressedStackUntilItIsFull) {
    fill(std::vector<ItemAmount>(24, {kAxe, 1}), 40);
    bag().exchange(1, stack(kWood, 5));
    Box& box = openChest();
    box.slots.resize(2);
    const Vec2 second = screenCenter(showing("layout_cellBg1"));
    touchDown(second);
    // Using up an axe between press and release shifts the grid, so another stack now lies under
    // the finger. The stack taken is the one that was there at the press.
    bag().consumeItemByUniqueId(0, 1, false);
    step();
    touchUp(second);
    ASSERT_TRUE(box.at(0));
    EXPECT_EQ(box.at(0)->itemId, kWood) << "although the grid has closed up under the finger";

    tap("layout_cellBg0");
    tap("layout_cellBg0");
    EXPECT_THAT(takeToasts(), ElementsAre("您的箱子已经满了!"));
    EXPECT_EQ(textOf("Text_cfNum"), "2/2");

    for (const char* left : {"1/2", "0/2"}) {
        tap(*showing("Panel_scrollother_0").children().front());
        EXPECT_EQ(textOf("Text_cfNum"), left);
    }
    // Of 22 axes 20 go, leaving three stacks with the wood, but the inner height does not fall
    // below 6 × 135.
    bag().consumeItem(kAxe, 20, false);
    step();
    EXPECT_EQ(showing<ui::ScrollView>("ScrollView_bag").innerSize().height, 6 * 135);
}

TEST_F(BagScreens, TheStorageModelFollowsItsAnswers) {
    StorageModel& model = *StorageModel::getInstance();
    const auto amounts = [&] {
        std::vector<int> listed;
        std::ranges::transform(model.getItemList(), std::back_inserter(listed), &Item::amount);
        return listed;
    };
    model.processedGetItemInBox(R"([{"id":4,"itemId":12001,"amount":60}])");
    // 60 and 40 make 100: the stack fills to 99 and one piece begins a new one. Then 1 and 39 make
    // 40, and the refused single piece is not added. Each stack handed in dies with its statement,
    // so nothing may point to it when the answer comes.
    for (const auto& [amount, answer] : {std::pair(40, "OK"), {39, "OK"}, {1, "ERROR"}}) {
        model.saveItemInBox(stack(kWood, amount).get(), amount);
        model.processedSaveItemInBox(answer);
    }
    EXPECT_THAT(amounts(), ElementsAre(99, 40));
    sent();
    model.fetchItemInbox(&model.getItemList().front(), 99);
    EXPECT_THAT(sent(), ElementsAre("0160 4,99,0"));
    model.processedFetchItemInBox("OK");
    EXPECT_THAT(amounts(), ElementsAre(40));
}

TEST_F(BagScreens, CellsShowTheirGoods) {
    Node& shelf = *views().getUILayer();
    shelf.add<ColorLayer>(Color::hex(0xefe0ba), kDesignSize);
    // Sets each cell 200 to the right of the last. The shelf holds the cell, so the reference
    // returned outlives the parameter.
    auto place = [&, x = 0](auto cell) mutable -> auto& {
        cell->setPosition({x += 200, 700});
        shelf.addChild(cell);
        return *cell;
    };

    BagItem& slotCell = place(BagItem::create());
    highQualityList.push_back(kWood);
    middleQualityList.push_back(kWood);
    slotCell.setData(stack(kWood).get(), BackpackBlockType::Occupied);
    EXPECT_TRUE(shows(slotCell, "frame", "bag/quality2.png"));

    RecycleItemNode& poor = place(RecycleItemNode::create());
    const std::unique_ptr<Item> stone = stack(kStone, 12);
    stone->setQuality(0);
    poor.setBagData(stone.get());
    EXPECT_TRUE(shows(poor, "frame", "ui/recycleBin/quality1.png"));

    MutualMarketOnLineItem& listing = place(MutualMarketOnLineItem::create());
    MutualMarketGoods goods{0, kCarrot, 0, 10, 3, "胡萝卜", ""};
    listing.setByData(goods);
    EXPECT_EQ(says(listing, "txt_price"), "0");
    goods.itemAmount = 4;
    listing.setByData(goods);
    EXPECT_EQ(says(listing, "txt_price"), "6");
    MutualMarketOnLineItem& vacant = place(MutualMarketOnLineItem::create());
    vacant.setData(nullptr);
    EXPECT_TRUE(shows(vacant, "frame", "shop/emptyFrame.png"));
    EXPECT_FALSE(vacant.widget("txt_price").isVisible());

    // The paper's suffix is cut from the name. For the recipe an unlimited purchase reads 99; for
    // the plan buyCount, 3, is shown and not the limit of 5, and the level it asks for stands
    // where the price was.
    ShopEntry entry;
    entry.itemId = 48001;
    entry.price.money = 80;
    Item& paper = templateOf(entry.itemId);
    paper.name = "南瓜粥食谱";
    paper.buyLimit = Item::kUnlimited;
    paper.purchaseLevel = 1;
    ShopItem& recipe = place(ShopItem::create());
    recipe.setData(&entry);
    recipe.setBg(true);
    EXPECT_EQ(says(recipe, "nameT") + says(recipe, "amountT") + ' ' + says(recipe, "moneyT"), "南瓜粥99 80");
    EXPECT_TRUE(shows(recipe, "paperImg", "ui/npcshop/cookImg.png"));

    paper.name = "长椅图纸";
    paper.buyLimit = 5;
    paper.buyCount = 3;
    paper.purchaseLevel = 2;
    ShopItem& plan = place(ShopItem::create());
    plan.setData(&entry);
    EXPECT_EQ(says(plan, "nameT") + says(plan, "amountT") + ' ' + says(plan, "moneyT"), "长椅3 2级");
    EXPECT_TRUE(shows(plan, "paperImg", "ui/npcshop/paperImg.png") && shows(plan, "frame", "ui/npcshop/lockFrame.png"));

    fill({{kWood, 3}});
    game().money = 10;
    CostLine& cost = place(make<CostLine>());
    cost.show({{kMoneyItemId, 10}, {kWood, 4}});
    // The texts are children 1 and 3. Money shows its price alone, an item what is held of what is
    // needed, and the wood that falls one short has a different colour from the money that just
    // suffices.
    const auto& price = dynamic_cast<ui::Text&>(*cost.children()[1]);
    const auto& wood = dynamic_cast<ui::Text&>(*cost.children()[3]);
    EXPECT_EQ(price.string() + ' ' + wood.string(), "10 3/4");
    EXPECT_NE(price.style().color, wood.style().color);
    snapshot("cells");
}

}  // namespace
}  // namespace kyv
