/*
 * Plays the friends and chat screens against a second player, a Peer that sends and receives raw
 * numbered messages over its own connection. The player's side goes through the screens, the other
 * side through send and take, and the checks compare cells, red points, coins and chat lines after
 * each exchange. Closing and reopening a screen is part of the checks, since some figures are
 * fetched on opening and a chat counts as read once opened. Logging in again shows what the server
 * kept.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/friends/FriendModel.h"
#include "systems/game/HudHooks.h"
#include "tests/journeys/Teammates.h"
#include "tests/support/game/Journey.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendView.h"
#include "views/social/TalkView.h"

namespace kyv {
namespace {

/// The other player of these journeys.
constexpr const char* kOther = "13800000002";

/// A touch on the veil around the window, which closes the screen.
void closeByTheVeil(Journey& journey) {
    journey.tap(Vec2{30, 30});
    journey.settle();
}

FriendView& friendsScreen() { return Journey::view<FriendView>(UINAME::Friend); }
TalkView& chatScreen() { return Journey::view<TalkView>(UINAME::Talk); }

/// The cell of that player on the list tab; the test ends without one.
FriendItem& cellOf(const Peer& peer) {
    FriendItem* cell = friendsScreen().cellOf(peer.userId());
    if (!cell) {
        // An exception rather than an ASSERT, which cannot be used in a function that returns a
        // value. It also spares the callers a null check.
        throw std::runtime_error(fmt::format("the friends list shows no {}", peer.userId()));
    }
    return *cell;
}

void tapIn(Journey& journey, BaseView& view, std::string_view name) {
    // Looks the name up inside the given view, because every cell of a list has widgets of the
    // same names and a search over the whole screen could hit another player's.
    journey.tap(view.widget<Node>(name));
    journey.settle();
}

std::string pictureOf(BaseView& view, std::string_view name) {
    const SpriteFrame* frame = view.widget<ui::Image>(name).frame();
    // An image without a frame gives an empty name, which fails a comparison instead of crashing.
    return frame ? frame->name : "";
}

bool chatPointLit() {
    HudHooks* hud = HudHooks::get();
    return hud && hud->townRedPoints[TownSubBtn::Chat];
}

/// The texts of the chat's lines, and whether each is the player's own, in order from the top.
std::vector<std::pair<std::string, bool>> linesShown() {
    std::vector<std::pair<std::string, bool>> lines;
    ui::ScrollView& list = chatScreen().widget<ui::ScrollView>("ScrollView_talk");
    // The lines are numbered from 0 without gaps, so the first number with no bubble ends the
    // list; an empty chat gives an empty result.
    for (int i = 0;; ++i) {
        const Node* cell = list.inner().childByName(fmt::format("layout_cellBg{}", i));
        const Node* bubble = cell ? cell->childByName("img_wordBg") : nullptr;
        if (!bubble) {
            return lines;
        }
        const auto* label = dynamic_cast<const PLabel*>(bubble->children().at(0).get());
        // The side tells whose line it is: the player's own bubbles stand to the right of x = 430,
        // the partner's to the left.
        lines.emplace_back(label ? label->getString() : "", bubble->position().x > 430);
    }
}

/// The player asks the other to be friends from the search page, and the other accepts over its own connection; the
/// screen stays open on the friends' list.
void becomeFriends(Journey& journey, Peer& other) {
    teammates::openFriends(journey);
    teammates::askFriendship(journey, other);
    journey.tap("Image_tab1");
}

TEST_F(Journey, Friends) {
    enterFarm();
    neighboursOff();
    Peer& other = peer(kOther);
    becomeFriends(*this, other);
    FriendItem& cell = cellOf(other);
    // The default name ends in the last two digits of the user id, padded with a zero: an id
    // ending in 05 gives 镇长05.
    EXPECT_EQ(cell.widget<ui::Text>("txt_name").string(), fmt::format("镇长{:02}", other.userId() % 100));
    EXPECT_TRUE(cell.widget("Image_talk").isVisible());
    snapshot("list");

    tapIn(*this, cell, "Image_zengsong");
    EXPECT_EQ(pictureOf(cellOf(other), "Image_zengsong"), "friend/yisong.png");
    // The doubled braces are fmt's escape for single ones, so the message is compared as JSON with
    // the sender's id in its key.
    EXPECT_THAT(other.take(350), testing::ElementsAre(fmt::format(R"(0350 {{"7:{}":0}})", game().userId)));
    other.send(fmt::format("0136 {}", game().userId));
    EXPECT_TRUE(friendsScreen().widget("shouqu_redPoint").isVisible());

    // The count of coins comes with the screen.
    closeByTheVeil(*this);
    teammates::openFriends(*this);
    // Read after the screen was reopened, so that the sum below measures the collection alone.
    const std::int64_t copper = game().money;
    tap("Image_shouqu");
    settle();
    EXPECT_THAT(takeToasts(), testing::ElementsAre("收取成功！"));
    EXPECT_EQ(game().money, copper + 200);
    EXPECT_FALSE(friendsScreen().widget("shouqu_redPoint").isVisible());
    EXPECT_FALSE(HudHooks::get()->townRedPoints[TownSubBtn::FriendCoins]);
    closeByTheVeil(*this);
    teammates::openFriends(*this);
    tap("Image_shouqu");
    EXPECT_THAT(takeToasts(), testing::ElementsAre("没有什么可收取的。"));
    // The other side can collect too, having been sent its coin at the start.
    other.send("0138 ");
    EXPECT_THAT(other.take(138), testing::ElementsAre("0138 OK"));

    logInAgain();
    teammates::openFriends(*this);
    // The sent mark comes from the server after the login, so a new session does not allow a
    // second gift on the same day.
    EXPECT_EQ(pictureOf(cellOf(other), "Image_zengsong"), "friend/yisong.png") << "one coin a day";
    EXPECT_EQ(game().money, copper + 200);
}

TEST_F(Journey, Chat) {
    enterFarm();
    neighboursOff();
    Peer& other = peer(kOther);
    other.send(fmt::format("0121 {}", game().userId));
    EXPECT_TRUE(HudHooks::get()->townRedPoints[TownSubBtn::Friends]) << "somebody asks";
    teammates::openFriends(*this);
    // A request has its own cell on the list tab, and this button accepts it. The cell is then
    // looked up again for the chat.
    tapIn(*this, cellOf(other), "Image_ok");
    EXPECT_FALSE(HudHooks::get()->townRedPoints[TownSubBtn::Friends]) << "nobody asks any more";
    tapIn(*this, cellOf(other), "Image_talk");
    ASSERT_TRUE(isOpen(UINAME::Talk));
    EXPECT_FALSE(isOpen(UINAME::Friend));
    waitForTouches();

    tap("TextField_word");
    type("你好，明天见");
    tap("Image_send");
    settle();
    EXPECT_EQ(linesShown(), (std::vector<std::pair<std::string, bool>>{{"你好，明天见", true}}));
    const std::vector<std::string> heard = other.take(132);
    // Stops the test here if nothing came, since the next line reads the first element.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_THAT(heard[0], testing::HasSubstr(R"("content":"你好，明天见")"));
    other.send(fmt::format("0131 {},好的，明天见！", game().userId));
    step();
    EXPECT_EQ(linesShown(),
              (std::vector<std::pair<std::string, bool>>{{"你好，明天见", true}, {"好的，明天见！", false}}));
    EXPECT_FALSE(chatPointLit()) << "from the partner of the open chat";
    snapshot("chat");

    // With the chat shut, a line marks its sender's cell and the HUD.
    closeByTheVeil(*this);
    other.send(fmt::format("0131 {},在吗", game().userId));
    EXPECT_TRUE(chatPointLit());
    teammates::openFriends(*this);
    EXPECT_TRUE(cellOf(other).widget("talk_redPoint").isVisible());
    // Opening the chat is what marks the line as read, so the point is out once the window is
    // closed again.
    tapIn(*this, cellOf(other), "Image_talk");
    closeByTheVeil(*this);
    EXPECT_FALSE(chatPointLit());

    teammates::openFriends(*this);
    other.send(fmt::format("0131 {},明天几点？", game().userId));
    EXPECT_TRUE(cellOf(other).widget("talk_redPoint").isVisible()) << "lit on the open screen";
    tapIn(*this, cellOf(other), "Image_talk");
    // The first two lines, the one sent while the chat was shut and the one just sent: the history
    // is complete and holds no duplicates.
    EXPECT_EQ(linesShown().size(), 4u);
    closeByTheVeil(*this);

    logInAgain();
    EXPECT_FALSE(chatPointLit());
    teammates::openFriends(*this);
    // That the lines were read is remembered across the login; otherwise both points would light
    // up again.
    EXPECT_FALSE(cellOf(other).widget("talk_redPoint").isVisible());
}

class FriendsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(FriendsInAWindow, ShowsTheListTheSearchAndTheChat) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    neighboursOff();
    Peer& other = peer(kOther);
    Peer& third = peer("13800000003");
    // This request is never answered, so the list shows an asking player as well as a friend.
    third.send(fmt::format("0121 {}", game().userId));
    becomeFriends(*this, other);
    snapshot("list");
    tap("Image_tab2");
    snapshot("search");
    tap("Image_tab1");
    tapIn(*this, cellOf(other), "Image_talk");
    waitForTouches();
    tap("TextField_word");
    type("你好，明天见");
    tap("Image_send");
    settle();
    // Longer than the lines in the journey above, so the picture also shows how a long bubble is
    // laid out at this width.
    other.send(fmt::format("0131 {},好的！这周末一起去钓鱼吧，我知道个好地方", game().userId));
    // Once the toast of the request has gone.
    runFor(3);
    snapshot("chat");
}

INSTANTIATE_TEST_SUITE_P(Aspects, FriendsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // Whole numbers keep the name valid, as in 2400x1080; a decimal point
                             // would not be allowed.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
