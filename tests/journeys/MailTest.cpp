#include "core/MainGame.h"
#include "engine/scene/Input.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/World.h"
#include "systems/missions/MissionSystem.h"
#include "systems/social/MailModel.h"
#include "tests/journeys/Errands.h"
#include "tests/support/game/Journey.h"
#include "tests/support/server/ServerTest.h"
#include "views/common/RewardNode.h"
#include "views/mail/DailyMissionView.h"
#include "views/mail/MailBoxView.h"
#include "views/mail/NewMailView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr int kCopperPickaxe = 1002;
constexpr int kCarrotSeed = 8006;
constexpr int kPotatoSeed = 8003;
constexpr int kWheatSeed = 8001;
constexpr int kAxe = 3001;
constexpr int kWoodItem = 12001;
constexpr int kPaving = 25001;
constexpr MapCell kPine{47, 7};
constexpr int kMailboxItem = 22079;

/// The mailbox's tabs as they read: a caption, and "3" for a badge or "!" for the warning mark.
std::vector<std::pair<std::string, std::string>> tabs(Journey& journey) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const Ref<Node>& child : journey.showing("item").children()) {
        if (auto* tab = dynamic_cast<IconNode*>(child.get())) {
            const bool badge = tab->widget<Node>("number").isVisible();
            const bool warning = tab->widget<Node>("warning").isVisible();
            found.emplace_back(tab->widget<ui::Text>("iconname").string(),
                               badge     ? tab->widget<ui::Text>("amount").string()
                               : warning ? "!"
                                         : "");
        }
    }
    return found;
}

void openTab(Journey& journey, std::string_view caption, UINAME screen) {
    errands::openMailbox(journey);
    journey.tap(caption);
    journey.settle();
    ASSERT_TRUE(Journey::isOpen(screen));
    ASSERT_FALSE(Journey::isOpen(UINAME::MailBox));
    journey.waitForTouches();
}

void closeScreen(Journey& journey) {
    journey.tap(Vec2{12, 12});
    journey.settle();
}

/// The picture of each row of the mail list, by mail id.
std::string rowPicture(Journey& journey, int index) {
    int row = 0;
    for (const Ref<Node>& child : journey.showing("mailscroll").children()) {
        if (auto* mail = dynamic_cast<MailNode*>(child.get()); mail && row++ == index) {
            return mail->widget<ui::Image>("frame").frame()->name;
        }
    }
    return "";
}

/// Lifts three fingers at once: on the receive button, on the mail `next`, and on receive-all, which asks for the
/// first mail whose receipt is not asked yet. Two receipts wait for their replies together.
void receiveOneAndAll(Journey& journey, int next) {
    const Vec2 receive = Journey::screenCenter(journey.showing("receiveBtn"));
    const Vec2 row = Journey::screenCenter(journey.showing(fmt::format("mail{}", next)));
    const Vec2 all = Journey::screenCenter(journey.showing("receiveAllBtn"));
    input::queueTouch(0, TouchPhase::Began, receive);
    input::queueTouch(1, TouchPhase::Began, row);
    input::queueTouch(2, TouchPhase::Began, all);
    journey.step();
    input::queueTouch(0, TouchPhase::Ended, receive);
    input::queueTouch(1, TouchPhase::Ended, row);
    input::queueTouch(2, TouchPhase::Ended, all);
    journey.step();
    EXPECT_TRUE(MailModel::getInstance()->isReceiptAsked(next - 1)) << "both receipts wait for their replies";
    EXPECT_TRUE(MailModel::getInstance()->isReceiptAsked(next));
    journey.settle();
}

/// The badge of the first commission's card, or "" while it has none.
std::string badgeOfFirstCard(Journey& journey) {
    for (const Ref<Node>& child : journey.showing("scroll").children()) {
        if (auto* card = dynamic_cast<DailyNpcNode*>(child.get())) {
            const auto& badge = card->widget<ui::Image>("complete");
            return badge.isVisible() ? badge.frame()->name : "";
        }
    }
    return "";
}

struct Purse {
    int copper;
    int carrotSeeds;
    int potatoSeeds;
    int wheatSeeds;
    int wood;
    int paving;

    bool operator==(const Purse&) const = default;
};
Purse purse() {
    return {Journey::game().money,           Journey::inBackpack(kCarrotSeed), Journey::inBackpack(kPotatoSeed),
            Journey::inBackpack(kWheatSeed), Journey::inBackpack(kWoodItem),   Journey::inBackpack(kPaving)};
}

TEST_F(Journey, Mail) {
    if (startName() == "again") {
        enterFarm();
        errands::openMailbox(*this);
        EXPECT_EQ(tabs(*this).at(3), (std::pair<std::string, std::string>{"系统消息", ""}));
        closeScreen(*this);
        openTab(*this, "系统消息", UINAME::NewMail);
        EXPECT_FALSE(isShowing("mailNode")) << "every mail is deleted";
        return;
    }
    enterFarm();
    errands::playTheFirstMissions(*this);
    errands::unlockTheMailbox(*this);

    // The farm's storehouse is an order board, so its tab comes second; the three neighbours' welcomes wait unread.
    errands::openMailbox(*this);
    using Tab = std::pair<std::string, std::string>;
    EXPECT_THAT(tabs(*this), ElementsAre(Tab{"安居任务", ""}, Tab{"货栈任务", ""}, Tab{"新品上新", "!"},
                                         Tab{"系统消息", "3"}, Tab{"zev消息", ""}, Tab{"zev回收", ""}));
    snapshot("mailbox");
    tap("系统消息");
    settle();
    ASSERT_TRUE(isOpen(UINAME::NewMail));
    waitForTouches();
    EXPECT_EQ(textOf("title"), "邻居的问候");
    EXPECT_EQ(textOf("sender"), "林小溪");
    EXPECT_EQ(textOf("time"), "有效期：30天");
    EXPECT_EQ(textOf("btnName"), "领取");
    snapshot("letter");
    closeScreen(*this);
    errands::openMailbox(*this);
    EXPECT_EQ(tabs(*this).at(3).second, "2") << "the opened letter is read";
    closeScreen(*this);

    // With a full backpack the first letter keeps its reward.
    server().act(kAccount, [](server::Request& request) { server::fillBackpack(request, kCopperPickaxe); });
    logInAgain();
    openTab(*this, "系统消息", UINAME::NewMail);
    takeToasts();
    tap("receiveBtn");
    settle();
    EXPECT_THAT(takeToasts(), Contains("铜钱已到上限或包袱空间不足。"));
    EXPECT_EQ(textOf("btnName"), "领取");
    closeScreen(*this);
    server().act(kAccount, [](server::Request& request) {
        server::Backpack& backpack = request.edit<server::Backpack>();
        while (backpack.take(kCopperPickaxe, 1)) {
        }
    });
    logInAgain();

    // Receive the first letter, and before it is answered choose the second and receive all: each reply marks its
    // own letter, and the chain passes over the one already asked for, to the third.
    openTab(*this, "系统消息", UINAME::NewMail);
    const int copper = game().money;
    receiveOneAndAll(*this, 2);
    EXPECT_EQ(game().money, copper + 300);
    EXPECT_EQ(purse(), (Purse{copper + 300, 5, 5, 5, 10, 5}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rowPicture(*this, row), "ui/mailBox/haveRead.png") << row;
    }
    EXPECT_EQ(textOf("btnName"), "已领取");
    EXPECT_FALSE(isShowing("rewardT")) << "a received letter shows no reward";
    snapshot("received");
    tap("mail3");
    EXPECT_EQ(textOf("btnName"), "已领取");

    // Delete the first letter, and then the read ones.
    tap("mail1");
    tap("deleteBtn");
    settle();
    EXPECT_FALSE(isShowing("mail1"));
    EXPECT_TRUE(isShowing("mail2"));
    tap("delet");
    settle();
    EXPECT_FALSE(isShowing("mail2"));
    EXPECT_FALSE(isShowing("mailNode"));
    EXPECT_FALSE(isShowing("receiveAllBtn"));
    snapshot("empty");
    EXPECT_TRUE(startAgain("again"));
}

TEST_F(Journey, Commissions) {
    const auto commissionsCard = [this](int missionId) -> Node& {
        return showing(fmt::format("commission{}", missionId));
    };
    if (startName() == "again") {
        enterFarm();
        openTab(*this, "安居任务", UINAME::DailyMission);
        EXPECT_EQ(badgeOfFirstCard(*this), "ui/mailBox/complete.png");
        tap(commissionsCard(3001));
        ASSERT_TRUE(isOpen(UINAME::SingleDailyMission));
        EXPECT_EQ(textOf("btnT"), "已完成");
        return;
    }
    enterFarm();
    errands::playTheFirstMissions(*this);
    errands::unlockTheMailbox(*this);
    openTab(*this, "安居任务", UINAME::DailyMission);
    EXPECT_EQ(badgeOfFirstCard(*this), "");
    snapshot("commissions");
    tap(commissionsCard(3001));
    ASSERT_TRUE(isOpen(UINAME::SingleDailyMission));
    waitForTouches();
    EXPECT_EQ(textOf("btnT"), "接受");
    snapshot("letter");
    takeToasts();
    tap("btn");
    settle();
    EXPECT_THAT(takeToasts(), Contains("已接受[捡些柴火]"));
    EXPECT_FALSE(isOpen(UINAME::SingleDailyMission));
    EXPECT_FALSE(isOpen(UINAME::DailyMission));

    // The card shows the commission under way, and its letter that it is agreed.
    openTab(*this, "安居任务", UINAME::DailyMission);
    EXPECT_EQ(badgeOfFirstCard(*this), "ui/mailBox/going.png");
    tap(commissionsCard(3001));
    EXPECT_EQ(textOf("btnT"), "已同意");
    snapshot("agreed");
    closeScreen(*this);
    closeScreen(*this);

    // Three pieces of wood from the pine by the gate finish it.
    for (int blows = 0; blows < 12 && !MissionSystem::instance->isMissionFinish(3001); ++blows) {
        selectTool(kAxe).useOn(kPine);
        runFor(2);
    }
    settle();
    ASSERT_TRUE(MissionSystem::instance->isMissionFinish(3001));
    openTab(*this, "安居任务", UINAME::DailyMission);
    EXPECT_EQ(badgeOfFirstCard(*this), "ui/mailBox/complete.png");
    tap(commissionsCard(3001));
    EXPECT_EQ(textOf("btnT"), "已完成");
    snapshot("finished");
    EXPECT_TRUE(startAgain("again"));
}

// A receipt whose connection goes before its reply is answered by nobody: the game comes back, and the next receipt's
// reply marks the mail it asked for, while the first one's reward still waits.
TEST_F(Journey, AReceiptLostWithItsConnectionTakesNoLaterReply) {
    server().act(kAccount, [](server::Request& request) {
        for (auto& [id, building] : server::editMap(request, kHomeFarmMapId).buildings) {
            building.opened = building.opened || building.itemId == kMailboxItem;
        }
    });
    enterFarm();
    openTab(*this, "系统消息", UINAME::NewMail);
    tap("mail1");
    server().observeRequests([dropped = false](std::string_view frame) mutable {
        return frame.starts_with("0156") && !std::exchange(dropped, true);
    });
    tap("receiveBtn");
    waitForState(BootState::PrepareConnect);
    waitUntilLoaded();
    EXPECT_FALSE(MailModel::getInstance()->isReceiptAsked(1));

    openTab(*this, "系统消息", UINAME::NewMail);
    tap("mail2");
    tap("receiveBtn");
    settle();
    const MailModel& mails = *MailModel::getInstance();
    ASSERT_TRUE(mails.getMail(1) && mails.getMail(2));
    EXPECT_FALSE(mails.getMail(2)->canReceive);
    EXPECT_TRUE(mails.getMail(1)->canReceive);
}

/// The mailbox's screens as the wider phones show them too, with the farm's mailbox opened beforehand.
class MailInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(MailInAWindow, ShowsEveryPage) {
    Stage::get().setFrameSize(GetParam());
    server().act(kAccount, [](server::Request& request) {
        for (auto& [id, building] : server::editMap(request, kHomeFarmMapId).buildings) {
            building.opened = building.opened || building.itemId == kMailboxItem;
        }
    });
    enterFarm();
    errands::openMailbox(*this);
    snapshot("mailbox");
    tap("系统消息");
    settle();
    waitForTouches();
    tap("mail3");
    tap("receiveBtn");
    settle();
    snapshot("system mail");
    closeScreen(*this);
    openTab(*this, "新品上新", UINAME::NewArrival);
    snapshot("new arrivals");
    closeScreen(*this);
    openTab(*this, "安居任务", UINAME::DailyMission);
    snapshot("commissions");
    tap("commission3002");
    waitForTouches();
    tap("currency1");
    // Copper's tip keeps off the asked-for items and both headings.
    const Rect tip = showing("collectionNode").children().at(0)->worldBox();
    for (const char* part : {"asked", "requireBg", "reward"}) {
        EXPECT_FALSE(tip.intersects(showing(part).worldBox())) << "copper's tip and " << part;
    }
    snapshot("commission letter");
}

INSTANTIATE_TEST_SUITE_P(Aspects, MailInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
