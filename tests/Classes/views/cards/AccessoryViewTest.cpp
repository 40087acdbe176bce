/*
 * Tests the accessory screen with its three uses, putting on and taking off, level-up and
 * class-up, and the small picker that equips a card directly. Tests stock the backpack, open a
 * screen, play server replies and tap cells, then compare messages, records and texts. The screen
 * stays empty until a 0170 reply comes, so openWithList plays one, and that reply also rebuilds
 * the grid after the backpack changed. Backpack slots count from zero in the code but from one in
 * the messages. Reading sent() or takeToasts() empties it.
 */
#include <gmock/gmock.h>

#include "core/screens/popups/CommonPop_Small.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "systems/cards/AccessoriesManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/AccessoryItem.h"
#include "views/cards/AccessoryView.h"
#include "views/cards/SlectAccessoryView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AccessoryScreen : public Holdings {
protected:
    static constexpr int kBeads = 45001;
    static constexpr int kBell = 45002;
    static constexpr int kSpiritStone = 44001;

    static AccessoriesManager& jewels() { return *AccessoriesManager::instance; }

    /// Fills the backpack and gives each accessory a record, as the server's list would.
    void stock(const std::vector<ItemAmount>& stacks, int usable = 20) {
        // The slots are filled first, since the records are made for the accessories found there
        // and tied to them through portalId. Wood and stones get no record. A test that wants an
        // accessory without one calls fill alone.
        fill(stacks, usable);
        for (Item* item : bag().getItemListByTypeId(ItemType::Accessory)) {
            item->portalId = jewels().createNewData(item->itemId);
        }
    }
    // The slot must hold an accessory that stock has given a record, because both lookups are
    // dereferenced unchecked. A worn accessory has left the backpack and can't be reached this
    // way.
    Accessory& recordIn(int slot) { return *jewels().getById(bag().at(slot)->portalId); }

    /// Opens the screen for the card as the card hub does; it waits for the list.
    AccessoryView& open(CharacterCard& card) {
        views().showView(UINAME::Accessory);
        auto& screen = view<AccessoryView>(UINAME::Accessory);
        screen.getData(&card, false);
        // The list is requested only after the card is set. The check looks at the last message
        // alone, as showing the screen may send others, and reading them leaves sent() empty for
        // the test.
        bag().addItemAccessoriesList();
        EXPECT_EQ(sent().back(), "0170 ");
        return screen;
    }
    static AccessoryView& screen() { return view<AccessoryView>(UINAME::Accessory); }
    // The index counts the cells of the grid as it stands, which differs between modes: the
    // level-up grid leaves out the accessory being raised. An index past the end throws.
    static AccessoryItem& cell(int index) { return *screen().cells().at(index); }
    void touchCell(int index) { tap(cell(index).widget("frame")); }
    float innerHeight() { return screen().widget<ui::ScrollView>("scroll").innerSize().height; }
    // A preview that is absent and one that is hidden both give an empty string.
    std::string previewText() {
        const auto* text = screen().childByTag<ui::RichText>(AccessoryView::kPreviewTag);
        return text && text->isVisible() ? text->string() : "";
    }
    AccessoryView& openWithList(CharacterCard& card) {
        open(card);
        // An empty list is enough here, because stock has already made the records; the reply only
        // tells the screen that the list has come.
        receive("0170 []");
        return screen();
    }
    static bool shows(Node& node, std::string_view picture) {
        // Compares the frame objects, not their names, so it holds only if the image uses the very
        // frame that frames::get returns.
        return dynamic_cast<ui::Image&>(node).frame() == frames::get(picture);
    }
    static std::string text(std::string_view name) { return screen().widget<ui::Text>(name).string(); }
    static bool shown(std::string_view name) { return screen().widget<Node>(name).isVisible(); }
    // Returns the first PLabel on the popup's background, or an empty string if there is none. The
    // popup has to be open.
    static std::string question() {
        for (const Ref<Node>& child : view<CommonPop_Small>(UINAME::CommonPopSmall).widget("bg").children()) {
            if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
                return label->getString();
            }
        }
        return "";
    }
    /// Chooses the material cells at those indices, in the level-up mode.
    void choose(std::initializer_list<int> indices) {
        // A touch toggles: touching a cell that is already chosen takes it out again. So
        // choose({0, 1}) with cell 0 chosen moves the choice to cell 1.
        for (const int index : indices) {
            touchCell(index);
        }
    }
};

TEST_F(AccessoryScreen, TheGridListsWornAccessoriesFirstAndSelectsTheFirst) {
    CharacterCard& wearer = addCard(3);
    CharacterCard& card = addCard(4);
    // The wood has to be missing from the grid, and the bell lies behind the beads, so its place
    // at the front later can only come from being worn.
    stock({{kBeads, 1}, {kWood, 4}, {kBell, 1}});
    open(card);
    EXPECT_THAT(screen().entries(), IsEmpty()) << "until the list comes";
    tap("upgrade");
    EXPECT_FALSE(screen().isModeChosen());

    wearer.equipAccessory(bag().at(2));
    // Equipping sends its own message, which is dropped here.
    sent();
    receive("0170 []");
    ASSERT_EQ(screen().entries().size(), 2);
    EXPECT_EQ(screen().entries()[0].wearerId, 3);
    EXPECT_EQ(screen().selectedIndex(), 0);
    EXPECT_TRUE(screen().isWorn());
    EXPECT_EQ(text("nameT"), "铜铃");
    EXPECT_EQ(text("levelT"), "1级/20级");
    EXPECT_TRUE(cell(0).widget<Node>("lock").isVisible());
    EXPECT_FALSE(cell(1).widget<Node>("lock").isVisible());
    EXPECT_TRUE(cell(0).widget("status").isVisible());

    touchCell(1);
    EXPECT_EQ(screen().selectedIndex(), 1);
    EXPECT_FALSE(screen().isWorn());
    EXPECT_EQ(text("nameT"), "木纹手串");
    EXPECT_FALSE(cell(0).widget("status").isVisible());
    EXPECT_TRUE(cell(1).widget("status").isVisible());

    tap(Vec2{30, 30});
    EXPECT_FALSE(isOpen(UINAME::Accessory));
}

TEST_F(AccessoryScreen, TheGridGrowsFromItsSixteenthEntry) {
    CharacterCard& card = addCard(4);
    // A height of 0 stands for the scene's own, which is only known to be below 648. The sixteenth
    // entry is the first to need more room.
    for (const auto& [count, height] : {std::pair{15, 0.0f}, {16, 648.0f}}) {
        stock(std::vector<ItemAmount>(count, {kBeads, 1}), 20);
        openWithList(card);
        EXPECT_EQ(screen().entries().size(), count);
        if (height > 0) {
            EXPECT_EQ(innerHeight(), height) << count;
        } else {
            EXPECT_LT(innerHeight(), 648) << "the scene's height stays";
        }
        // Cells are placed from the top of the inner area, so they shift as it grows: with 16
        // entries this one lies at 648 - 164 = 484.
        EXPECT_EQ(cell(5).position(), (Vec2{69.5f, innerHeight() - 164})) << count;
        // Closes the screen so that the next pass opens it afresh with its own stock.
        views().hideView(UINAME::Accessory, true);
    }
}

TEST_F(AccessoryScreen, PuttingOnAndTakingOffAskFirst) {
    CharacterCard& card = addCard(4);
    stock({{kBeads, 1}, {kBell, 1}});
    openWithList(card);
    tap(cell(0).widget("status"));
    EXPECT_EQ(question(), "是否佩戴木纹手串宝具");
    tap("enter");
    // Card 4 and slot 0, sent as 1. The accessory is on the card at once, without waiting for a
    // reply.
    EXPECT_THAT(sent(), ElementsAre("0166 4,1"));
    ASSERT_TRUE(card.accessory);
    EXPECT_EQ(screen().entries()[0].wearerId, 4) << "the grid is rebuilt with the worn one first";
    EXPECT_TRUE(screen().isWorn());

    touchCell(1);
    tap(cell(1).widget("status"));
    EXPECT_FALSE(isOpen(UINAME::CommonPopSmall)) << "the card wears one already";

    touchCell(0);
    // The only usable slot now holds wood, so the accessory has nowhere to go. The refusal sends
    // nothing, as the exact match on 0167 further down shows.
    fill({{kWood, 1}}, 1);
    tap(cell(0).widget("status"));
    EXPECT_EQ(question(), "是否卸下卡4的木纹手串宝具");
    tap("enter");
    EXPECT_THAT(takeToasts(), ElementsAre("卸载失败！"));
    EXPECT_TRUE(card.accessory);

    // A second usable slot makes room, and the same question now leads to the message.
    bag().setUsableSlots(2);
    tap(cell(0).widget("status"));
    tap("enter");
    EXPECT_THAT(sent(), ElementsAre("0167 4"));
    EXPECT_FALSE(card.accessory);
    // The fill above replaced the bell with wood, so the one entry left is the pair of beads just
    // taken off.
    EXPECT_EQ(screen().entries().size(), 1);
    EXPECT_FALSE(screen().isWorn());
}

TEST_F(AccessoryScreen, AStackThatHasGoneMakesItsActionDoNothing) {
    CharacterCard& card = addCard(4);
    stock({{kBeads, 1}, {kSpiritStone, 5}});
    openWithList(card);
    tap(cell(0).widget("status"));
    // Slot 0 holds wood by the time the question is answered. The confirmation must look at the
    // backpack again and not act on what it saw when it asked.
    stock({{kWood, 1}, {kSpiritStone, 5}});
    tap("enter");
    EXPECT_THAT(sent(), IsEmpty()) << "the backpack was replaced under the question";
    EXPECT_FALSE(card.accessory);

    stock({{kBeads, 1}, {kSpiritStone, 5}});
    receive("0170 []");
    tap("upgrade");
    choose({0});
    // The same for materials: the grid still shows the stones, but neither amount button may raise
    // the count and the feed must not go out.
    fill({{kBeads, 1}});
    tap(cell(0).widget("add"));
    tap(cell(0).widget("status"));
    EXPECT_EQ(cell(0).amount, 1) << "the stones have gone";
    tap("btnImg");
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(AccessoryScreen, AnAccessoryWithoutARecordOrLimitsShowsWhatItHas) {
    CharacterCard& card = addCard(4);
    // fill instead of stock leaves the beads without a record: the name still shows, the level
    // texts hide, and neither mode can be entered.
    fill({{kBeads, 1}});
    openWithList(card);
    EXPECT_EQ(text("nameT"), "木纹手串");
    EXPECT_FALSE(shown("levelT"));
    EXPECT_FALSE(cell(0).widget("levelT").isVisible());
    for (const char* mode : {"upgrade", "unequip"}) {
        tap(mode);
        EXPECT_FALSE(screen().isModeChosen()) << mode;
    }

    stock({{kBeads, 1}});
    // With a record but no limits the level text falls back to a cap of 60, and the log says so.
    // The class-up mode then opens with an empty text and a button that sends nothing.
    recordIn(0).levelLimits.clear();
    expectLog("has no level limit for class 1");
    receive("0170 []");
    EXPECT_EQ(text("levelT"), "1级/60级");
    tap("unequip");
    EXPECT_EQ(text("context"), "");
    tap("btnImg");
    EXPECT_THAT(sent(), IsEmpty());
    views().hideView(UINAME::Accessory, true);

    stock({{kBeads, 1}, {kSpiritStone, 1}});
    // Class 3 would need a third limit and the list has two, so the fallback to 60 applies again.
    // The stone's 100 experience lifts level 1 to 5, far below that cap, so no warning may appear.
    recordIn(0).skillLevel = 3;
    recordIn(0).levelLimits = {20, 40};
    bag().at(1)->values = {100};
    openWithList(card);
    expectLog("has no level limit for class 3");
    tap("upgrade");
    touchCell(0);
    EXPECT_EQ(previewText(), "5级/60级") << "the level text's cap";
    EXPECT_THAT(takeToasts(), IsEmpty());
}

TEST_F(AccessoryScreen, TheLevelUpPreviewsWhereTheMaterialsLead) {
    // A row gives the record's state, the material offered and what the preview shall show. A
    // stoneExp of 0 leaves the material's own value alone. previewLevel may pass the cap even
    // though the text does not, which is why it has a column of its own.
    struct Case {
        int level;
        int exp;
        ItemAmount material;
        int stoneExp;
        std::string preview;
        std::string bar;
        int previewLevel;
        bool beyondCap;
    };
    // First row: 10 + 30 = 40, which passes level 2 and shows 20 of the 30 that level 3 needs.
    // Last row: 600 + 100 = 700 passes the 670 of level 20, the cap, so the text stays at 20 and
    // the bar stays full while previewLevel says 21.
    const std::vector<Case> cases = {
        {2, 10, {kSpiritStone, 1}, 30, "3级/20级", "20/30", 3, false},
        {1, 0, {kBeads, 1}, 0, "5级/20级", "7/59", 5, false},
        {20, 600, {kSpiritStone, 1}, 100, "20级/20级", "670/670", 21, true},
    };
    CharacterCard& card = addCard(4);
    for (const Case& each : cases) {
        // The bell in slot 0 is the one to be raised, and the material always lands in slot 1,
        // where its value is set below.
        stock({{kBell, 1}, each.material});
        recordIn(0).level = each.level;
        recordIn(0).exp = each.exp;
        if (each.stoneExp > 0) {
            bag().at(1)->values = {each.stoneExp};
        }
        openWithList(card);
        tap("upgrade");
        ASSERT_EQ(screen().cells().size(), 1) << "the chosen accessory is no material";
        EXPECT_TRUE(shows(screen().widget("btnImg"), "ui/newCardView/greyBtn.png"));
        touchCell(0);
        EXPECT_EQ(previewText(), each.preview);
        EXPECT_EQ(text("expT"), each.bar);
        EXPECT_EQ(screen().previewLevel(), each.previewLevel);
        EXPECT_EQ(takeToasts(), each.beyondCap ? Texts{"超出等级上限。"} : Texts{}) << each.preview;
        EXPECT_FALSE(shown("levelT"));
        EXPECT_TRUE(shows(screen().widget("btnImg"), "ui/newCardView/greenBtn.png"));

        // The second touch takes the material back, and the preview must leave no trace.
        touchCell(0);
        EXPECT_EQ(previewText(), "") << "nothing chosen shows the accessory as it is";
        EXPECT_TRUE(shown("levelT"));
        EXPECT_FALSE(shown("preLoading"));
        views().hideView(UINAME::Accessory, true);
    }
}

TEST_F(AccessoryScreen, TheAmountButtonsKeepToTheStackAndTheCap) {
    CharacterCard& card = addCard(4);
    stock({{kBell, 1}, {kSpiritStone, 2}, {kSpiritStone, 10}});
    // Level 20 is the cap of class 1 and its bar ends at 670, so only 50 more fit. One stone of
    // the first stack already passes that; a stone of the second, set to 30 below, does not.
    recordIn(0).level = 20;
    recordIn(0).exp = 620;
    bag().at(2)->values = {30};
    openWithList(card);
    tap("upgrade");
    AccessoryItem& small = cell(0);
    choose({0});
    takeToasts();
    EXPECT_EQ(screen().previewLevel(), 21) << "100 more pass the cap";
    tap(small.widget("add"));
    EXPECT_EQ(small.amount, 1) << "beyond the cap add refuses";
    tap(small.widget("reduce"));
    EXPECT_EQ(small.amount, 1);
    // Takes the first stack out and chooses the second. The toasts that this may raise are
    // dropped, so that the one below belongs to the status button.
    choose({0, 1});
    takeToasts();
    AccessoryItem& stones = cell(1);
    // This button adds as many units as the cap still needs: 620 + 30 = 650 leaves 20, so one more
    // unit is taken, reaching 680, though the stack holds ten.
    tap(stones.widget("status"));
    EXPECT_EQ(stones.amount, 2) << "20 short of the cap's bar take one unit of 30";
    EXPECT_THAT(takeToasts(), ElementsAre("超出等级上限。"));
    // The first press goes from 2 to 1 and the second changes nothing, since a chosen material
    // keeps at least one unit.
    tap(stones.widget("reduce"));
    tap(stones.widget("reduce"));
    EXPECT_EQ(stones.amount, 1);

    // Back at level 1 the cap is far away, so the size of the stack becomes the limit: the first
    // add reaches 2 and the second is refused.
    recordIn(0).level = 1;
    recordIn(0).exp = 0;
    choose({1, 0});
    tap(small.widget("add"));
    tap(small.widget("add"));
    EXPECT_EQ(small.amount, 2) << "the stack holds two";
}

TEST_F(AccessoryScreen, OneFeedAtATimeAndARefusalRebuildsTheMaterials) {
    CharacterCard& card = addCard(4);
    stock({{kBeads, 1}, {kSpiritStone, 5}});
    const int id = recordIn(0).id;
    openWithList(card);
    tap("upgrade");
    choose({0});
    tap(cell(0).widget("add"));
    tap("btnImg");
    // The material reads slot:amount, so 2:2 is two stones from slot 1.
    EXPECT_THAT(sent(), ElementsAre(fmt::format("0363 {},2:2", id)));
    // The stones leave the backpack when the feed is sent, before any reply: 5 - 2 = 3.
    EXPECT_EQ(bag().getItemAmountByItemId(kSpiritStone), 3);
    EXPECT_TRUE(screen().isFeeding());
    // While a feed is open neither the button nor a touch on a cell may do anything, or the same
    // materials could be sent twice.
    tap("btnImg");
    touchCell(0);
    EXPECT_THAT(sent(), IsEmpty()) << "the first feed waits for its reply";

    expectLog("rejected 0363");
    // The refusal frees the screen for the next feed and rebuilds the cells with nothing chosen.
    // The two stones do not come back, so the new cell counts 3.
    receive("0363 ERROR");
    EXPECT_FALSE(screen().isFeeding());
    EXPECT_THAT(screen().materialCells(), IsEmpty());
    EXPECT_EQ(cell(0).widget<ui::Text>("allAmountT").string(), "3");
    choose({0});
    tap("btnImg");
    EXPECT_THAT(sent(), ElementsAre(fmt::format("0363 {},2:1", id)));

    // The level follows from the experience in the reply: 100 makes level 5, still under the cap
    // of 20.
    receive(fmt::format(R"(0363 {{"id": {}, "exp": {{"value": 100}}, "build": 8, "skill": {{"level": 1}}}})", id));
    EXPECT_THAT(takeToasts(), ElementsAre("升到了5级"));
    EXPECT_FALSE(screen().isFeeding());
    EXPECT_EQ(text("levelT"), "5级/20级");
    EXPECT_EQ(cell(0).widget<ui::Text>("allAmountT").string(), "2");
}

TEST_F(AccessoryScreen, TheClassUpUsesACopyOfTheSameItemAndClass) {
    CharacterCard& card = addCard(4);
    stock({{kBeads, 1}, {kBell, 1}, {kBeads, 1}, {kBeads, 1}});
    const int id = recordIn(0).id;
    // Slots 0 and 2 hold beads of class 1 and slot 3 beads of class 2. Only a copy of the same
    // class can be spent, so the message has to name slot 2, sent as 3.
    recordIn(3).skillLevel = 2;
    openWithList(card);
    tap("unequip");
    EXPECT_TRUE(screen().cells().empty());
    EXPECT_EQ(text("context"), "1.升阶后等级上限提升20—>40级");
    EXPECT_EQ(text("itemNameT"), "木纹手串×1");
    EXPECT_EQ(text("maxT"), "+20");
    EXPECT_EQ(text("btnName"), "升阶");
    tap("btnImg");
    EXPECT_THAT(sent(), ElementsAre(fmt::format("0169 {},3", id)));
    EXPECT_EQ(slots(), "0:45001x1 1:45002x1 3:45001x1") << "the copy of class 1 goes, not that of class 2";
    // The beads of class 2 are still there, but they don't match an accessory of class 1, so a
    // second press finds nothing to spend.
    tap("btnImg");
    EXPECT_THAT(sent(), IsEmpty()) << "the copy is gone";

    // At class 2 the next cap is 59, a gain of 59 - 40 = 19, and the copy in slot 3 now matches.
    receive(fmt::format(R"(0169 {{"id": {}, "exp": {{"value": 0}}, "skill": {{"level": 2}}}})", id));
    EXPECT_THAT(takeToasts(), ElementsAre("升到了2阶"));
    EXPECT_EQ(text("context"), "1.升阶后等级上限提升40—>59级");
    EXPECT_EQ(text("maxT"), "+19") << "the class-2 copy serves now";
    EXPECT_EQ(text("levelT"), "1级/40级");

    // Raising the last copy to class 3 leaves no match. The screen notices when the reply comes,
    // even a refusal, and hides the material and the gain.
    recordIn(3).skillLevel = 3;
    expectLog("rejected 0169");
    receive("0169 ERROR");
    EXPECT_FALSE(shown("itemNameT"));
    EXPECT_FALSE(shown("maxNode"));
    EXPECT_TRUE(shows(screen().widget("btnImg"), "ui/newCardView/greyBtn.png"));
    tap("btnImg");
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(AccessoryScreen, TheTopClassShowsItsCap) {
    CharacterCard& card = addCard(4);
    stock({{kBeads, 1}, {kBeads, 1}});
    // Both beads have class 3, so a matching copy is at hand; the button stays idle because there
    // is no class above, not for want of material.
    recordIn(0).skillLevel = 3;
    recordIn(1).skillLevel = 3;
    openWithList(card);
    tap("unequip");
    EXPECT_EQ(text("context"), "1.已到达最高等级上限59级");
    EXPECT_FALSE(shown("maxNode"));
    tap("btnImg");
    EXPECT_THAT(sent(), IsEmpty());
}

// A refused class-up or feed, and a reply about an accessory that the player does not own, are a line in the log
// each: the records, the wearer's abilities and the backpack stay as they were, and nothing is announced.
TEST_F(AccessoryScreen, ARefusedOrUnknownUpgradeIsALogLineAndNothingElse) {
    CharacterCard& card = addCard(4);
    stock({{kBeads, 1}, {kBell, 1}, {kSpiritStone, 3}});
    ASSERT_TRUE(card.equipAccessory(bag().at(0)));
    // Drops the message of the equipping, so that the final check covers the replies alone.
    sent();
    // Gathers in one string everything that a reply could change: the worn accessory's record, the
    // card's abilities and the backpack. The accessory must still be worn when it is called.
    const auto state = [&] {
        const Accessory& worn = *jewels().getById(card.accessory->portalId);
        return fmt::format("{}/{} {} +{} card {} {} | {}", worn.level, worn.skillLevel, worn.exp, worn.build,
                           card.build, card.stamina, slots());
    };
    const std::string before = state();
    const std::vector<int>& details = listen(GameCustomEvent::UPDATE_CARD_ACCESSORY_VIEW);
    expectLog("rejected 0169");
    expectLog("rejected 0363");
    // Two plain refusals, then two well-formed replies for the id 99, which no record here has.
    // Both kinds must end in the same rejection.
    for (const std::string frame : {"0169 ERROR", "0363 ERROR", R"(0169 {"id": 99, "skill": {"level": 2}})",
                                    R"(0363 {"id": 99, "exp": {"value": 500}, "build": 30})"}) {
        // The lines are counted afresh for each reply, so one that logged nothing could not hide
        // behind those of an earlier one.
        const std::size_t logged = logLinesAfter("").size();
        receive(frame);
        const std::vector<std::string> lines = logLinesAfter("");
        ASSERT_EQ(lines.size(), logged + 2) << "the frame as it came, and its rejection: " << frame;
        EXPECT_THAT(lines.back(), testing::StartsWith(fmt::format("rejected {} ", frame.substr(0, 4))));
        // Events wait until they are delivered; without this the check on details would pass even
        // if an update had been posted.
        deliverEvents();
        EXPECT_EQ(state(), before) << frame;
        EXPECT_THAT(takeToasts(), IsEmpty()) << frame;
        EXPECT_THAT(details, IsEmpty()) << frame;
    }
    EXPECT_THAT(sent(), IsEmpty());
}

TEST(AccessoryFrames, TheTablesListsOverruleTheQualityAndTheMiddleOneWinsOverTheHighOne) {
    // Both lists are globals that other tests share, so they are swapped out here and put back at
    // the end. EXPECT rather than ASSERT lets a mismatch still reach the restoring lines.
    const std::vector<int> high = std::exchange(highQualityList, {1, 3});
    const std::vector<int> middle = std::exchange(middleQualityList, {2, 3});
    // Item 3 is on both lists and gets the middle frame; item 4 is on neither and keeps the
    // picture passed in.
    for (const auto& [itemId, frame] : {std::pair{1, "bag/quality3.png"},
                                        {2, "bag/quality2.png"},
                                        {3, "bag/quality2.png"},
                                        {4, "ui/newCardView/quality1.png"}}) {
        EXPECT_EQ(qualityFrameOf(itemId, "ui/newCardView/quality1.png"), frame) << itemId;
    }
    highQualityList = high;
    middleQualityList = middle;
}

class AccessoryPicker : public AccessoryScreen {
protected:
    // Takes any card id, even one that the player has no card for; only a pick shows the
    // difference. Calling it while the picker is open hands that one the new id.
    SlectAccessoryView& openPicker(int cardId) {
        views().showView(UINAME::SlectAccessory);
        auto& picker = view<SlectAccessoryView>(UINAME::SlectAccessory);
        picker.getData(cardId);
        return picker;
    }
};

TEST_F(AccessoryPicker, ItsGridGrowsFromTheSeventhEntry) {
    // As in the grid test above, 0 stands for the scene's own height, here below 306. The seventh
    // entry is the first to enlarge the inner area.
    for (const auto& [count, height] : {std::pair{6, 0.0f}, {7, 306.0f}}) {
        stock(std::vector<ItemAmount>(count, {kBeads, 1}));
        SlectAccessoryView& picker = openPicker(4);
        const float inner = picker.widget<ui::ScrollView>("scroll").innerSize().height;
        if (height > 0) {
            EXPECT_EQ(inner, height);
        } else {
            EXPECT_LT(inner, 306);
        }
        EXPECT_EQ(picker.cells().at(4)->position(), (Vec2{215, inner - 108})) << count;
        views().hideView(UINAME::SlectAccessory, true);
    }
    // Without an accessory the picker puts a single label into the scroll area, where cells would
    // be.
    fill({{kWood, 1}});
    SlectAccessoryView& empty = openPicker(4);
    EXPECT_TRUE(empty.cells().empty());
    std::vector<std::string> texts;
    for (const Ref<Node>& child : empty.widget<ui::ScrollView>("scroll").inner().children()) {
        if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
            texts.push_back(label->getString());
        }
    }
    EXPECT_THAT(texts, ElementsAre("暂无宝具！"));
}

TEST_F(AccessoryPicker, APickPutsItOnAndCloses) {
    CharacterCard& card = addCard(4);
    stock({{kBell, 1}, {kBeads, 1}});
    const std::vector<int>& details = listen(GameCustomEvent::UPDATE_CARD_ACCESSORY_VIEW);
    const std::vector<int>& squads = listen(GameCustomEvent::UPDATE_SQUAD_ACCESSORY_VIEW);

    // A pick for an unknown card does nothing: the picker stays open, and the match on sent()
    // further down shows that no message went out.
    openPicker(99);
    tap(view<SlectAccessoryView>(UINAME::SlectAccessory).cells().at(1)->widget("frame"));
    EXPECT_TRUE(isOpen(UINAME::SlectAccessory)) << "no such card";

    openPicker(4);
    tap(view<SlectAccessoryView>(UINAME::SlectAccessory).cells().at(1)->widget("frame"));
    // Cell 1 is the beads in slot 1, sent as 2. As on the big screen, the card wears them at once.
    EXPECT_THAT(sent(), ElementsAre("0166 4,2"));
    EXPECT_FALSE(isOpen(UINAME::SlectAccessory));
    ASSERT_TRUE(card.accessory);
    EXPECT_EQ(card.accessory->itemId, kBeads);

    openPicker(4);
    // The beads have left the backpack, so cell 0 is the bell. The card already wears one, so the
    // pick closes the picker without a message and without a swap.
    tap(view<SlectAccessoryView>(UINAME::SlectAccessory).cells().at(0)->widget("frame"));
    EXPECT_THAT(sent(), IsEmpty()) << "the card wears one";
    EXPECT_FALSE(isOpen(UINAME::SlectAccessory));
    deliverEvents();
    // The events of all three picks are delivered together, so the count covers the whole test:
    // two of each kind.
    EXPECT_EQ(details.size(), 2);
    EXPECT_EQ(squads.size(), 2);
}

}  // namespace
}  // namespace kyv
