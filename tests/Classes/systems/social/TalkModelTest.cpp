/*
 * Plays chat frames into the talk model and checks its partner list, the lines of the open
 * conversation, the unread marks and the requests sent. A line that arrives marks its sender as
 * unread, and it joins the list only if that sender's conversation is open. The friend list is
 * filled first, as the unread mark concerns a friend.
 */
#include "systems/collection/CollectionSystem.h"
#include "systems/friends/FriendModel.h"
#include "systems/social/TalkModel.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::Frames;

/// A friend of the player's, 7, and the chat model with no screen open.
class Chat : public test::ModelTest {
protected:
    Chat() {
        FriendModel::getInstance();
        receive(R"(0120 [{"uid":7,"username":"阿青"}])");
        // No line can come from -1, because senders of 0 or below are dropped, so this leaves no
        // real conversation open.
        talk.reqTalkMsgList(-1);
        talk.clearData();
        sent();
    }

    TalkModel& talk = *TalkModel::getInstance();
};

TEST_F(Chat, RepliesFillTheListsAndAnOkReloadsTheConversation) {
    const auto& partners = listen(TalkEvent::UPDATE_TALK_PLAYER_LIST_VIEW);
    const auto& lines = listen(TalkEvent::UPDATE_TALK_MSG_LIST_VIEW);
    // The empty second row is kept as a partner with default values, hence the size of 2.
    receive(
        R"(0129 [{"id":7,"userInfo":{"uid":7,"username":"阿青","playerLevel":3,"alreadySendFriendCoin":true}},{}])");
    ASSERT_EQ(talk.getTalkPlayerListData().size(), 2u);
    EXPECT_EQ(talk.getTalkPlayerListData()[0].username, "阿青");
    EXPECT_TRUE(talk.getTalkPlayerListData()[0].alreadySendFriendCoin);
    EXPECT_EQ(talk.getTalkPlayerListData()[0].id, 7);
    receive("0129 ERROR");
    EXPECT_TRUE(talk.getTalkPlayerListData().empty());
    EXPECT_EQ(partners.size(), 2u);

    talk.reqTalkMsgList(7);
    // The text follows the uid unescaped, so its commas and line break travel as they are.
    talk.reqSendMsg(7, "你好，明天见,\n好");
    EXPECT_EQ(sent(), (Frames{"0130 7", "0131 7,你好，明天见,\n好"}));
    receive(R"(0130 [{"content":"早","senderId":7,"time":5},{"content":"嗯"}])");
    ASSERT_EQ(talk.getTalkMsgList().size(), 2u);
    EXPECT_EQ(talk.getTalkMsgList()[0].time, 5);
    // A failed send asks for nothing. An "OK" does not add the line locally but requests the whole
    // conversation again.
    receive("0131 ERROR");
    EXPECT_EQ(sent(), Frames{});
    receive("0131 OK");
    EXPECT_EQ(sent(), Frames{"0130 7"});
    receive("0130 []");
    EXPECT_TRUE(talk.getTalkMsgList().empty());
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(Chat, ALineWithTheScreenShutMarksItsSenderAndOnlyTheOpenConversationTakesIt) {
    std::vector<std::int64_t> marked;
    talk.markFriendCell = [&](std::int64_t uid) { marked.push_back(uid); };
    receive(R"(0132 {"content":"在吗","senderId":7})");
    EXPECT_TRUE(talk.getTalkMsgList().empty()) << "no conversation is open";
    EXPECT_TRUE(CollectionSystem::instance->checkTalkUnreadByUid(7));
    EXPECT_EQ(sent(), Frames{"0320 7:7,0"});
    EXPECT_EQ(marked, std::vector<std::int64_t>{7});

    // With conversation 7 open, the same line that was left out above is now added.
    talk.reqTalkMsgList(7);
    sent();
    receive(R"(0132 {"content":"在吗","senderId":7})");
    ASSERT_EQ(talk.getTalkMsgList().size(), 1u);
    EXPECT_EQ(talk.getTalkMsgList()[0].content, "在吗");
    // The callback refers to the local vector, while the model lives on after the test.
    talk.markFriendCell = nullptr;
}

TEST_F(Chat, ALineFromNoSenderIsDropped) {
    // Opening conversation 0 makes a line from sender 0 match the open one, so it would be listed
    // if it were not dropped first. A missing sender, an error word and an array end the same way,
    // which makes 5 log lines.
    talk.reqTalkMsgList(0);
    sent();
    for (const char* line : {R"(0132 {"content":"嘿","senderId":0})", R"(0132 {"content":"嘿","senderId":-3})",
                             "0132 {}", "0132 ERROR", "0132 [7]"}) {
        receive(line);
    }
    EXPECT_TRUE(talk.getTalkMsgList().empty());
    EXPECT_FALSE(CollectionSystem::instance->checkTalkUnreadByUid(0));
    EXPECT_EQ(sent(), Frames{});
    EXPECT_EQ(logCount("chat: a line from no sender is dropped"), 5);
}

// Closing the pier empties the friend list until it is asked for again; a friend's line still marks its sender.
TEST_F(Chat, ALineMarksItsSenderWhileTheFriendListIsEmptied) {
    FriendModel::getInstance()->clearData();
    receive(R"(0132 {"content":"在吗","senderId":7})");
    EXPECT_TRUE(CollectionSystem::instance->checkTalkUnreadByUid(7));
    EXPECT_EQ(sent(), Frames{"0320 7:7,0"});
}

}  // namespace
}  // namespace kyv
