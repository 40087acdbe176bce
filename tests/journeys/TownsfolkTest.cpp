#include "actors/npc/Npc.h"
#include "actors/npc/ScriptSystem.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/animation/Skeleton.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "server/rules/Profile.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/world/World.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/missions/MissionSystem.h"
#include "tests/journeys/Talking.h"
#include "tests/support/game/Journey.h"
#include "views/townsfolk/NewTalkToNpcView.h"

namespace kyv {
namespace {

using namespace talking;

constexpr int kCarrotsForTian = 2101;
constexpr int kCarrot = 10005;
/// What the seed seller says once her carrots have come.
constexpr int kTianAfterTheCarrots = 105;
constexpr std::string_view kOfferMark = "common/gantan_renwu.png";
constexpr std::string_view kHandInMark = "common/wenhao_renwu.png";

std::string markOf(const Npc& npc) { return npc.taskTip && npc.taskTip->frame() ? npc.taskTip->frame()->name : ""; }

/// Opens the navigation list and chooses the resident of that row: the avatar sets off towards it.
void findTheWay(Journey& journey, int row) {
    journey.tap("findWayBtn");
    ASSERT_TRUE(journey.waitUntil([] { return Journey::isOpen(UINAME::FindWay); }));
    journey.waitForTouches();
    journey.tap(*journey.showing("Panel_scrollother").children().at(row));
    journey.tap(Vec2{40, 40});
    ASSERT_FALSE(Journey::isOpen(UINAME::FindWay));
}

TEST_F(Journey, Townsfolk) {
    startInTheMeadow(*this);
    Npc& seller = tian();
    EXPECT_EQ(markOf(seller), kOfferMark);

    findTheWay(*this, 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            return Player::instance->pos.distanceTo(seller.mapPos) < 2.5f * kTileSize && !Player::instance->isMoving();
        },
        1200))
        << "the avatar walks up to the seed seller";

    talkTo(*this, seller);
    EXPECT_TRUE(seller.halted) << "a resident stands still while it talks";
    snapshot("1-menu");
    choose(*this, "聊天");
    choose(*this, "进入任务");
    snapshot("2-missions");
    choose(*this, "田婶的胡萝卜");
    tap(Vec2{960, 1000});
    runFor(0.5f);
    snapshot("3-offer");
    choose(*this, "好，交给我吧");
    talkThrough(*this);
    MissionSystem& missions = *MissionSystem::instance;
    EXPECT_TRUE(missions.isInOngoingList(kCarrotsForTian));
    EXPECT_TRUE(testing::Value(missions.getMissionTrackingList(), testing::Contains(kCarrotsForTian)))
        << "the HUD tracks it";
    EXPECT_EQ(markOf(seller), kHandInMark);

    const int favour = seller.favor;
    const int talks = logCount("SEND TALK 1");
    takeToasts();
    chatWith(*this, seller);
    chatWith(*this, seller);
    EXPECT_EQ(logCount("SEND TALK 1") - talks, 2);
    EXPECT_EQ(seller.favor, favour + 1) << "once in a UTC day";
    EXPECT_EQ(std::ranges::count(takeToasts(), "好感度+1"), 1);

    grant(kCarrot, 2);
    const int carrots = inBackpack(kCarrot);
    talkTo(*this, seller);
    choose(*this, "聊天");
    choose(*this, "进入任务");
    choose(*this, "[进行中]田婶的胡萝卜");
    snapshot("4-hand-in");
    talkThrough(*this);
    EXPECT_GE(logCount("SEND SUBMIT_ITEM 10005,2,1,1,2101"), 1);
    EXPECT_EQ(inBackpack(kCarrot), carrots - 2);
    ASSERT_TRUE(waitUntil([&] { return missions.isMissionFinish(kCarrotsForTian); }));
    EXPECT_FALSE(seller.halted);
    EXPECT_EQ(ScriptSystem::instance->talkProgressMap[kTian], kTianAfterTheCarrots) << "she talks of the carrots now";

    logInAgain();
    EXPECT_EQ(tian().favor, favour + 1);
    EXPECT_EQ(ScriptSystem::instance->talkProgressMap[kTian], kTianAfterTheCarrots);
    EXPECT_TRUE(missions.isMissionFinish(kCarrotsForTian));
    EXPECT_EQ(markOf(tian()), "");
}

/// The village head's small talk had no favour in it; each resident's has, once a UTC day.
TEST_F(Journey, SmallTalkRaisesAnyResidentsFavourOnceADay) {
    constexpr int kVillageHead = 6;
    startInTheMeadow(*this);
    Npc* head = game().getNpcById(kVillageHead);
    ASSERT_NE(head, nullptr);
    const int favour = head->favor;
    talkTo(*this, *head);
    choose(*this, "聊天");
    choose(*this, "闲聊几句");
    // In the lower middle, where a line's choices would stand, a tap moves the talk on as anywhere else.
    tap(Vec2{960, 260});
    runFor(0.4f);
    EXPECT_FALSE(isOpen(UINAME::NewTalkToNpc)) << "his one line is over";
    talkThrough(*this);
    chatWith(*this, *head);
    EXPECT_EQ(head->favor, favour + 1);
    EXPECT_EQ(logCount("SEND TALK 6"), 2);

    skipTime(std::chrono::hours(24));
    chatWith(*this, *head);
    EXPECT_EQ(head->favor, favour + 2) << "a day later";

    logInAgain();
    ASSERT_NE(game().getNpcById(kVillageHead), nullptr);
    EXPECT_EQ(game().getNpcById(kVillageHead)->favor, favour + 2) << "the server kept both";
}

/// A resident that walks off stops for an avatar that comes near: a click on it walks up to it, and the gift and
/// the talk wait for the player.
TEST_F(Journey, AWanderingResidentWaitsToBeTalkedTo) {
    using State = AutoMover::MoverState;
    startInTheMeadow(*this);
    Npc& seller = tian();
    seller.idleCountdown = 1;
    ASSERT_TRUE(waitUntil([&] { return seller.moverState == State::Walk; }, 600)) << "she sets off";

    const MapCell at = reach::cellAt(seller.mapPos);
    tapCell(at.col, at.row);
    const Player& player = *Player::instance;
    ASSERT_TRUE(waitUntil([&] { return isShowing("Panel_zhuaqu") && !player.isMoving(); }, 900))
        << "the avatar walks up to her, and her gift shows";
    EXPECT_EQ(seller.moverState, State::Idle);
    EXPECT_EQ(seller.facing, getDirectionFromVecDiff(player.pos, seller.mapPos)) << "she turns to the avatar";
    const Vec2 stood = seller.mapPos;
    runFor(5);
    EXPECT_EQ(seller.mapPos, stood) << "she waits";
    EXPECT_TRUE(isShowing("Panel_zhuaqu")) << "and the gift with her";
    snapshot("caught");

    tap("btn_caiji");
    ASSERT_TRUE(waitUntil([] { return Journey::isOpen(UINAME::NewTalkToNpc); }));
    EXPECT_EQ(view<NewTalkToNpcView>(UINAME::NewTalkToNpc).talkNpc(), kTian);
    EXPECT_TRUE(seller.halted);
    waitForTouches();
    runFor(0.6f);
    choose(*this, "没事儿");
    settle();
    EXPECT_FALSE(seller.halted);

    walkTo({.col = 17, .row = 31});
    seller.idleCountdown = 1;
    EXPECT_TRUE(waitUntil([&] { return seller.moverState != State::Idle; }, 600)) << "she wanders once left alone";
}

/// A resident waits only so long for an avatar that stays beside it, so that one in a lane never holds it up for good.
TEST_F(Journey, AResidentGoesItsWayWhenTheAvatarLingers) {
    using State = AutoMover::MoverState;
    startInTheMeadow(*this);
    Npc& seller = tian();
    seller.idleCountdown = 1;
    ASSERT_TRUE(waitUntil([&] { return seller.moverState == State::Walk; }, 600)) << "she sets off";
    const MapCell at = reach::cellAt(seller.mapPos);
    tapCell(at.col, at.row);
    const Player& player = *Player::instance;
    ASSERT_TRUE(waitUntil([&] { return seller.moverState == State::Idle && !player.isMoving(); }, 900));
    const Vec2 stood = seller.mapPos;
    runFor(Npc::kLongestWait - 1);
    EXPECT_EQ(seller.mapPos, stood) << "she waits";
    seller.idleCountdown = 1;
    EXPECT_TRUE(waitUntil([&] { return seller.mapPos != stood; }, 900)) << "and then goes her way";
}

/// The sheets of the portraits that the talk screen shows.
std::vector<std::string> portraitsShown() {
    std::vector<std::string> shown;
    for (const Ref<Node>& child :
         Journey::view<NewTalkToNpcView>(UINAME::NewTalkToNpc).widget<Node>("spine").children()) {
        if (const auto* portrait = dynamic_cast<const Skeleton*>(child.get()); portrait && portrait->isVisible()) {
            shown.insert(shown.end(), portrait->sheets().begin(), portrait->sheets().end());
        }
    }
    return shown;
}

/// The player asks what to choose in its own name, and stands on the left as the card that it walks as.
TEST_F(Journey, ThePlayerTalksAsItselfAndItsCard) {
    constexpr int kStone = 3;
    startInTheMeadow(*this);
    server().act(kAccount, [](server::Request& request) {
        request.edit<server::Profile>().name = "禾苗";
        server::gainCard(request, kStone);
        request.edit<server::Roster>().squads.at(0) = {kStone, 1, 2};
        request.edit<server::Roster>().currentCardId = kStone;
    });
    logInAgain();
    ASSERT_EQ(CharacterSystem::instance->getCurrentCard()->id, kStone);

    talkTo(*this, tian());
    const auto& talk = view<NewTalkToNpcView>(UINAME::NewTalkToNpc);
    ASSERT_FALSE(talk.talkList().empty());
    EXPECT_EQ(talk.talkList().front().frame->widget<ui::Text>("name").string(), "禾苗");
    EXPECT_TRUE(testing::Value(portraitsShown(), testing::Contains(testing::HasSubstr("spine_card_3"))))
        << testing::PrintToString(portraitsShown());
    snapshot("as-card-3");
}

/// The talk screen as the wider phones show it.
class TalkInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(TalkInAWindow, ShowsBothSidesANarrationAndChoices) {
    Stage::get().setFrameSize(GetParam());
    startInTheMeadow(*this);
    Npc* smith = game().getNpcById(2);
    ASSERT_NE(smith, nullptr);
    talkTo(*this, *smith);
    snapshot("menu");
    choose(*this, "聊天");
    choose(*this, "闲聊几句");
    snapshot("named-narration");
    tap(Vec2{960, 1000});
    runFor(1);
    snapshot("choices");
    choose(*this, "您说");
    runFor(1);
    tap(Vec2{960, 1000});
    runFor(1);
    snapshot("two-bubbles");
    // The earlier line, moved aside and down, keeps clear of the newer one.
    const auto& bubbles = view<NewTalkToNpcView>(UINAME::NewTalkToNpc).talkList();
    ASSERT_EQ(bubbles.size(), 2u);
    const Rect older = bubbles.front().frame->widget("frameD").worldBox();
    const Rect newer = bubbles.back().frame->widget("frame").worldBox();
    EXPECT_FALSE(older.intersects(newer)) << "the earlier bubble " << older << " under the newer " << newer;
    talkThrough(*this);
}

INSTANTIATE_TEST_SUITE_P(Aspects, TalkInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

/// A resident's idle line over its head, as the wider phones show it.
class IdleBubbleInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(IdleBubbleInAWindow, ShowsTheLineInsideTheBubble) {
    Stage::get().setFrameSize(GetParam());
    startInTheMeadow(*this);
    Npc* smith = game().getNpcById(2);
    ASSERT_NE(smith, nullptr);
    approach(reach::cellAt(smith->mapPos));
    ASSERT_TRUE(waitUntil([smith] { return smith->childByTag(1) != nullptr; }));
    snapshot("near");
    // The village head's line, the longest of the sample's, in the same place.
    smith->childByTag(1)->removeFromParent();
    smith->showTalkFrame({"村里的事，大伙儿商量着办。"});
    runFor(0.2f);
    snapshot("longest");
}

INSTANTIATE_TEST_SUITE_P(Aspects, IdleBubbleInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
