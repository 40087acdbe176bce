/*
 * Plays friendship between two accounts: requests, search, daily coins and chat. The farmer's
 * frames go to the server directly, while bob's travel over a socket, so pushes can be checked on
 * bob's side. Pushes that bob has not read yet come out ahead of his next answer, and for this
 * reason many tests call heard() to clear them before an exact match. The last test replaces bob
 * with one of the server's own neighbours, who accepts and replies unasked.
 */
#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/social/Neighbours.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// The farmer asks over the server's own hand; bob plays on a connection and hears what comes to him.
class FriendRules : public ServerTest {
protected:
    void SetUp() override {
        logIn(bob, "bob");
        bobId = userIdOf("bob");
        farmerId = userIdOf(kAccount);
    }
    void TearDown() override { EXPECT_EQ(local->problems(), Frames{}); }

    // Gives the last frame, since pushes may precede the answer. No answer becomes an empty text,
    // which fails the comparison instead of calling back() on an empty list.
    std::string asks(std::string_view frame) {
        const Frames answers = ask(frame);
        return answers.empty() ? "" : answers.back();
    }

    // Contains is needed because bob's unread 0122 push arrives together with his answer. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void befriend() {
        ASSERT_EQ(asks(fmt::format("0121 {}", bobId)), "0121 OK");
        ASSERT_THAT(bob->asks(fmt::format("0126 {}", farmerId)), testing::Contains("0126 OK"));
    }

    int copper() {
        int copper = 0;
        act([&](Request& request) { copper = request.read<Town>().copper; });
        return copper;
    }

    std::optional<Socket> bob;
    int bobId = 0;
    int farmerId = 0;
};

TEST_F(FriendRules, ARequestWaitsUntilItIsAcceptedAndBothAreFriends) {
    EXPECT_EQ(asks(fmt::format("0121 {}", bobId)), "0121 OK");
    const Frames told = bob->heard();
    ASSERT_THAT(told, ElementsAre(StartsWith("0122 ")));
    const Json asker = Json::parse(told[0].substr(5));
    EXPECT_EQ(asker["uid"].asInt(), farmerId);
    EXPECT_EQ(asker["playerLevel"].asInt(), 1);
    EXPECT_TRUE(asker["haveDock"].isBool());
    // The flag belongs to the friend list, where the coin test reads it, and not to the card of
    // someone who is still asking.
    EXPECT_FALSE(asker.has("alreadySendFriendCoin"));
    EXPECT_EQ(asks(fmt::format("0121 {}", bobId)), "0121 ERROR") << "once";
    // The waiting list must repeat the pushed card character for character, so both have to be
    // written in the same way.
    EXPECT_EQ(bob->asks("0127 "), Frames{fmt::format("0127 [{}]", told[0].substr(5))});

    EXPECT_THAT(bob->asks(fmt::format("0126 {}", farmerId)), ElementsAre("0126 OK"));
    EXPECT_THAT(ask("0120 "), ElementsAre(HasSubstr(fmt::format(R"("uid":{})", bobId))));
    EXPECT_THAT(bob->asks("0120 "), ElementsAre(HasSubstr(fmt::format(R"("uid":{})", farmerId))));
    EXPECT_THAT(bob->asks("0127 "), ElementsAre("0127 []"));
    EXPECT_EQ(asks(fmt::format("0121 {}", bobId)), "0121 ERROR") << "friends already";
}

TEST_F(FriendRules, TheAcceptedHearOfItAndRefusalsChangeNothing) {
    EXPECT_EQ(bob->asks(fmt::format("0121 {}", farmerId)).back(), "0121 OK");
    // The farmer has no connection: the push is lost, and the saves hold the request.
    EXPECT_THAT(ask("0127 "), ElementsAre(HasSubstr(fmt::format(R"("uid":{})", bobId))));
    // Declining removes the request, so accepting it afterwards is an error.
    EXPECT_EQ(asks(fmt::format("0204 {}", bobId)), "0204 OK");
    EXPECT_THAT(ask("0127 "), ElementsAre("0127 []"));
    EXPECT_EQ(asks(fmt::format("0126 {}", bobId)), "0126 ERROR") << "nobody asks any more";

    // A declined player may ask again; the refusal leaves no lasting block.
    EXPECT_EQ(bob->asks(fmt::format("0121 {}", farmerId)).back(), "0121 OK");
    EXPECT_EQ(asks(fmt::format("0126 {}", bobId)), "0126 OK");
    EXPECT_THAT(bob->heard(), ElementsAre(StartsWith("0205 {")));
    // One side ends the friendship and the other side's list is empty too. The exact match below
    // also shows that bob was pushed nothing about it.
    EXPECT_EQ(asks(fmt::format("0128 {}", bobId)), "0128 OK");
    EXPECT_THAT(bob->asks("0120 "), ElementsAre("0120 []"));

    for (const std::string_view refused : {"0121 99999", "0121 0", "0126 99999"}) {
        EXPECT_THAT(asks(refused), HasSubstr("ERROR")) << refused;
    }
    EXPECT_EQ(asks(fmt::format("0121 {}", farmerId)), "0121 ERROR") << "oneself";
}

TEST_F(FriendRules, ASearchFindsAPlayerByUserId) {
    const Json found = get(fmt::format("0193 {}", bobId));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["uid"].asInt(), bobId);
    // The name ends in the last two digits of the id, padded with a zero: an id ending in 307
    // gives 镇长07.
    EXPECT_EQ(found[0]["username"].asString(), fmt::format("镇长{:02}", bobId % 100));
    // An unknown id, the searcher's own id and zero all get the same answer. The literals are
    // wrapped as strings because the list needs one element type.
    for (const std::string& missing : {std::string("99999"), std::to_string(farmerId), std::string("0")}) {
        EXPECT_THAT(ask("0193 " + missing), ElementsAre("0193 ERROR")) << missing;
    }
}

TEST_F(FriendRules, ACoinGoesOnceADayAndIsCollectedForCopper) {
    befriend();
    bob->heard();
    // Sending a coin is judged by what bob hears, so its own answer is not looked at.
    ask(fmt::format("0136 {}", bobId));
    // The doubled braces are fmt's escape for single ones; the key is made of 7 and the sender's
    // id.
    EXPECT_THAT(bob->heard(), ElementsAre(fmt::format(R"(0350 {{"7:{}":0}})", farmerId)));
    EXPECT_THAT(ask("0120 "), ElementsAre(HasSubstr(R"("alreadySendFriendCoin":true)")));
    ask(fmt::format("0136 {}", bobId));
    EXPECT_THAT(bob->heard(), IsEmpty()) << "not twice a day";
    EXPECT_THAT(bob->asks("0216 "), ElementsAre("0216 1"));

    engine::Clock::advance(std::chrono::hours(24));
    EXPECT_THAT(ask("0120 "), ElementsAre(HasSubstr(R"("alreadySendFriendCoin":false)")));
    ask(fmt::format("0136 {}", bobId));
    // Yesterday's coin was not collected and still counts, so there are two now. The push for the
    // second coin was not read before and comes first.
    EXPECT_THAT(bob->asks("0216 "), ElementsAre(StartsWith("0350"), "0216 2"));

    int before = 0;
    local->act("bob", [&](Request& request) { before = request.read<Town>().copper; });
    const Frames collected = bob->asks("0138 ");
    ASSERT_THAT(collected, testing::AllOf(testing::Contains(StartsWith("0089 ")), testing::Contains("0138 OK")));
    EXPECT_EQ(collected.back(), "0138 OK");
    // The ASSERT above has ended the test if there is no such frame, so the iterator can be
    // dereferenced below.
    const auto reward =
        std::ranges::find_if(collected, [](const std::string& frame) { return frame.starts_with("0089"); });
    // Both waiting coins are paid in one reward, 400 copper together, and the purse must grow by
    // the same amount.
    EXPECT_EQ(Json::parse(reward->substr(5))["money"].asInt(), 400);
    int after = 0;
    local->act("bob", [&](Request& request) { after = request.read<Town>().copper; });
    EXPECT_EQ(after, before + 400);
    EXPECT_THAT(bob->asks("0216 "), ElementsAre("0216 0"));
    EXPECT_THAT(bob->asks("0138 "), ElementsAre("0138 ERROR"));

    // At the purse's cap the copper would be lost: the coins wait.
    engine::Clock::advance(std::chrono::hours(24));
    ask(fmt::format("0136 {}", bobId));
    local->act("bob", [](Request& request) { request.edit<Town>().copper = copperCap(townLevel(request)); });
    EXPECT_THAT(bob->asks("0138 "), testing::Contains("0138 ERROR"));
    EXPECT_THAT(local->refusals(), testing::Contains(HasSubstr("the purse is full")));
    // The refused collection must not use up the coin: it is still counted and can be collected
    // when the purse has room.
    EXPECT_THAT(bob->asks("0216 "), testing::Contains("0216 1"));

    const int farmerCopper = copper();
    ask("0136 99999");
    EXPECT_EQ(copper(), farmerCopper);
    EXPECT_THAT(local->refusals(), testing::Contains(HasSubstr("there is no player 99999")));
}

TEST_F(FriendRules, FriendsChatAndTheReceiverIsMarked) {
    EXPECT_THAT(ask(fmt::format("0131 {},你好", bobId)), ElementsAre("0131 ERROR")) << "no friends yet";
    befriend();
    bob->heard();
    // The text holds a full-width comma, a plain comma and a line break. All must arrive
    // unchanged, so only the first comma of the frame ends the id.
    EXPECT_THAT(ask(fmt::format("0131 {},你好，明天见,\n好", bobId)), ElementsAre("0131 OK"));
    const Frames told = bob->heard();
    ASSERT_THAT(told, ElementsAre(StartsWith("0132 ")));
    const Json line = Json::parse(told[0].substr(5));
    EXPECT_EQ(line["content"].asString(), "你好，明天见,\n好");
    EXPECT_EQ(line["senderId"].asInt(), farmerId);
    // The unread mark is keyed by the sender, in the same form as the mark for a coin.
    EXPECT_THAT(bob->asks("0321 "), ElementsAre(HasSubstr(fmt::format(R"("7:{}":0)", farmerId))));
    EXPECT_THAT(bob->asks(fmt::format("0131 {},好的", farmerId)), ElementsAre("0131 OK"));

    // The conversation is one list for both directions, oldest line first: the farmer's greeting,
    // then bob's reply.
    const Json lines = get(fmt::format("0130 {}", bobId));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["senderId"].asInt(), farmerId);
    EXPECT_EQ(lines[1]["content"].asString(), "好的");
    const Json partners = get("0129 ");
    ASSERT_EQ(partners.size(), 1u);
    EXPECT_EQ(partners[0]["id"].asInt(), bobId);
    EXPECT_EQ(partners[0]["userInfo"]["username"].asString(), fmt::format("镇长{:02}", bobId % 100));

    // An empty text and one of 21 letters are both refused, and the count below shows that neither
    // was stored.
    for (const std::string& unfit :
         {fmt::format("0131 {},", bobId), fmt::format("0131 {},{}", bobId, std::string(21, 'a'))}) {
        EXPECT_THAT(ask(unfit), ElementsAre("0131 ERROR")) << unfit;
    }
    EXPECT_EQ(get(fmt::format("0130 {}", bobId)).size(), 2u);
}

TEST_F(FriendRules, AConversationKeepsItsLastHundredLines) {
    befriend();
    for (int line = 0; line < 105; ++line) {
        ask(fmt::format("0131 {},{}", bobId, line));
    }
    const Json lines = get(fmt::format("0130 {}", bobId));
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0]["content"].asString(), "5");
    EXPECT_EQ(lines[99]["content"].asString(), "104");
}

TEST_F(FriendRules, ANeighbourAcceptsAndAnswers) {
    const Neighbours::Neighbour& neighbour = Neighbours::all().front();
    EXPECT_EQ(asks(fmt::format("0121 {}", neighbour.userId)), "0121 OK");
    // There is no 0126 in between: the neighbour has already accepted by the time the request is
    // answered.
    EXPECT_THAT(ask("0120 "), ElementsAre(HasSubstr(fmt::format(R"("username":"{}")", neighbour.name))));
    ASSERT_THAT(ask(fmt::format("0131 {},你好", neighbour.userId)), ElementsAre("0131 OK"));
    const Json lines = get(fmt::format("0130 {}", neighbour.userId));
    // One line was sent and two are stored, as the neighbour's reply is written along with it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["senderId"].asInt(), neighbour.userId);
    EXPECT_FALSE(lines[1]["content"].asString().empty());

    local->playNeighbours(false);
    ask(fmt::format("0131 {},在吗", neighbour.userId));
    // Two lines from before and the new one make three; the friendship and the conversation stay,
    // only the reply is missing.
    EXPECT_EQ(get(fmt::format("0130 {}", neighbour.userId)).size(), 3u) << "a neighbour turned off keeps quiet";
}

}  // namespace
}  // namespace server
