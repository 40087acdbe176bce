#include "systems/trade/DispatchCenterModel.h"

#include "core/MainGame.h"
#include "foundation/events/EventNames.h"
#include "tests/Classes/systems/Holdings.h"

namespace kyv {
namespace {

class OrderModel : public Holdings {
protected:
    static constexpr int kStorehouse = 40;
    static constexpr int kFarm = 5;

    OrderModel() { model().clearData(); }
    ~OrderModel() override { model().clearData(); }

    static DispatchCenterModel& model() { return *DispatchCenterModel::getInstance(); }
    /// The ids of the board, finished ones marked with a *.
    static std::string board() {
        std::string text;
        for (const DispatchEntrust* entrust : model().getEntrustList()) {
            text += fmt::format("{}{}{}", text.empty() ? "" : " ", entrust->id, entrust->finish ? "*" : "");
        }
        return text;
    }
};

TEST_F(OrderModel, ABoardReadsWhatItHasAndDefaultsTheRest) {
    receive(R"(0215 {"count":3,"refreshCount":1,"listEntrusts":[
        {"id":7,"npcId":2,"finish":1,"require":{"cityExp":5000000000,"money":40,"itemList":[{"itemId":3001}]},
         "reward":{"rechargeableCoin":3,"npcApproveMap":[{"targetId":12},{"value":4}],"cardApproveMap":[null]}},
        {"id":8,"cardId":1,"finish":true},
        {"id":7,"finish":false}]})");
    EXPECT_EQ(board(), "7 8* 7");

    const DispatchEntrust& first = *model().getEntrustList()[0];
    EXPECT_EQ(first.npcId, 2);
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(first.refreshCount, 1);
    EXPECT_EQ(first.require.cityExp, 5'000'000'000);
    EXPECT_EQ(first.require.money, 40);
    EXPECT_EQ(first.require.itemList, (std::vector<idAndAmount>{{3001, 0}}));
    EXPECT_EQ(first.reward.rechargeableCoin, 3);
    EXPECT_EQ(first.reward.npcApproveMap, (std::vector<idAndAmount>{{12, -1}, {-1, 4}}));
    EXPECT_EQ(first.reward.cardApproveMap, (std::vector<idAndAmount>{{-1, -1}}));
    // The later of two orders with one id is the one found.
    EXPECT_EQ(model().getTaskById(7), model().getEntrustList()[2]);
    EXPECT_EQ(model().getTaskById(9), nullptr);

    // Each of the three boards replaces the last; anything else is no board.
    for (const std::string_view frame :
         {R"(0214 {"listEntrusts":[{"id":1}]})", R"(0223 {"listEntrusts":[{"id":2}]})", "0213 {}"}) {
        receive(frame);
    }
    EXPECT_EQ(board(), "2");
    expectLog("rejected 02");
    for (const std::string_view frame : {R"(0223 {"count":3})", "0215 ERROR", R"(0214 [{"id":1}])"}) {
        receive(R"(0215 {"listEntrusts":[{"id":1}]})");
        receive(frame);
        EXPECT_EQ(board(), "") << frame;
    }
    EXPECT_EQ(logCount("rejected 0215 GET_DISPATCH_CENTER_ENTRUST: ERROR"), 1);
    EXPECT_EQ(logCount("rejected 0214 REFRESH_ENTRUST: [{\"id\":1}]"), 1);
}

TEST_F(OrderModel, SubmittingPaysWhatTheOrderAsksAndTellsTheServer) {
    // Of two orders with one id, the later is paid, and both are done.
    receive(R"(0215 {"listEntrusts":[{"id":4},{"id":4,"require":{"money":30,"rechargeableCoin":2,"cityExp":5,
        "itemList":[{"itemId":12001,"amount":6}]}},{"id":5}]})");
    fill({{kWood, 4}, {kStone, 1}, {kWood, 5}});
    game().money = 30;
    game().diamond = 2;
    game().townExp = 5;
    sent();
    const auto& redraws = listen(GameCustomEvent::UPDATE_DISPATH_CENTER_VIEW);

    model().submit(kStorehouse, 4, kFarm);
    deliverEvents();
    EXPECT_EQ(sent(), (Frames{"0213 40,4,5"}));
    EXPECT_EQ(game().money, 0);
    EXPECT_EQ(game().diamond, 0);
    EXPECT_EQ(game().townExp, 0);
    EXPECT_EQ(slots(), "1:12002x1 2:12001x3");
    EXPECT_EQ(board(), "4* 4* 5");
    EXPECT_EQ(redraws.size(), 1u);

    // A finished order is never paid again, however often it is submitted before the next board.
    game().money = 30;
    game().diamond = 2;
    game().townExp = 5;
    model().submit(kStorehouse, 4, kFarm);
    EXPECT_EQ(sent(), Frames{});
    EXPECT_EQ(game().money, 30);
}

TEST_F(OrderModel, AnOrderThatThePurseCannotPayIsLeftAlone) {
    receive(R"(0215 {"listEntrusts":[{"id":1,"require":{"money":10}},{"id":2,"require":{"rechargeableCoin":1}},
        {"id":3,"require":{"cityExp":5000000000}}]})");
    game().money = 9;
    game().diamond = 0;
    game().townExp = 100;
    sent();
    for (const int id : {1, 2, 3, 4}) {
        model().submit(kStorehouse, id, kFarm);
    }
    EXPECT_EQ(sent(), Frames{});
    EXPECT_EQ(board(), "1 2 3");
    EXPECT_EQ(game().money, 9);
    EXPECT_EQ(game().townExp, 100);
}

// The server refuses an order whose reward finds no room, and gives back what was paid: the board that it sends
// back says which, and only then is the player told.
TEST_F(OrderModel, ThePlayerIsToldWhatCameOfAnOrderOnceTheServersBoardSaysIt) {
    const std::string_view board = R"({"listEntrusts":[{"id":1,"require":{"money":10},"reward":{"money":80,
        "itemList":[{"itemId":8006,"amount":3}]}},{"id":2,"require":{"money":10},"reward":{"money":50}}]})";
    receive(fmt::format("0215 {}", board));
    game().money = 20;
    takeToasts();
    model().submit(kStorehouse, 1, kFarm);
    model().submit(kStorehouse, 2, kFarm);
    EXPECT_THAT(takeToasts(), testing::IsEmpty());

    // A board that is no answer to them, and one that shows only the first handed in.
    receive(fmt::format("0214 {}", board));
    receive(R"(0223 {"listEntrusts":[{"id":1,"finish":true}]})");
    EXPECT_THAT(takeToasts(), testing::ElementsAre("订单已交付，获得铜钱×80、胡萝卜种子×3！"));
    receive(R"(0223 {"listEntrusts":[{"id":1,"finish":true},{"id":2,"finish":false}]})");
    EXPECT_THAT(takeToasts(), testing::ElementsAre("订单未能交付，所付已退回。"));
    receive(R"(0223 {"listEntrusts":[{"id":1,"finish":true},{"id":2,"finish":true}]})");
    EXPECT_THAT(takeToasts(), testing::IsEmpty()) << "each order is told of once";
}

TEST_F(OrderModel, TheRequestsNameTheStorehouseAndItsMap) {
    model().reqGetDispatchList(kStorehouse, kFarm);
    model().refreshEntrust(kStorehouse, kFarm);
    model().finishEntrust(kStorehouse, 9, kFarm);
    EXPECT_EQ(sent(), (Frames{"0215 40,5", "0214 40,5", "0213 40,9,5"}));
}

}  // namespace
}  // namespace kyv
