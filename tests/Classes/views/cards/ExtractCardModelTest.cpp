/*
 * Feeds server frames to the card drawing model and checks what they do to the owned cards, the
 * backpack, the award list and the events. Frame 0222 carries a draw with its cost, 0143 the pools
 * and 0212 today's count. The model is a singleton, so the fixture clears it and refills the bag
 * before each test. The last test sends malformed frames and counts the lines they leave in the
 * log.
 */
#include "views/cards/ExtractCardModel.h"

#include "foundation/events/EventNames.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DrawModel : public Holdings {
protected:
    static constexpr int kFirstHero = 1;
    static constexpr int kNewCard = 3;
    static constexpr int kOtherCard = 5;
    static constexpr int kBook = 32001;
    static constexpr int kSilverPaper = 33001;

    DrawModel() {
        model().clearData();
        playAs(kFirstHero);
        // Wood lies between two stacks of paper, 24 sheets in all, so the tests can tell which
        // slot is spent first.
        fill({{kSilverPaper, 4}, {kWood, 1}, {kSilverPaper, 20}});
    }

    static ExtractCardModel& model() { return *ExtractCardModel::getInstance(); }
    // Both arguments are put into the frame as raw JSON, so a result has to come with its own
    // brackets. The default cost is one sheet of silver paper.
    void draw(std::string_view result, std::string_view cost = R"({"itemId":33001,"amount":1})") {
        receive(fmt::format(R"(0222 {{"result":{},"cost":{}}})", result, cost));
    }
};

TEST_F(DrawModel, ANewCardAndACopyOfAnOwnedOne) {
    // Listening has to start before the frame arrives, or the event is missed.
    std::vector<int>& shown = listen(ExtractCardEvent::UPDATE_EXTRACT_GET_CARD_LIST);
    draw(fmt::format("[{}]", kNewCard));
    EXPECT_THAT(model().getAwardCardList(), ElementsAre(cardAward{cardAward::NewCard, kNewCard, 0}));
    const CharacterCard* card = cards().getById(kNewCard);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->level, 1);
    EXPECT_EQ(card->sp, 150 + card->stamina / 10);
    EXPECT_EQ(card->fragments, 0);
    EXPECT_EQ(shown.size(), 1U);
    // The tickets go from the lowest slot first.
    EXPECT_EQ(slots(), fmt::format("0:{}x3 1:{}x1 2:{}x20", kSilverPaper, kWood, kSilverPaper));

    // The card is owned already, so the draw turns into 10 fragments. The award list holds this
    // draw only; the new card from the one before is gone.
    draw(fmt::format("[{}]", kFirstHero));
    EXPECT_THAT(model().getAwardCardList(), ElementsAre(cardAward{cardAward::Fragments, kFirstHero, 10}));
    EXPECT_EQ(cards().getById(kFirstHero)->fragments, 10);
}

TEST_F(DrawModel, ATenDrawListsNewCardsOnceAndTalliesTheirCopiesAtTheEnd) {
    // This spells out 3, book, 3, 1, 5, 5, 3, 5, 5, 5. Card 3 comes three times, once as new and
    // twice as a copy, which makes 20 fragments. Card 5 comes five times and makes 40. Card 1 was
    // owned before, so its single draw makes 10.
    draw(fmt::format("[{0},{1},{0},{2},{3},{3},{0},{3},{3},{3}]", kNewCard, kBook, kFirstHero, kOtherCard),
         R"({"itemId":33001,"amount":10})");
    EXPECT_THAT(
        model().getAwardCardList(),
        ElementsAre(cardAward{cardAward::NewCard, kNewCard, 0}, cardAward{cardAward::Item, kBook, 0},
                    cardAward{cardAward::NewCard, kOtherCard, 0}, cardAward{cardAward::Fragments, kNewCard, 20},
                    cardAward{cardAward::Fragments, kFirstHero, 10}, cardAward{cardAward::Fragments, kOtherCard, 40}));
    EXPECT_EQ(cards().getById(kNewCard)->fragments, 20);
    EXPECT_EQ(cards().getById(kOtherCard)->fragments, 40);
    EXPECT_EQ(bag().getItemAmountByItemId(kBook), 1);
    // The ten sheets need both stacks: 4 from the first and 6 from the second leave 14.
    EXPECT_EQ(bag().getItemAmountByItemId(kSilverPaper), 14);
}

TEST_F(DrawModel, TheCostIsSpentThoughNothingWasDrawn) {
    draw("[]", R"({"itemId":33001,"amount":10})");
    EXPECT_THAT(model().getAwardCardList(), IsEmpty());
    EXPECT_EQ(bag().getItemAmountByItemId(kSilverPaper), 14);
}

TEST_F(DrawModel, PoolsAndTodaysCountAreReadAndDefaulted) {
    std::vector<int>& listed = listen(ExtractCardEvent::UPDATE_EXTRACT_CARD_GOODS_LIST_VIEW);
    receive(R"(0143 [{"id":2,"todayLotteryAmountMax":50,"costItemId":33002,"srCharacterCardList":[2,4]},{"id":3}])");
    ASSERT_NE(model().getGoodsListData(2), nullptr);
    EXPECT_EQ(model().getGoodsListData(2)->costItemId, 33002);
    EXPECT_THAT(model().getGoodsListData(2)->srCharacterCardList, ElementsAre(2, 4));
    EXPECT_EQ(model().getGoodsListData(3)->todayLotteryAmountMax, 0);
    EXPECT_EQ(model().getGoodsListData(1), nullptr);
    // Each pool frame replaces the whole list, so pool 2 is gone after an empty one. The event is
    // sent for the empty list too, which makes two.
    receive("0143 []");
    EXPECT_EQ(model().getGoodsListData(2), nullptr);
    EXPECT_EQ(listed.size(), 2U);

    receive(R"(0212 {"todayLotteryCount":11})");
    EXPECT_EQ(model().getTodayLotteryCount(), 11);
}

TEST_F(DrawModel, ADrawOfTheOlderCommandKeepsTheAwards) {
    draw(fmt::format("[{}]", kBook));
    // Registered after the first draw, so the one event counted below belongs to frame 0144.
    std::vector<int>& shown = listen(ExtractCardEvent::UPDATE_EXTRACT_GET_CARD_LIST);
    receive("0144 [3,4]");
    EXPECT_THAT(model().getAwardCardList(), ElementsAre(cardAward{cardAward::Item, kBook, 0}));
    EXPECT_EQ(shown.size(), 1U);
}

// Whatever the server says, nothing is lost, nothing breaks, and the log says what was passed over.
TEST_F(DrawModel, BadReplies) {
    expectLog("rejected 0");
    // Valid JSON, but with 5000 entries it is refused whole: no book is added and no paper spent.
    const std::string thousands = fmt::format("[{}]", fmt::join(std::vector(5000, kBook), ","));
    struct Case {
        std::string frame;
        std::string awards;
        int papers;
        int books;
    };
    // The first four frames are refused whole and come while the award list is still empty. The
    // next two have a missing or a negative cost: the book is given and the paper stays at 24. In
    // the last, five bad entries are skipped, among them an id written as a string, and the one
    // good book is given and paid for.
    const std::vector<Case> cases = {
        {"0222 not json", "", 24, 0},
        {R"(0222 {"result":3,"cost":{"itemId":33001,"amount":1}})", "", 24, 0},
        {R"(0222 {"result":"[3]","cost":{"itemId":33001,"amount":1}})", "", 24, 0},
        {fmt::format(R"(0222 {{"result":{},"cost":{{"itemId":33001,"amount":1}}}})", thousands), "", 24, 0},
        {R"(0222 {"result":[32001]})", "3:32001", 24, 1},
        {R"(0222 {"result":[32001],"cost":{"itemId":33001,"amount":-5}})", "3:32001", 24, 1},
        {R"(0222 {"result":[999,0,-3,99999,"32001",32001],"cost":{"itemId":33001,"amount":1}})", "3:32001", 23, 1},
    };
    for (const Case& each : cases) {
        // Refilled for each case, so the expected amounts do not depend on the cases before.
        fill({{kSilverPaper, 4}, {kWood, 1}, {kSilverPaper, 20}});
        receive(each.frame);
        std::string awards;
        for (const cardAward& award : model().getAwardCardList()) {
            awards += fmt::format("{}{}:{}", awards.empty() ? "" : " ", award.kind, award.id);
        }
        EXPECT_EQ(awards, each.awards) << each.frame.substr(0, 80);
        EXPECT_EQ(bag().getItemAmountByItemId(kSilverPaper), each.papers) << each.frame.substr(0, 80);
        EXPECT_EQ(bag().getItemAmountByItemId(kBook), each.books) << each.frame.substr(0, 80);
    }
    // Only the avatar is left: card 3 in the string "[3]" was not given.
    EXPECT_EQ(cards().getCards().size(), 1U);
    EXPECT_GE(logCount("rejected 0222 NEW_CHARACTER_CARD_POOL_LOTTERY"), 7);
    // The line must be absent here, so that the count of 1 further down can only come from the
    // frame with the quoted item id.
    EXPECT_EQ(logCount(R"(NEW_CHARACTER_CARD_POOL_LOTTERY: {"itemId":"33001")"), 0);
    fill({{kSilverPaper, 4}, {kWood, 1}, {kSilverPaper, 20}});
    receive(R"(0222 {"result":[32001],"cost":{"itemId":"33001","amount":1}})");
    EXPECT_EQ(bag().getItemAmountByItemId(kSilverPaper), 24) << "a cost of no number is not spent";
    EXPECT_EQ(logCount(R"(NEW_CHARACTER_CARD_POOL_LOTTERY: {"itemId":"33001")"), 1);

    // Mistyped members read as 0 or empty, as missing ones do, and are told.
    receive("0143 {}");
    receive(
        R"(0143 [{"id":"1","todayLotteryAmountMax":50},7,{"id":2,"costItemId":"33002"},)"
        R"({"id":3,"ruleIdList":["x"]},{"id":4,"srCharacterCardList":4},{"id":5,"ssrLotteryAmountMax":99999999999}])");
    // One for the object in place of a list, then six for the list: the quoted id, the bare 7, the
    // quoted cost, the "x", the 4 in place of a list and the number too large for an int.
    EXPECT_EQ(logCount("rejected 0143"), 7);
    // The quoted id reads as 0, so this pool is found under 0 and keeps its valid maximum.
    EXPECT_EQ(model().getGoodsListData(0)->todayLotteryAmountMax, 50);
    EXPECT_EQ(model().getGoodsListData(2)->costItemId, 0);
    EXPECT_THAT(model().getGoodsListData(4)->srCharacterCardList, IsEmpty());
    receive("0212 []");
    receive(R"(0212 {"todayLotteryCount":"11"})");
    receive(R"(0212 {"todayLotteryCount":1.5})");
    // The last frame's 1.5 is cut down to 1 and still logged as rejected.
    EXPECT_EQ(model().getTodayLotteryCount(), 1);
    EXPECT_EQ(logCount("rejected 0212"), 3);
}

}  // namespace
}  // namespace kyv
