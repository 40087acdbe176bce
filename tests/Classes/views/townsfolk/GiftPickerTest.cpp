/*
 * Drives the gift picker of resident 5 by touch and checks what its grid shows, which gifts are
 * refused and what is sent. A test sets the resident's favour and fills the bag first; open() then
 * shows the picker and send() presses its button. The outcome is read from the toasts, the sent
 * frames, the bag and the cells. sent() and takeToasts() empty what they return, so a bare sent()
 * throws away earlier frames before the step under test.
 */
#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/townsfolk/SendNpcGiftView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GiftPicker : public Holdings {
protected:
    // Resident 5 likes iron ore and iron ingots, and not daisies; he is a man.
    static constexpr int kSmith = 5;
    static constexpr int kOre = 12007;
    static constexpr int kIngot = 21002;
    static constexpr int kDaisy = 19003;
    static constexpr int kBread = 14003;
    static constexpr int kHoe = 2001;
    static constexpr int kKnot = 26027;

    // The picture names that the tests compare start with mainUI/, so that sheet is loaded before
    // a picker opens.
    GiftPicker() { frames::loadSheet("plist/mainUI.plist"); }

    // Delivers events after the base has run the frame, so the tests need no call of their own for
    // it.
    void frame(float dt) override {
        Holdings::frame(dt);
        deliverEvents();
    }

    Npc& smith(int favor) {
        Npc& npc = *game().addNewNpc(kSmith);
        npc.favor = favor;
        return npc;
    }
    SendNpcGiftView& open() {
        auto& picker = *views().showView<SendNpcGiftView>(UINAME::SendNpcGift);
        picker.initData(kSmith);
        waitForTouches();
        picker_ = &picker;
        return picker;
    }
    ui::ScrollView& grid() { return picker_->widget<ui::ScrollView>("scroll"); }
    std::vector<GiftItemNode*> cells() {
        std::vector<GiftItemNode*> found;
        for (const Ref<Node>& child : grid().children()) {
            // Other children of the scroll view are passed over, so an index into the result is a
            // place in the grid. The pointers do not own the cells: sending the last of a stack
            // removes one, so the tests call cells() again after a gift.
            if (auto* cell = dynamic_cast<GiftItemNode*>(child.get())) {
                found.push_back(cell);
            }
        }
        return found;
    }
    /// What each cell's heart shows: "" for none.
    std::vector<std::string> hearts() {
        std::vector<std::string> shown;
        for (GiftItemNode* cell : cells()) {
            const auto& heart = cell->widget<ui::Image>("heartImg");
            // A hidden heart counts as none, whatever picture it still holds.
            shown.push_back(heart.isVisible() ? heart.frame()->name : "");
        }
        return shown;
    }
    /// The reaction talk that an accepted gift opens is closed again.
    void send() {
        tap(picker_->widget("btn"));
        runFor(0.2f);
        // Called after a refusal too, when no talk has opened. With the talk gone, the next tap on
        // the button meets the picker again.
        views().hideView(UINAME::NewTalkToNpc);
    }

    // Set by open(), which must run before grid(), cells(), hearts() or send(). Being weak, it
    // does not keep a closed picker alive.
    Weak<SendNpcGiftView> picker_;
};

TEST_F(GiftPicker, TheGridListsWhatCanBeGivenWithTheNpcsHeartsAndGrowsPastTwoRows) {
    smith(0);
    fill({{kOre, 3}, {kHoe, 1}, {kDaisy, 2}, {kBread, 1}});
    Npc::npcTemplateMap.at(kSmith).dislikeItemList.push_back(kIngot);
    // The filled stacks take slots 0 to 3, so the ingot in slot 4 becomes the last cell.
    bag().exchange(4, stack(kIngot, 1));
    const SendNpcGiftView& picker = open();
    ASSERT_EQ(cells().size(), 4U) << "the hoe is no gift";
    EXPECT_THAT(hearts(), ElementsAre("mainUI/heart.png", "mainUI/spiltHeart.png", "", "mainUI/spiltHeart.png"))
        << "liked and disliked at once is disliked";
    EXPECT_EQ(grid().innerSize().height, 350) << "two rows keep the scene's height";
    EXPECT_EQ(cells()[1]->position(), Vec2(69 + 158, 350));
    EXPECT_EQ(cells()[0]->widget<ui::Image>("frame").frame()->name, "mainUI/selectFrame.png");
    EXPECT_EQ(cells()[1]->widget<ui::Image>("frame").frame()->name, "mainUI/itemFrame.png");
    EXPECT_EQ(cells()[0]->widget<ui::Text>("amountT").string(), "3");
    EXPECT_EQ(picker.selectedGift()->itemId, kOre);

    tap(*cells()[2]);
    EXPECT_EQ(picker.selectedGift()->itemId, kBread);
    EXPECT_EQ(cells()[0]->widget<ui::Image>("frame").frame()->name, "mainUI/itemFrame.png");
    EXPECT_EQ(cells()[2]->widget<ui::Image>("frame").frame()->name, "mainUI/selectFrame.png");

    fill(std::vector<ItemAmount>(15, ItemAmount{kBread, 1}), 20);
    open();
    // Rows are 150 high with 35 between: three take 520, while two would take 335 and stay under
    // the scene's 350. Cell 14 stands first in the third row, so a row holds seven, and its y is
    // 520 - 370 = 150.
    EXPECT_EQ(grid().innerSize().height, 3 * 150 + 2 * 35);
    EXPECT_EQ(cells()[14]->position(), Vec2(69, 520 - 2 * 185));
}

TEST_F(GiftPicker, TheSendButtonChecksTheDayAndTheFavourBeforeTheNpcTakesTheGift) {
    struct Case {
        int favor;
        int gender;
        int itemId;
        const char* refusal;  ///< Null when the gift goes.
    };
    // Below 500 even a disliked daisy goes. At 500 plain bread is refused but liked ore is taken.
    // At exactly 800 the refusal depends on the gender, and gender 2 has none; 801 gets the
    // refusal of 500 again.
    const Case cases[] = {
        {0, 1, kBread, nullptr},
        {499, 1, kDaisy, nullptr},
        {500, 1, kBread, "送这个不太匹配你对对方的满满心意吧。"},
        {500, 1, kOre, nullptr},
        {801, 1, kBread, "送这个不太匹配你对对方的满满心意吧。"},
        {800, 1, kBread, "兄弟之间偶尔也需要一点矫情，给他准备个更大的惊喜怎么样。"},
        {800, 0, kOre, "去准备一个让她发自内心感到幸福的礼物吧。"},
        {800, 1, kKnot, nullptr},
        {800, 2, kBread, nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.favor << " " << each.gender << " " << each.itemId);
        Npc& npc = smith(each.favor);
        npc.giftCount = 0;
        Npc::npcTemplateMap.at(kSmith).gender = each.gender;
        // Two of the item, so that an accepted gift still leaves one in slot 0 to count.
        fill({{each.itemId, 2}});
        open();
        sent();
        send();
        const Texts toasts = takeToasts();
        if (each.refusal) {
            EXPECT_THAT(toasts, ElementsAre(each.refusal));
            EXPECT_THAT(sent(), IsEmpty());
            EXPECT_EQ(bag().at(0)->amount, 2);
        } else {
            EXPECT_THAT(toasts, IsEmpty());
            EXPECT_THAT(sent(), ElementsAre("0013 1,5"));
            EXPECT_EQ(bag().at(0)->amount, 1);
        }
        views().hideView(UINAME::SendNpcGift);
    }
}

TEST_F(GiftPicker, TenGiftsADayAreEnoughUntilTheDayIsOver) {
    Npc& npc = smith(0);
    // Twenty cover the ten gifts, the refused one and the next day's, so the stack never runs out.
    fill({{kBread, 20}});
    open();
    for (int gift = 0; gift < 10; ++gift) {
        send();
    }
    EXPECT_EQ(npc.giftCount, 10);
    EXPECT_THAT(takeToasts(), IsEmpty());
    sent();
    send();
    EXPECT_THAT(takeToasts(), ElementsAre("一直送礼显得太谄媚了，明天再来吧。"));
    EXPECT_THAT(sent(), IsEmpty());

    // The count starts again once the day has passed: the next gift leaves it at 1, not 11.
    wait(std::chrono::milliseconds(Npc::kDayMillis));
    send();
    EXPECT_THAT(takeToasts(), IsEmpty());
    EXPECT_THAT(sent(), ElementsAre("0013 1,5"));
    EXPECT_EQ(npc.giftCount, 1);
}

TEST_F(GiftPicker, TheLastOfAStackClosesTheGridUpAndAnEmptyGridSendsNothing) {
    smith(0);
    fill({{kDaisy, 1}, {kBread, 2}});
    const SendNpcGiftView& picker = open();
    // The single daisy goes, so the bread moves from the second place to the first and is selected
    // without a tap.
    send();
    ASSERT_EQ(cells().size(), 1U);
    EXPECT_EQ(picker.selectedGift()->itemId, kBread);
    EXPECT_EQ(cells()[0]->widget<ui::Image>("frame").frame()->name, "mainUI/selectFrame.png");
    send();
    EXPECT_EQ(cells()[0]->widget<ui::Text>("amountT").string(), "1") << "one of two only lowers the amount";
    EXPECT_EQ(picker.selectedGiftCell(), cells()[0]);
    send();
    EXPECT_THAT(cells(), IsEmpty());
    EXPECT_EQ(picker.selectedGift(), nullptr);
    sent();
    send();
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_TRUE(views().isViewShow(UINAME::SendNpcGift));
    tap(Vec2{30, 30});
    EXPECT_FALSE(views().isViewShow(UINAME::SendNpcGift));
}

}  // namespace
}  // namespace kyv
