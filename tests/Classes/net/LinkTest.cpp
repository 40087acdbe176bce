/*
 * Exercises the connection from raw message to effect: unpacking, the order of scripts, handlers
 * and event, frames held until the game runs, login, reconnecting, and the checks that compare the
 * client with the server. Some tests push messages through the open socket and wait in real time,
 * while others call receive directly and need no waiting. What the client sends is read with
 * sent(), which also empties the record, so each comparison covers only the frames since the last
 * one. Held frames come out only when processCacheQueue is called.
 */
#include "tests/Classes/net/Link.h"

#include "actors/player/Player.h"
#include "engine/core/Clock.h"
#include "engine/io/Gzip.h"
#include "engine/io/Settings.h"
#include "engine/script/Script.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "lua/KyvModule.h"
#include "systems/crafting/CraftQueue.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/Scripts.h"

namespace kyv {
namespace {

using namespace std::chrono_literals;

/// The frames that reach the event queue.
class Heard {
public:
    // Events wait in a queue, so they are delivered first. The list is then handed over and left
    // empty, and the next call returns only newer frames.
    std::vector<std::string> take() {
        EventMgr::getInstance()->processEvent();
        return std::exchange(frames_, {});
    }

private:
    std::vector<std::string> frames_;
    // Declared after frames_ so that it is destroyed first, before the vector that its handler
    // writes to.
    Subscription subscription_ = EventMgr::getInstance()->bindEvent(
        GameCustomEvent::UPDATE_NET_COMMAND_DATA,
        [this](const Event& event) { frames_.push_back(*event.get<std::string>()); });
};

TEST_F(Link, FramesArePlainOrGzipAndAllElseIsDropped) {
    Heard heard;
    const std::string zipped = gzip::compress("0072 1");
    for (const std::string& message :
         Frames{"0072 1", zipped, zipped.substr(0, 12), "", "0072", "ERROR", "ERROR ", "0072 7", "0010 x", "0103 42",
                "0103 ERROR", "0283 z", "0777 y", "0072 2"}) {
        otherEnd().push(message);
    }
    // The pushed messages arrive asynchronously, so nothing may be compared before this wait ends.
    ASSERT_TRUE(waitInRealTime([] { return game().stepDone; }));
    // Twelve of the fourteen messages are heard. The cut-off gzip data and the bare "ERROR" are
    // dropped, but "ERROR " with its trailing space passes.
    EXPECT_EQ(heard.take(), (Frames{"0072 1", "0072 1", "", "0072", "ERROR ", "0072 7", "0010 x", "0103 42",
                                    "0103 ERROR", "0283 z", "0777 y", "0072 2"}));
    EXPECT_EQ(game().mapPiecesLoaded, 2);
    // The later "0103 ERROR" must not overwrite the count that "0103 42" set.
    EXPECT_EQ(game().seedCount, 42);
    // Every frame's line names its command, or gives its number when it has no name.
    EXPECT_EQ(logCount("ASSEMBLE x"), 1);
    EXPECT_EQ(logCount("PARTY_INVITATION z"), 1);
    EXPECT_EQ(logCount("0777 y"), 1);
}

TEST_F(Link, ATextShorterThanAFrameIsTheNumberItStartsWithAndNoPayload) {
    // The bindings must be registered before the script runs, since its first line already uses
    // kyv.LuaNetMgr.
    register_all_cpp_kyv(script::state());
    script::executeString(R"(
        bridge, heard = kyv.LuaNetMgr:getInstance(), ""
        gLuaGlobal = {NetMgr = {dealOneMsg = function()
            heard = heard .. bridge:getMsgId() .. "=" .. bridge:getMsgStr() .. ";"
        end}}
        bridge:addMsgList("72,261,1022"))");
    // The link must be open here, so that the state 3 checked below proves that the restart order
    // closed it.
    link().connect();
    waitUntilOpen();
    Heard heard;
    game().bootState = BootState::InitializeMap;
    for (const char* text : {"", "72", "0261", "ERRO", " 72", "1022"}) {
        link().receive(text);
    }
    // The team's frame waits for the running game; the rest go through the scripts, the log and the event, and
    // the restart order's handler closes the link.
    EXPECT_EQ(test::evaluate("heard"), "72=;72=;1022=;");
    EXPECT_EQ(heard.take(), (Frames{"", "72", "ERRO", " 72", "1022"}));
    EXPECT_EQ(logLinesAfter("ECHO"), (Frames{" ", " "}));
    EXPECT_EQ(logLinesAfter("CLIENT_RESTART"), Frames{" "});
    EXPECT_THAT(logLinesAfter("PING"), testing::IsEmpty()) << "command 0 has no line";
    EXPECT_EQ(link().getWSState(), 3);

    game().bootState = BootState::Running;
    // Only now does the held frame go through all its stations: script, event and log.
    link().processCacheQueue();
    EXPECT_EQ(test::evaluate("heard"), "72=;72=;1022=;261=;");
    EXPECT_EQ(heard.take(), Frames{"0261"});
    EXPECT_EQ(logLinesAfter("GET_TEAM_DATA"), Frames{" "});
}

TEST_F(Link, ScriptsHearWhatTheyRegisteredBeforeTheHandler) {
    register_all_cpp_kyv(script::state());
    // Of this list only 1008 is left to be heard, and once per frame although it is listed twice:
    // "abc" is no number, 0 is not passed on, and 72 is taken off again.
    script::executeString(R"(
        bridge, heard = kyv.LuaNetMgr:getInstance(), ""
        gLuaGlobal = {NetMgr = {dealOneMsg = function()
            heard = heard .. bridge:getMsgId() .. "=" .. bridge:getMsgStr() .. ";"
            bridge:send("0005 from the script")
        end}}
        bridge:addMsgList("1008,abc,0,72,1008"):removeMsgId(72))");
    link().receive("0000 ");
    link().receive("0072 1");
    link().receive(R"(1008 0024 {"list":[{"id":1}]})");

    EXPECT_EQ(test::evaluate("heard"), R"(1008=0024 {"list":[{"id":1}]};)");
    const Frames frames = sent();
    ASSERT_EQ(frames.size(), 3u);
    // The script's own frame comes first, which proves that scripts run before the handler. The
    // last one is the handler's request for the whole backpack.
    EXPECT_EQ(frames[0], "0005 from the script");
    EXPECT_EQ(frames[2], "0024 ");
}

TEST_F(Link, TeamFramesWaitForTheRunningGameAndNeverForAnotherAccount) {
    Heard heard;
    game().bootState = BootState::InitializeMap;
    for (const char* frame : {"0263 a", "0262 b", "0261 c"}) {
        link().receive(frame);
    }
    // 0262 passes at once while its neighbours 0263 and 0261 are held. They come out later in the
    // order of their arrival.
    EXPECT_EQ(heard.take(), Frames{"0262 b"});

    game().bootState = BootState::Running;
    link().processCacheQueue();
    link().receive("0229 d");
    EXPECT_EQ(heard.take(), (Frames{"0263 a", "0261 c", "0229 d"}));

    game().bootState = BootState::WaitForMaps;
    link().receive("0275 e");
    // Going back to the login and taking one update empties the queue, so the held 0275 cannot
    // reach whoever logs in next.
    game().bootState = BootState::ShowLogin;
    game().update(0);
    link().processCacheQueue();
    EXPECT_EQ(heard.take(), Frames{});
}

TEST_F(Link, AnAcceptedLoginSetsClockAndPlayerAndLogsNoToken) {
    link().auth("very-secret");
    Clock::advance(100ms);
    link().receive("1000 1700000000000,42,1600000000000,16");
    // The reply is taken to be half the round trip old on arrival: 100 ms passed since auth, so
    // the clock is set to the server's time less 50 ms.
    EXPECT_EQ(currentTimeMillis(), 1'699'999'999'950);
    EXPECT_EQ(game().userId, 42);
    EXPECT_EQ(game().worldStartTime, 1'600'000'000'000);
    EXPECT_EQ(game().playerAge, 16);
    EXPECT_TRUE(logCount("SEND AUTH"));
    EXPECT_FALSE(logCount("very-secret"));

    link().receive("1000 1700000000000,42,1600000000000");
    // The fourth field is optional, and without it the age becomes 20.
    EXPECT_EQ(game().playerAge, 20);
    link().receive("0142 ERROR");
    EXPECT_EQ(game().bootState, BootState::ShowRealName);
    link().receive("0142 OK");
    EXPECT_EQ(game().bootState, BootState::Initialize);
}

TEST_F(Link, ARefusedLoginLeadsToThePhoneLogin) {
    // Each row gives the payload of the 1000 reply and what must follow. Only "-1" discards the
    // stored token. A reply with two fields is too short to log in with, but keeps the token.
    const struct {
        const char* reply;
        bool keepsToken;
        bool showsNotice;
        bool saysSavesUnreadable;
    } cases[] = {{"-1", false, false, false},
                 {"-2", true, true, false},
                 {"-3", true, true, false},
                 {"1700000000000,42", true, false, false},
                 // Saves that the server cannot read.
                 {"ERROR", true, false, true}};
    for (const auto& [reply, keepsToken, showsNotice, saysSavesUnreadable] : cases) {
        SCOPED_TRACE(reply);
        // Every case starts with a stored token, no open view and a pending login, because the
        // cases share one game.
        credentials::store("token", "t");
        UIViewMgr::getInstance()->hideAll();
        game().bootState = BootState::WaitForAuth;
        link().receive(std::string("1000 ") + reply);
        // After an accepted login this frame would start the initialization. After a refusal it
        // must not move the game past the login.
        link().receive("0142 OK");
        EXPECT_EQ(game().bootState, BootState::ShowLogin);
        EXPECT_EQ(credentials::load("token").has_value(), keepsToken);
        EXPECT_EQ(UIViewMgr::getInstance()->isViewShow(UINAME::AntiAddiction), showsNotice);
        EXPECT_EQ(UIViewMgr::getInstance()->isViewShow(UINAME::CommomPop), saysSavesUnreadable);
    }
}

TEST_F(Link, OnlyALostConnectionResetsAndOnlyTheControllersConnectLogsIn) {
    game().bootState = BootState::WaitForMaps;
    link().loginOnOpen = true;
    link().connect();
    // Opening a link where none was lost does not reset the game. The login step follows only once
    // the socket is open, because loginOnOpen was set.
    EXPECT_EQ(game().bootState, BootState::WaitForMaps);
    waitUntilOpen();
    EXPECT_EQ(game().bootState, BootState::Auth);

    game().bootState = BootState::WaitForMaps;
    // The restart order closes the link, and this time the game does go back to Reset.
    link().receive("1022 ");
    EXPECT_EQ(link().getWSState(), 3);
    EXPECT_EQ(game().bootState, BootState::Reset);

    // A send opens a socket by itself, but its frame is lost and nobody logs in.
    game().bootState = BootState::WaitForMaps;
    link().getBackpack();
    // The socket is still opening at this point, so the request that triggered it has nowhere to
    // go and is missing from sent() below.
    EXPECT_EQ(link().getWSState(), 0);
    waitUntilOpen();
    EXPECT_EQ(sent(), Frames{});
    link().disconnectQuietly();
    // Unlike the close by 1022, a quiet one leaves the boot state alone.
    EXPECT_EQ(game().bootState, BootState::WaitForMaps);
}

TEST_F(Link, RepliesStayPairedWhenAJobHasGoneOrAReplyIsLost) {
    auto first = std::make_shared<CraftQueue>();
    const auto second = std::make_shared<CraftQueue>();
    link().make(-1, 1, 1, -1, -1, first);
    link().upgradeBuilding(-1, 2, 5, 9, second);
    // The queue holds jobs weakly. The entry of a job that has gone stays as an empty place, so
    // the first reply uses it up and the second still finds its own job.
    first.reset();
    EXPECT_EQ(link().craftReplyQueue.take().lock(), nullptr);
    EXPECT_EQ(link().craftReplyQueue.take().lock(), second);

    link().make(-1, 1, 1, -1, -1, second);
    link().finishCatching(1, nullptr);
    // Replies to requests on a closed link will not come. Entries left behind would be paired with
    // replies that belong to the next connection.
    link().disconnectQuietly();
    EXPECT_TRUE(link().craftReplyQueue.empty());
    EXPECT_TRUE(link().cageRetrieveReplyQueue.empty());
}

TEST_F(Link, ThePositionIsReportedOnlyAfterAMove) {
    const Ref<Player> player = make<Player>();
    Player::instance = player;
    // Moves are judged on the exact position but sent as whole numbers. The repeated 10.5 is
    // silent, while 10.75 sends "10,20" once more.
    for (const Vec2 position : {Vec2{10.5f, 20}, Vec2{10.5f, 20}, Vec2{10.75f, 20}}) {
        player->setPos(position);
        link().sendPlayerPos(position.x, position.y);
    }
    // Fractions are cut off towards zero, so -3.7 is sent as -3.
    link().sendPlayerPosJumpMap(1000.9f, -3.7f);
    EXPECT_EQ(sent(), (Frames{"0001 10,20", "0001 10,20", "0001 1000,-3"}));
}

TEST_F(Link, ABackpackDifferenceIsReportedEachTimeAndReloadsOnce) {
    auto item = std::make_unique<Item>();
    item->itemId = 2001;
    item->amount = 5;
    item->quality = 1;
    Backpack::instance->exchange(0, std::move(item));
    const std::string check = "1008 12345,0024 ";
    const auto answer = [](int amount) {
        link().receive(fmt::format(
            R"(1008 0024 {{"list":[{{"id":1,"type":20,"itemId":2001,"amount":{},"quality":1,"portalId":null,"hp":9}}]}})",
            amount));
    };

    link().checkBackpack();
    // While a check is unanswered, another one sends nothing.
    link().checkBackpack();
    answer(5);
    EXPECT_EQ(sent(), Frames{check});

    const std::string report =
        "1007 12345,POS:   0 SERVER\tCLIENT\nitemId     2001\t  2001\namount        4\t     5\nquality       1\t     "
        "1\n"
        "portalId     -1\t    -1\nobjectId     -1\t    -1\nuseLeft       0\t     0\n";
    // Both rounds find 4 on the server against 5 here and report it, but only the first also asks
    // for the whole backpack with 0024.
    for (int i = 0; i < 2; ++i) {
        link().checkBackpack();
        answer(4);
    }
    EXPECT_EQ(sent(), (Frames{check, report, "0024 ", check, report}));
}

TEST_F(Link, TheTownIsComparedByLevelAndALostAnswerBlocksNothing) {
    // Experience needed per level. The server sends a running total that has to be split: 250 is
    // 100 for level 1 and 150 into level 2.
    townLevelSplit = {100, 200, 300};
    game().beauty = 7;
    game().money = 50;
    const std::string check = "1008 12345,0015 ";
    const auto compare = [&](int total, int level, int experience) {
        game().townLevel = level;
        game().townExp = experience;
        link().checkTown();
        link().checkTown();
        link().receive(
            fmt::format(R"(1008 0015 {{"experience":{{"value":{}}},"aestheticDegree":7,"money":50}})", total));
        return sent();
    };
    EXPECT_EQ(compare(99, 1, 99), Frames{check});
    EXPECT_EQ(compare(100, 2, 0), Frames{check});
    // 700 less the 100 and 200 of the first two levels is 400, which is capped at the 300 of the
    // last level.
    EXPECT_EQ(compare(700, 3, 300), Frames{check});
    EXPECT_EQ(compare(250, 2, 149),
              (Frames{check,
                      "1007 12345,         SERVER\tCLIENT\nlevel         2\t     2\ntownExp     150\t   149\n"
                      "beauty        7\t     7\nmoney        50\t    50\ndiamond       0\t     0\n"}));
    EXPECT_EQ(takeToasts(), Texts{"城镇不同步！"});

    // This check never gets its answer. Reconnecting has to clear it, or the comparison below
    // would send no check at all.
    link().checkTown();
    sent();
    link().connect();
    waitUntilOpen();
    EXPECT_EQ(compare(99, 1, 99), Frames{check});
}

// A reward that the server paid before it answered the check reaches the game after the check went out. The answer is
// not held against the older snapshot: the check is asked again, and a real difference is still reported.
TEST_F(Link, ACheckOvertakenByAFrameIsAskedAgain) {
    townLevelSplit = {100, 200, 300};
    game().beauty = 7;
    game().money = 50;
    Backpack::instance->exchange(0, ItemProvider::instance->spawnItemWithAmount(12006, 5));
    const std::string townCheck = "1008 12345,0015 ";
    const std::string backpackCheck = "1008 12345,0024 ";
    const auto answerTown = [](int money) {
        link().receive(
            fmt::format(R"(1008 0015 {{"experience":{{"value":0}},"aestheticDegree":7,"money":{}}})", money));
    };
    const auto answerBackpack = [](int amount) {
        link().receive(fmt::format(
            R"(1008 0024 {{"list":[{{"id":1,"type":20,"itemId":12006,"amount":{},"quality":1,"portalId":null,"hp":9}}]}})",
            amount));
    };

    link().checkTown();
    link().checkBackpack();
    // Pays 7 money and 2 pieces after both checks went out, so the game moves from 50 to 57 and
    // from 5 to 7, the same values that the answers carry.
    link().receive(
        R"(0089 {"money":7,"cityExp":0,"rechargeableCoin":0,"itemList":[{"itemId":12006,"amount":2}],"cardExpMap":[],"cardApproveMap":[]})");
    answerTown(57);
    answerBackpack(7);
    EXPECT_EQ(sent(), (Frames{townCheck, backpackCheck}));
    // Overtaken checks are neither reported nor forgotten: the flags ask for them again.
    EXPECT_TRUE(game().townCheckPending);
    EXPECT_TRUE(game().backpackCheckPending);

    link().checkTown();
    link().checkBackpack();
    answerTown(57);
    answerBackpack(7);
    EXPECT_EQ(sent(), (Frames{townCheck, backpackCheck}));
    EXPECT_TRUE(takeToasts().empty());

    link().checkTown();
    // This frame also overtakes the check but pays nothing, so 60 on the server against 57 here is
    // a real difference, and a report follows the check.
    link().receive(R"(0089 {"money":0,"cityExp":0,"rechargeableCoin":0,"itemList":[]})");
    answerTown(60);
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(takeToasts(), Texts{"城镇不同步！"});
}

}  // namespace
}  // namespace kyv
