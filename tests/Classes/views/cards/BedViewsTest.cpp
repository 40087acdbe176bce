/*
 * Drives the bed recovery screen and the wake-up question with taps, then checks the labels, the
 * picks and the frames sent. The fixture builds a cottage and a wooden bed and plays as card 1. A
 * test adds its tired cards first; showBed then sets the places and hands the bed to the view. The
 * last test feeds sleep records to SleepManager and reads the question made from them.
 */
#include <gmock/gmock.h>

#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "systems/cards/SleepManager.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/BedRecoverView.h"
#include "views/cards/BedWakeUpView.h"
#include "views/cards/SquadCardAvatarNode.h"
#include "world/objects/buildings/Bed.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BedViews : public Holdings {
protected:
    static constexpr int kWoodenBed = 36001;
    static constexpr int kCottage = 22001;
    static constexpr int kAvatar = 1;
    static constexpr int kSleeper = 40;

    // The second arguments are building ids: 71 comes back in the frames sent and in the sleep
    // record below. Casting to a reference throws std::bad_cast if the building is no Bed, so a
    // test cannot go on with the wrong kind.
    BedViews() : house(build(kCottage, 70)), bed(dynamic_cast<Bed&>(build(kWoodenBed, 71))) {
        playAs(kAvatar).setHouse(&house);
        views().hideView(UINAME::BedRecover);
    }

    /// A tired card that lives in the cottage. The sample draws the portraits of a few cards only.
    CharacterCard& addTired(int id) {
        CharacterCard& card = addCard(id);
        card.avatarFrame = "card_avatar_2";
        card.effectiveSpMax = 100;
        card.sp = 40;
        card.setHouse(&house);
        return card;
    }
    // Ids start at 2 because 1 is the avatar: a count of 4 adds cards 2, 3, 4 and 5.
    void addTiredFrom2(int count) {
        for (int id = 2; id < 2 + count; ++id) {
            addTired(id);
        }
    }
    /// The bed with that many places, of which the first holds a sleeping card.
    BedRecoverView& showBed(int places) {
        // A berth of 0 is an empty place. The berths and the sleeper have to be set before
        // getData, which is what passes the bed to the view.
        bed.berthCount = places;
        bed.berths.assign(places, 0);
        CharacterCard& sleeper = addTired(kSleeper);
        sleeper.taskKind = CardTaskKind::Sleeping;
        bed.berths[0] = kSleeper;
        auto* shown = views().showView<BedRecoverView>(UINAME::BedRecover);
        shown->getData(&bed);
        return *shown;
    }
    // Looks the portrait up afresh on each call, because "yes" rebuilds the list and a reference
    // kept from before could dangle. An id that is not listed throws, which fails the test with
    // that id.
    static const SquadCardAvatarNode& portraitOf(BedRecoverView& view, int cardId) {
        for (const Ref<Node>& child : view.widget<ui::ScrollView>("scroll").inner().children()) {
            if (const auto* node = dynamic_cast<const SquadCardAvatarNode*>(child.get());
                node && node->avatarCardId == cardId) {
                return *node;
            }
        }
        throw std::runtime_error(fmt::format("no card {}", cardId));
    }
    static std::vector<int> ids(const std::vector<Ref<SquadCardAvatarNode>>& nodes) {
        std::vector<int> found;
        for (const Ref<SquadCardAvatarNode>& node : nodes) {
            found.push_back(node->avatarCardId);
        }
        return found;
    }
    static bool masked(const SquadCardAvatarNode& node) { return node.findDescendant("mask")->isVisible(); }

    Building& house;
    Bed& bed;
};

TEST_F(BedViews, TheFreePlacesLimitThePicksAndYesPutsThemToBedInTheirOrder) {
    addTiredFrom2(4);
    BedRecoverView& view = showBed(3);
    EXPECT_EQ(textOf("recoverT"), "木床每10秒+10体力");
    EXPECT_EQ(textOf("amountT"), "1/3");
    EXPECT_THAT(ids(view.freeNodes()), ElementsAre(2, 3, 4, 5)) << "neither the avatar nor the sleeper";

    // One of the three places is taken, so two picks fill the bed and the portraits left over are
    // masked. Tapping a picked card again drops it and lifts the masks.
    tap(portraitOf(view, 4));
    tap(portraitOf(view, 2));
    EXPECT_THAT(ids(view.selectedNodes()), ElementsAre(4, 2));
    EXPECT_TRUE(masked(portraitOf(view, 3)));
    EXPECT_TRUE(masked(portraitOf(view, 5)));
    tap(portraitOf(view, 3));
    EXPECT_THAT(ids(view.selectedNodes()), ElementsAre(4, 2)) << "the bed is full";

    tap(portraitOf(view, 4));
    EXPECT_THAT(ids(view.selectedNodes()), ElementsAre(2));
    EXPECT_FALSE(masked(portraitOf(view, 3)));
    EXPECT_FALSE(masked(portraitOf(view, 5)));
    tap(portraitOf(view, 5));
    // Empties the record of frames, so that the next check sees only what "yes" sends.
    sent();

    tap("yes");
    // The last two numbers are the card and its berth: card 2 was picked before card 5 and gets
    // berth 1, the first free one after the sleeper's berth 0.
    EXPECT_THAT(sent(), ElementsAre("0100 5,71,2,1", "0100 5,71,5,2"));
    EXPECT_THAT(view.selectedNodes(), IsEmpty()) << "the list is rebuilt at once";
    EXPECT_EQ(textOf("amountT"), "3/3");
    EXPECT_TRUE(portraitOf(view, 5).findDescendant("sleep")->isVisible());
    EXPECT_TRUE(masked(portraitOf(view, 3)));
    tap("yes");
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(BedViews, TheListGrowsFromTheThirteenthCardAndTheTickShowsInWholeSeconds) {
    addTiredFrom2(11);
    BedRecoverView& view = showBed(2);
    auto& list = view.widget<ui::ScrollView>("scroll");
    const float laidOut = list.size().height;
    EXPECT_EQ(list.innerSize().height, laidOut) << "eleven awake and one asleep";
    addTired(13);
    // Changing the bed or the cards does not redraw the screen by itself here; the second getData
    // brings both changes in.
    bed.recoverInterval = 1500;
    view.getData(&bed);
    // Thirteen cards take three rows of 132 with two gaps of 16, 396 + 32 = 428, but the inner
    // area is never lower than the scroll itself. The interval of 1500 ms is cut down to 1 second.
    EXPECT_EQ(list.innerSize().height, std::max(laidOut, 3 * 132.0f + 2 * 16));
    EXPECT_EQ(textOf("recoverT"), "木床每1秒+10体力");
}

TEST_F(BedViews, TheQuestionSaysTheRestThatIsLeftInWholeMinutes) {
    const std::int64_t now = currentTimeMillis();
    const auto question = [&](std::int64_t started, std::int64_t length) {
        // The doubled braces are fmt's escape for plain ones. The value put in "endTime" is a
        // length in milliseconds counted from startTime, not a moment.
        SleepManager::instance->processGetSleepData(fmt::format(
            R"([{{"id":1,"cardId":7,"mapIndex":5,"buildingId":71,"startTime":{},"endTime":{}}}])", started, length));
        auto* shown = views().showView<BedWakeUpView>(UINAME::BedWakeUp);
        shown->getData(7);
        return shown->widget<Node>("frame").childByTag<ui::RichText>(1)->string();
    };
    // 5,400,000 ms are 90 minutes. A rest of 59,999 ms is cut down to 0 minutes, and one that
    // ended 99 seconds ago stays at 0 instead of going negative.
    EXPECT_EQ(question(now, 5'400'000), "还需要1小时30分休息恢复，是否唤醒？");
    EXPECT_EQ(question(now, 59'999), "还需要0小时0分休息恢复，是否唤醒？");
    EXPECT_EQ(question(now - 100'000, 1'000), "还需要0小时0分休息恢复，是否唤醒？") << "overdue";
    SleepManager::instance->clearData();
    EXPECT_EQ(question(now, 0), "还需要0小时0分休息恢复，是否唤醒？");

    // A card that sleeps no more finds nothing to wake, and the question stays.
    SleepManager::instance->clearData();
    tap("yesBtn");
    EXPECT_TRUE(isOpen(UINAME::BedWakeUp));
    tap("noBtn");
    EXPECT_FALSE(isOpen(UINAME::BedWakeUp));
}

}  // namespace
}  // namespace kyv
