/*
 * Plays mail frames into the mail model and checks its list, the unread number on the mailbox, the
 * requests it sends and the events the screen hears. Lists and pushes fill the store by id, and
 * reading, receiving and deleting then work on that store. Receipt replies carry no id, so the
 * model has to pair them with its requests in the order asked.
 */
#include <gmock/gmock.h>

#include "engine/io/Json.h"
#include "foundation/events/EventNames.h"
#include "systems/items/ItemProvider.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/social/MailModel.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::Frames;
using testing::ElementsAre;
using testing::IsEmpty;

/// Three mails whose rewards wait, of ids 9, 4 and 12, the first of them read.
class Mails : public test::ModelTest {
protected:
    Mails() {
        ItemProvider::instance->loadJson(Json::parse(R"([{"itemId": 8006}])"));
        receive(R"(0154 [{"id":9,"title":"甲","canRead":false,"canReceive":true,"reward":{"money":5}},
            {"id":4,"canRead":true,"canReceive":true,"reward":{"itemList":[{"itemId":8006,"amount":2}]}},
            {"id":12,"canRead":true,"canReceive":true,"reward":{"rechargeableCoin":3}}])");
        // Drops whatever was sent during the setup, so the tests compare their own requests only.
        sent();
        // With no receive-all chain under way, an "Ok" to a single receipt asks for no further
        // mail.
        model.receiveAll = false;
    }

    // The ids come out ascending, because the model lists its mails by id.
    std::vector<int> waiting() const {
        std::vector<int> ids;
        for (const Mail* mail : model.getMailList()) {
            if (mail->canReceive) {
                ids.push_back(mail->id);
            }
        }
        return ids;
    }

    MailModel& model = *MailModel::getInstance();
};

TEST_F(Mails, TheListIsStoredByIdAndCountsTheUnreadOnTheMailbox) {
    const std::vector<const Mail*> list = model.getMailList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id, 4);
    EXPECT_EQ(list[2]->id, 12);
    // A mail is unread while canRead is true, so 4 and 12 count and 9 does not.
    EXPECT_EQ(model.getNewMail(), 2);
    const IconAndNumber entry = MailBoxSystem::instance->entries.at(MailBoxEntry::SystemMail);
    EXPECT_EQ(entry.state, IconAndNumber::State::NewMail);
    EXPECT_EQ(entry.number, 2);
    EXPECT_EQ(model.getMail(9)->reward->money, 5);
    EXPECT_EQ(model.getMail(4)->reward->itemList.at(0).amount, 2);

    // The first call clears the mark and lowers the mailbox number without waiting for a reply, so
    // the second finds nothing to do.
    model.readMail(4);
    model.readMail(4);
    EXPECT_EQ(sent(), Frames{"0155 4"}) << "a read mail is not read again";
    EXPECT_EQ(MailBoxSystem::instance->entries.at(MailBoxEntry::SystemMail).number, 1);
}

TEST_F(Mails, ListsAndPushesReplaceByIdAndBadInputIsSkipped) {
    const auto& views = listen(GameCustomEvent::UPDATE_MAIL_VIEW);
    // A list replaces the whole store, so 4, 9 and 12 are gone, and of two rows with one id the
    // later wins. A null reward means none, while an empty object is a reward without items.
    receive(R"(0154 [{"id":5,"title":"旧"},{"id":5,"title":"新","reward":null},{"id":6,"reward":{}}])");
    ASSERT_EQ(model.getMailList().size(), 2u);
    EXPECT_EQ(model.getMail(5)->title, "新");
    EXPECT_FALSE(model.getMail(5)->reward);
    EXPECT_THAT(model.getMail(6)->reward->itemList, IsEmpty());

    receive(R"(0158 {"id":6,"title":"改","canRead":true})");
    receive(R"(0158 {"id":7,"canRead":true,"reward":{"itemList":[{"itemId":77777,"amount":1}]}})");
    EXPECT_EQ(model.getMail(6)->title, "改");
    EXPECT_EQ(model.getMail(7), nullptr) << "a mail of an unknown item is skipped";
    EXPECT_EQ(logCount("mail: row 7 names the unknown item 77777"), 1);
    EXPECT_EQ(model.getMail(5)->title, "新");
    EXPECT_EQ(model.getNewMail(), 1);
    EXPECT_EQ(views.size(), 1u) << "a push does not rebuild the screen";

    receive("0158 [1]");
    EXPECT_EQ(model.getMailList().size(), 2u);
    EXPECT_EQ(logCount("rejected 0158"), 1);
    // Unlike the rejected push above, which leaves the store and the screen alone, a rejected list
    // empties the store and still raises the view event, the second one here.
    receive("0154 nonsense");
    EXPECT_THAT(model.getMailList(), IsEmpty()) << "a list that is no list leaves no mail";
    EXPECT_EQ(logCount("rejected 0154"), 1);
    EXPECT_EQ(views.size(), 2u);
}

TEST_F(Mails, ReceiveAllAsksOneAtATimeInIdOrderAndStopsAtARefusal) {
    // The chain starts at the lowest waiting id, and each "Ok" marks the mail asked for and asks
    // for the next. A refusal ends the chain and leaves 9 waiting, so a new call starts there.
    model.getRewardAllMail();
    EXPECT_EQ(sent(), Frames{"0156 4"});
    receive("0156 Ok");
    EXPECT_EQ(sent(), Frames{"0156 9"});
    receive("0156 OK");
    EXPECT_EQ(sent(), Frames{}) << "only \"Ok\" is a success";
    EXPECT_EQ(waiting(), (std::vector<int>{9, 12}));
    EXPECT_THAT(takeToasts(), ElementsAre("铜钱已到上限或包袱空间不足。"));

    model.getRewardAllMail();
    EXPECT_EQ(sent(), Frames{"0156 9"});
    receive("0156 Ok");
    receive("0156 Ok");
    EXPECT_EQ(sent(), Frames{"0156 12"});
    EXPECT_EQ(waiting(), std::vector<int>{});
    model.getRewardAllMail();
    EXPECT_EQ(sent(), Frames{}) << "nothing is left to receive";
}

// Two receipts asked before the first reply each mark their own mail, and the screen hears which.
TEST_F(Mails, EachReceiptReplyAnswersTheOldestReceiptAsked) {
    // The hook is a plain function pointer, so the lambda can capture nothing and needs a static
    // to write to.
    static std::vector<int> confirmed;
    // The mail screen's hook, which lives as long as the process, is put back at the end.
    void (*const screensHook)(int) =
        std::exchange(MailModel::rewardReceived, [](int mailId) { confirmed.push_back(mailId); });
    model.reqReceiveMailItem(4);
    model.reqReceiveMailItem(12);
    receive("0156 Ok");
    EXPECT_EQ(waiting(), (std::vector<int>{9, 12}));
    // This answers the receipt of 12, which therefore keeps waiting and is not confirmed to the
    // screen.
    receive("0156 ERROR");
    EXPECT_EQ(waiting(), (std::vector<int>{9, 12}));
    EXPECT_EQ(confirmed, std::vector<int>{4});

    // The chain asks for 9, and 12 is then asked for by hand. When 9 is granted the chain would
    // come to 12 next, but that receipt is already on its way.
    model.getRewardAllMail();
    model.reqReceiveMailItem(12);
    EXPECT_EQ(sent(), (Frames{"0156 4", "0156 12", "0156 9", "0156 12"}));
    receive("0156 Ok");
    EXPECT_EQ(sent(), Frames{}) << "the chain passes over the mail whose receipt is asked";
    receive("0156 Ok");
    EXPECT_EQ(waiting(), std::vector<int>{});
    receive("0156 Ok");
    EXPECT_EQ(waiting(), std::vector<int>{}) << "a reply without a receipt changes nothing";
    EXPECT_EQ(logCount("rejected 0156"), 1);
    MailModel::rewardReceived = screensHook;
}

TEST_F(Mails, DeletingKeepsAMailWhoseRewardWaitsAndTakesTheServersList) {
    const auto& views = listen(GameCustomEvent::UPDATE_MAIL_VIEW);
    model.deletMial(4);
    EXPECT_THAT(takeToasts(), ElementsAre("还没有领取物品。"));
    // Marks the reward of 4 as received, after which the same deletion goes through. The mail
    // leaves the store at once, before any reply, and the unknown id 99 sends nothing.
    model.getRewardCallback(4);
    model.deletMial(4);
    model.deletMial(99);
    deliverEvents();
    EXPECT_EQ(sent(), Frames{"0157 4"});
    EXPECT_EQ(model.getMail(4), nullptr);
    EXPECT_EQ(views.size(), 1u);

    model.reqDeleteReadMail();
    // The ids in the reply decide what goes: 12 is removed although its reward waits, and 99
    // matches no mail. The empty list removes nothing but still raises the event, so the views go
    // from 1 to 3.
    receive("0315 [12,99]");
    receive("0315 []");
    EXPECT_EQ(sent(), Frames{"0315 "});
    ASSERT_EQ(model.getMailList().size(), 1u);
    EXPECT_EQ(model.getMailList()[0]->id, 9);
    EXPECT_EQ(views.size(), 3u);
}

}  // namespace
}  // namespace kyv
