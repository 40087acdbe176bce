/*
 * Runs the store against a recorded socket: a test feeds in server replies, taps through the
 * screens and checks the requests, toasts, pop-ups and balances that follow. A 0151 reply fills
 * the RechargeModel, the open RechargeView lays its products out as a grid, and a tap leads
 * through a confirmation or a package pop-up to a 0148 purchase, whose reply settles the balance.
 * Replies 0232, 0149 and 0150 deal with purchase limits and the month card's rewards. Model,
 * player and socket are shared singletons, so the fixture resets them, and sent() and takeToasts()
 * empty what they return, so calls to them also mark where a check begins.
 */
#include <gmock/gmock.h>

#include "actors/player/Player.h"
#include "core/screens/login/AntiAddictionView.h"
#include "core/screens/popups/CommomPopView.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "net/WSManager.h"
#include "systems/visits/VisitSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/hud/MainView.h"
#include "views/trade/MonthCardDailyConfirmView.h"
#include "views/trade/RechargePayFinishView.h"
#include "views/trade/RechargePopups.h"
#include "views/trade/RechargeView.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The store's model, its screens and the store's replies, over a socket that only listens.
class Store : public Holdings {
protected:
    // The model and the reply queue outlive a single test, so both are cleared here, and the
    // closing sent() drops whatever the setup itself sent. The balances are chosen to be compared
    // with prices below: 100 jade just pays for a product at 100, while 9 friend coins fall short
    // of 10.
    Store() {
        player_ = make<Player>();
        Player::instance = player_;
        game().diamond = 100;
        game().friendCoins = 9;
        game().playerAge = 30;
        RechargeModel::getInstance()->clearData();
        WSManager::instance->purchaseReplyQueue.clear();
        sent();
    }
    // A destructor's body runs before the members are destroyed, so the global pointer is reset
    // while player_ still holds the object.
    ~Store() override { Player::instance = nullptr; }

    static RechargeModel& model() { return *RechargeModel::getInstance(); }

    /// A product in the server's words.
    static std::string product(int id, std::string_view priceType, int price, std::string_view name = "货",
                               int limit = 0) {
        // The doubled braces are fmt's escape for literal ones. Each product carries the same
        // reward: 500 money, 20 card experience, two of item 8006 and none of item 8002. A package
        // pop-up lists all four as lines, while the toast after a purchase names only the money
        // and item 8006.
        return fmt::format(R"({{"productType":"PACKAGE","productId":{},"priceType":"{}","price":{},"name":"{}",)"
                           R"("amountLimit":{},"imageId":101,"product":{{"money":500,"cardExp":20,)"
                           R"("itemList":[{{"itemId":8006,"amount":2}},{{"itemId":8002,"amount":0}}]}}}})",
                           id, priceType, price, name, limit);
    }
    // Goes in as a 0151 reply, the same way a server's list would, and replaces the former one.
    // The text starts as "[", so a length above 1 means that a product is already there and a
    // comma is due; no products give "[]".
    void listProducts(const std::vector<std::string>& products) {
        std::string list = "[";
        for (const std::string& one : products) {
            list += (list.size() > 1 ? "," : "") + one;
        }
        receive("0151 " + list + "]");
    }

    // Events raised by opening are delivered before the reference is handed out, so a test may
    // send its product list straight away.
    RechargeView& openStore() {
        views().showView(UINAME::Recharge);
        deliverEvents();
        return view<RechargeView>(UINAME::Recharge);
    }
    /// The cells of the store's grid, and the pictures that lie over them.
    static std::vector<Node*> children(std::string_view panel) {
        // The store has to be open, since the panel is looked up in the shown view. The pointers
        // are borrowed: a new product list or a closed store may leave them dangling, so callers
        // fetch them afresh.
        std::vector<Node*> found;
        for (const Ref<Node>& child : view<RechargeView>(UINAME::Recharge).widget<Node>(panel).children()) {
            found.push_back(child.get());
        }
        return found;
    }
    static std::vector<std::string> pictures() {
        std::vector<std::string> names;
        for (Node* node : children("Panel_scrollimg")) {
            // A child that is no image, or an image without a frame, adds an empty name, so the
            // result keeps one entry for each child.
            const auto* image = dynamic_cast<ui::Image*>(node);
            names.push_back(image && image->frame() ? image->frame()->name : "");
        }
        return names;
    }
    // The panel holds two children for each product, with the product's cell first, so product 1
    // is child 2. The index follows the grid's order by id, not the order in which the products
    // were listed.
    void tapProduct(int index) { tap(*children("Panel_scrollother").at(2 * index)); }
    static long count(const std::vector<std::string>& names, std::string_view name) {
        return std::ranges::count(names, name);
    }

    /// The notice's pictures that show, to compare with those of a notice of a known type.
    static std::vector<std::string> noticePictures(AntiAddictionView& notice) {
        std::vector<std::string> shown;
        for (int n = 1; n <= 11; ++n) {
            const std::string name = fmt::format("Image_tisp{}", n);
            // A picture that the layout lacks is skipped like a hidden one.
            if (const Node* picture = notice.findWidget<Node>(name); picture && picture->isVisible()) {
                shown.push_back(name);
            }
        }
        return shown;
    }
    // Builds a notice that is never shown and sets its type, so the expected pictures come from
    // the view itself and need no list of names here.
    static std::vector<std::string> noticePicturesOf(int type) {
        const Ref<AntiAddictionView> reference = AntiAddictionView::create();
        reference->setViewType(type);
        return noticePictures(*reference);
    }

    Ref<Player> player_;
};

TEST_F(Store, AListReplyReplacesTheProductsAndReadsEachFieldAsItStands) {
    // The reference stays bound to the listener's record, so its size grows with each event and
    // can be read again later.
    const std::vector<int>& told = listen(RechargeEvent::UPDATE_RECHARGE_GOODS_LIST_VIEW);
    // The second product leaves most fields out and writes isOnSale as the number 1, which does
    // not count as true. The empty object in the first one's itemList still counts as an entry,
    // hence three.
    receive(R"(0151 [{"productId":9,"priceType":"RMB","price":1999,"name":"甲","isOnSale":true,"timeLimit":5,
        "pendingProduct":{"cityExp":3,"rechargeableCoin":4,"itemList":[{"itemId":1},{"itemId":2,"amount":3},{}]}},
        {"productId":2,"isOnSale":1}])");
    // The model keeps the order of the reply, 9 before 2; sorting is left to the view.
    const std::vector<IRechargeProduct> products = model().getGoodsListData();
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].productId, 9);
    EXPECT_EQ(products[0].name, "甲");
    EXPECT_TRUE(products[0].isOnSale);
    EXPECT_FALSE(products[1].isOnSale);
    EXPECT_EQ(products[0].pendingProduct.cityExp, 3);
    EXPECT_EQ(products[0].pendingProduct.rechargeableCoin, 4);
    EXPECT_THAT(products[0].pendingProduct.itemList, testing::SizeIs(3));
    EXPECT_EQ(products[0].pendingProduct.itemList[1].amount, 3);
    EXPECT_EQ(products[1].pendingProduct.money, 0);
    EXPECT_THAT(products[1].product.itemList, IsEmpty());
    EXPECT_EQ(told.size(), 1u);

    // A body that is no list empties it, with a line in the log, and the store is told all the same.
    expectLog("rejected 0151 GET_PRODUCT_LIST");
    // A valid list goes in before each bad body, so an empty result proves that the bad body
    // cleared it. Each round tells the store twice, which with the first reply makes 1 + 4 * 2 =
    // 9.
    for (const char* body : {"{}", "7", "[", ""}) {
        listProducts({product(1, "RMB", 1)});
        receive(fmt::format("0151 {}", body));
        EXPECT_THAT(model().getGoodsListData(), IsEmpty()) << body;
    }
    EXPECT_EQ(logCount("rejected 0151 GET_PRODUCT_LIST"), 4);
    EXPECT_EQ(told.size(), 9u);
}

TEST_F(Store, TheRequestsHaveTheirWireForms) {
    // Jade travels as 3 in the last place; the payment buttons further down send 0 and 1 there.
    model().reqBuyProduct(0, 7, PayType::Jade);
    model().reqGetProductList(3);
    model().reqCancelOrder(42);
    EXPECT_EQ(sent(), (Frames{"0148 0,7,3", "0151 3", "0153 42"}));
}

// A purchase in jade takes it before it asks; a refusal gives it back, and only a purchase that went through shows
// the picture of its tab.
TEST_F(Store, ARefusedPurchaseGivesBackItsJadeAndSaysSoAndADoneOneSaysWhatArrived) {
    struct Case {
        std::string_view reply;
        int jade;
        bool done, notice;
        std::vector<std::string> toasts;
    };
    const std::vector<std::string> arrived{"获得了铜钱×500、胡萝卜种子×2！"};
    const std::vector<std::string> refused{"购买未成功，没有扣除任何费用。"};
    // An empty reply counts as success just as "OK" does, and the 60 jade stay spent. Of the
    // refusals, "-2" opens the age notice and gives no toast, while the others give the toast and
    // no notice.
    const Case cases[] = {
        {"OK", 40, true, false, arrived},    {"", 40, true, false, arrived},        {"-2", 100, false, true, {}},
        {"-10", 100, false, false, refused}, {"ERROR", 100, false, false, refused}, {"-", 100, false, false, refused},
    };
    for (const auto& [reply, jade, done, notice, toasts] : cases) {
        SCOPED_TRACE(reply);
        // Closes the pop-ups of the round before, which would otherwise still count as open in the
        // checks below.
        views().hideAll();
        game().diamond = 100;
        openStore();
        listProducts({product(7, "RECHARGE_COIN", 60)});
        tapProduct(0);
        tap("btn_yes");
        // The price is gone before any reply has come: 100 - 60 = 40.
        EXPECT_EQ(game().diamond, 40);
        // Contains is used because opening the store may send requests of its own. Reading them
        // also empties the record, so the 0232 request checked at the end can only stem from the
        // reply.
        EXPECT_THAT(sent(), testing::Contains("0148 0,7,3"));
        takeToasts();
        receive(fmt::format("0148 {}", reply));
        EXPECT_EQ(game().diamond, jade);
        EXPECT_EQ(isOpen(UINAME::RechargePayFinish), done);
        EXPECT_EQ(isOpen(UINAME::AntiAddiction), notice);
        EXPECT_EQ(takeToasts(), toasts);
        // The month card's count is asked again, whatever the answer.
        EXPECT_THAT(sent(), testing::Contains("0232 1,1"));
    }
}

TEST_F(Store, TheGridSortsByIdAndDividesItsRows) {
    struct Case {
        int tab;
        std::vector<int> ids;
        float cellWidth;
        long rowDividers, columnDividers;
    };
    // On tab 4 three columns, else four; a row divider under every full row that another follows, column dividers on
    // even rows only.
    const Case cases[] = {
        {1, {9, 2, 5, 4, 3}, 273, 1, 3},
        {4, {1, 2, 3, 4, 5, 6}, 356, 1, 2},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 273, 2, 4},
    };
    for (const auto& [tab, ids, cellWidth, rowDividers, columnDividers] : cases) {
        views().hideAll();
        RechargeView& store = openStore();
        // The tab is chosen before the list arrives, since it decides the number of columns.
        store.selectTab(tab);
        std::vector<std::string> products;
        for (const int id : ids) {
            products.push_back(product(id, "FREE_COIN", 1));
        }
        listProducts(products);
        std::vector<int> shown;
        std::ranges::transform(store.shownProducts(), std::back_inserter(shown), &IRechargeProduct::productId);
        EXPECT_TRUE(std::ranges::is_sorted(shown));
        EXPECT_EQ(children("Panel_scrollother").at(0)->size().width, cellWidth);
        EXPECT_EQ(count(pictures(), "recharge/img13.png.png"), columnDividers) << tab;
        const auto& grid = store.widget<ui::ScrollView>("ScrollView_bg");
        const int columns = tab == 4 ? 3 : 4;
        // The division is done in whole numbers and rounds up before the cast: nine products on
        // four columns give (9 + 3) / 4 = 3 rows, or 795 high. The grid never becomes lower than
        // its own window.
        const float rows = static_cast<float>((ids.size() + columns - 1) / columns);
        EXPECT_EQ(grid.innerSize().height, std::max(grid.size().height, rows * 265));
        long rowLines = 0;
        for (Node* node : children("Panel_scrollimg")) {
            const auto* image = dynamic_cast<ui::Image*>(node);
            // The null checks come first because a child may be no image or have no frame; the
            // comparison then adds 1 or 0.
            rowLines += image && image->frame() && image->frame()->name.ends_with("bg/img2.png");
        }
        EXPECT_EQ(rowLines, rowDividers) << tab;
    }
}

TEST_F(Store, ATapAsksBeforeItBuysAndChecksThePurse) {
    RechargeView& store = openStore();
    listProducts(
        {product(3, "FREE_COIN", 10, "花篮"), product(4, "RMB", 1999, "宝玉"), product(5, "RECHARGE_COIN", 100)});
    // Drops the requests made by opening the store, so that the checks for an empty or exact list
    // below see only what the taps cause.
    sent();
    EXPECT_EQ(store.widget<ui::Text>("Text_yuanbao").string(), "9");

    tapProduct(0);
    EXPECT_EQ(view<CommomPopView>(UINAME::CommomPop).widget<ui::Text>("text_word").string(),
              "确定花费10柳枝购买花篮？");
    // The purse is checked after the confirmation: 9 coins do not cover 10, so a toast appears and
    // no request goes out.
    tap("btn_yes");
    EXPECT_THAT(takeToasts(), ElementsAre("柳枝不足。"));
    EXPECT_THAT(sent(), IsEmpty());

    // Jade to the last piece.
    tapProduct(2);
    // A balance equal to the price is enough, so 100 jade go down to 0.
    tap("btn_yes");
    EXPECT_EQ(game().diamond, 0);
    EXPECT_EQ(sent(), (Frames{"0148 0,5,3"}));
    // The balance label follows on the next frame, not at the moment of the purchase.
    step();
    EXPECT_EQ(store.widget<ui::Text>("Text_tongqian").string(), "0");

    // Money goes through the payment choice.
    tapProduct(1);
    EXPECT_EQ(view<CommomPopView>(UINAME::CommomPop).widget<ui::Text>("text_word").string(),
              "确定花费19人民币购买宝玉？");
    // Confirming a price in RMB only opens the choice of payment, so no request may have gone out
    // yet. The price 1999 is shown as 19: hundredths, with the rest cut off.
    tap("btn_yes");
    EXPECT_TRUE(isShowing("Button_pay1"));
    std::vector<bool> selected;
    for (Node* node : children("Panel_scrollother")) {
        // The cast picks out the product cells from the panel's other children, so the three flags
        // stand for the products 3, 4 and 5 in order.
        if (const auto* cell = dynamic_cast<RechargeItem*>(node)) {
            selected.push_back(cell->isSelected());
        }
    }
    EXPECT_THAT(selected, ElementsAre(false, true, false));
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Store, ThePaymentChoiceAsksTheAge) {
    struct Case {
        int age;
        std::string_view button;
        Frames sent;
        bool notice, choiceStays;
    };
    // At 18 the request goes out and the choice closes. At 12 it goes out as well, but the notice
    // appears and the choice stays open. At 7 the notice comes instead of the request.
    const Case cases[] = {
        {18, "Button_pay2", {"0148 0,4,1"}, false, false},
        {12, "Button_pay1", {"0148 0,4,0"}, true, true},
        {12, "Button_pay2", {"0148 0,4,1"}, true, true},
        {7, "Button_pay1", {}, true, true},
    };
    for (const auto& [age, button, frames, notice, choiceStays] : cases) {
        SCOPED_TRACE(age);
        views().hideAll();
        game().playerAge = age;
        openStore();
        listProducts({product(4, "RMB", 600)});
        tapProduct(0);
        tap("btn_yes");
        // Clears the requests of opening and listing, so the frames compared next belong to the
        // payment button alone.
        sent();
        tap(button);
        EXPECT_EQ(sent(), frames);
        EXPECT_EQ(isOpen(UINAME::AntiAddiction), notice);
        EXPECT_EQ(isShowing("Button_pay1"), choiceStays);
        if (age <= 7) {
            EXPECT_EQ(noticePictures(view<AntiAddictionView>(UINAME::AntiAddiction)), noticePicturesOf(7));
        }
    }
}

TEST_F(Store, ARewardListsItsLinesInOrderAsWideAsTheyNeed) {
    // Money leads the lines although the card experience is given first here, then come the items
    // in their own order. An amount of 0 still makes a line.
    RechargeReward reward{.cardExp = 20, .money = 500, .itemList = {{8006, 2}, {8002, 0}}};
    const std::vector<RewardLine> lines = rewardLines(reward);
    std::vector<std::pair<std::string, int>> read;
    // An item is told by its id and a currency by its amount, so one list of pairs can check both
    // order and content.
    std::ranges::transform(lines, std::back_inserter(read), [](const RewardLine& line) {
        return std::pair(line.kind, line.kind == "item" ? line.itemId : line.amount);
    });
    EXPECT_THAT(read, ElementsAre(std::pair("money", 500), std::pair("cardExp", 20), std::pair("item", 8006),
                                  std::pair("item", 8002)));

    RechargeView& store = openStore();
    store.selectTab(2);
    listProducts({product(2, "RMB", 1800, "礼包")});
    tapProduct(0);
    auto* pop = store.childByName<RechargeBuyPop>("BigPackage");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->widget<ui::Text>("Text_price").string(), "18");
    // The button stays hidden until a 0232 reply tells how much has been bought; opening the
    // pop-up sends the question for product 2.
    EXPECT_FALSE(pop->widget("Button_buy").isVisible());
    EXPECT_THAT(sent(), testing::Contains("0232 1,2"));
    const auto& list = pop->widget<ui::ScrollView>("ScrollView_award1");
    // Four lines of 200 need 800, unless the window is wider already.
    EXPECT_EQ(list.innerSize().width, std::max(list.size().width, 200.f * 4));
    const auto& cells = list.inner().children();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->childByName<ui::Text>("txt_name")->string(), "铜钱");
    EXPECT_EQ(cells[0]->childByName<ui::Text>("txt_amount")->string(), "500");
    EXPECT_EQ(cells[2]->childByName<ui::Text>("txt_name")->string(), templateOf(8006).name);
    EXPECT_EQ(cells[2]->childByName<ui::Text>("txt_amount")->string(), "2");

    // The month card's lists: twelve lines are 2400 wide, and none leaves the scene's width.
    IRechargeProduct card{.name = "月卡礼包"};
    card.product.itemList.assign(12, {8006, 1});
    const Ref<RechargeBuyMonthCard> month = RechargeBuyMonthCard::create();
    // Taken before setData, since that call lays the lists out and could change the width that
    // serves as the reference.
    const float sceneWidth = month->widget<ui::ScrollView>("ScrollView_award2").innerSize().width;
    // Only a pointer is passed; card is declared before month and so is destroyed after it.
    month->setData(&card, 1);
    EXPECT_EQ(month->widget<ui::ScrollView>("ScrollView_award1").innerSize().width, 2400);
    EXPECT_EQ(month->widget<ui::ScrollView>("ScrollView_award2").innerSize().width, sceneWidth);
    EXPECT_THAT(month->widget<ui::ScrollView>("ScrollView_award2").inner().children(), IsEmpty());
}

TEST_F(Store, APackagesCurrenciesHaveTheirPicturesAsLargeAsEachOther) {
    RechargeView& store = openStore();
    store.selectTab(2);
    listProducts({R"({"productType":"PACKAGE","productId":3,"priceType":"RMB","price":100,"name":"礼包",)"
                  R"("amountLimit":0,"imageId":101,"product":{"money":500,"rechargeableCoin":100,"cityExp":50}})"});
    tapProduct(0);
    auto* pop = store.childByName<RechargeBuyPop>("BigPackage");
    ASSERT_NE(pop, nullptr);
    const auto& cells = pop->widget<ui::ScrollView>("ScrollView_award1").inner().children();
    ASSERT_EQ(cells.size(), 3u);
    // The lines come as jade, copper and city experience, although the reply names the money
    // first.
    std::vector<std::string> names;
    std::vector<float> widths;
    for (const Ref<Node>& cell : cells) {
        names.push_back(cell->childByName<ui::Text>("txt_name")->string());
        const auto* icon = cell->childByName<ui::Image>("img_icon");
        // Stops the test before a missing frame is used, with the name of the line that lacks its
        // picture.
        ASSERT_NE(icon->frame(), nullptr) << names.back();
        // Measured as drawn on screen, with all scaling applied, because the source pictures
        // differ in size. The widths may differ from the first by 15 percent.
        widths.push_back(icon->worldBox().width);
    }
    EXPECT_THAT(names, ElementsAre("宝玉", "铜钱", "城市经验"));
    EXPECT_EQ(cells[2]->childByName<ui::Image>("img_icon")->frame()->name, "common/item_common_exp.png");
    // The jade and the town's experience are drawn at 1, the copper at 0.3: on screen they stand alike.
    for (const float width : widths) {
        EXPECT_NEAR(width, widths[0], widths[0] * 0.15f)
            << "the pictures' widths " << widths[0] << ", " << widths[1] << ", " << widths[2];
    }
}

TEST_F(Store, ALimitReplyShowsABuyButtonWhileTheProductMayBeBought) {
    struct Case {
        std::string_view reply;
        std::string_view popup;
        bool shown;
        Frames sent;
    };
    // The limit of product 7 is 3, so 3 bought hides the button and 2 shows it, while a reply for
    // another product type leaves it hidden. For the unlisted product 8 the button goes between
    // 999986 and 999987. The month card has a limit of 0, yet 0 bought shows its button; 1 bought
    // hides it and asks for the rewards with 0149.
    const Case cases[] = {
        {R"({"productId":7,"purchasedAmount":3,"productType":"PACKAGE"})", "BigPackage", false, {}},
        {R"({"productId":7,"purchasedAmount":2,"productType":"PACKAGE"})", "BigPackage", true, {}},
        {R"({"productId":7,"purchasedAmount":2,"productType":"GOODS"})", "BigPackage", false, {}},
        // A package that the store does not list.
        {R"({"productId":8,"purchasedAmount":999986,"productType":"PACKAGE"})", "BigPackage", true, {}},
        {R"({"productId":8,"purchasedAmount":999987,"productType":"PACKAGE"})", "BigPackage", false, {}},
        {R"({"productId":1,"purchasedAmount":0,"productType":"PACKAGE"})", "MonthCard", true, {}},
        {R"({"productId":1,"purchasedAmount":1,"productType":"PACKAGE"})", "MonthCard", false, {"0149 "}},
    };
    for (const auto& [reply, popup, shown, frames] : cases) {
        SCOPED_TRACE(reply);
        views().hideAll();
        RechargeView& store = openStore();
        store.selectTab(2);
        listProducts({product(7, "RMB", 100, "礼包", 3), product(1, "RMB", 3000, "月卡礼包")});
        // The month card is listed second but has the lower id, so it stands at index 0.
        tapProduct(popup == "MonthCard" ? 0 : 1);
        sent();
        receive(fmt::format("0232 {}", reply));
        EXPECT_EQ(store.childByName<RechargeRewardPop>(popup)->widget("Button_buy").isVisible(), shown);
        EXPECT_EQ(sent(), frames);
    }
    expectLog("rejected 0232");
    for (const char* body : {"[]", "", "{"}) {
        receive(fmt::format("0232 {}", body));
    }
    EXPECT_EQ(logCount("rejected 0232"), 3);
    // A guest asks for no rewards, and a reply finds no pop-up once the store has closed.
    VisitSystem::instance->zovIrUveToGuest(2);
    // The month card's pop-up is still open from the last case, where this same reply sent "0149
    // "; during a visit it must not.
    receive(R"(0232 {"productId":1,"purchasedAmount":1,"productType":"PACKAGE"})");
    VisitSystem::instance->zovIruveLeaveGuest();
    game().atHome = true;
    // With the store closed there is no pop-up to update, and the reply has to pass without
    // effect. The final check covers this reply and the one during the visit.
    views().hideAll();
    receive(R"(0232 {"productId":1,"purchasedAmount":0,"productType":"PACKAGE"})");
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Store, TheMonthCardsRewardsAreDueSoonAfterTheirTime) {
    const std::int64_t now = currentTimeMillis();
    // A reference to the player's own list, so the later checks see each change without fetching
    // it again.
    std::vector<int>& due = player_->getMonthCardRewardVtr();
    // A reward 1.5 seconds ahead counts as due already, one 2.5 seconds ahead does not, and one
    // without a time is due at once.
    receive(fmt::format(R"(0149 [{{"id":11,"nextTime":{}}},{{"id":12,"nextTime":{}}},{{"id":13}}])", now + 1500,
                        now + 2500));
    EXPECT_THAT(due, ElementsAre(11, 13));
    // An empty list leaves the due rewards as they are, whereas a list in which nothing is due
    // yet, as in the next reply, clears them.
    receive("0149 []");
    EXPECT_THAT(due, ElementsAre(11, 13));
    receive(fmt::format(R"(0149 [{{"id":12,"nextTime":{}}}])", now + 60'000));
    EXPECT_THAT(due, IsEmpty());
    expectLog("rejected 0149");
    player_->setMonthCardRewardVtr({11});
    // An object in place of a list is rejected with a line in the log, and the 11 set just before
    // survives.
    receive("0149 {\"id\":12}");
    EXPECT_THAT(due, ElementsAre(11));
    EXPECT_EQ(logCount("rejected 0149"), 1);

    // The claim sends one request for each, and the reply empties the list.
    player_->setMonthCardRewardVtr({11, 12});
    views().showView(UINAME::MonthCardDailyConfirm);
    tap("sure");
    EXPECT_EQ(sent(), (Frames{"0150 11", "0150 12"}));
    EXPECT_FALSE(isOpen(UINAME::MonthCardDailyConfirm));
    // One reply is enough to clear both rewards, although two requests went out.
    receive("0150 OK");
    EXPECT_THAT(due, IsEmpty());
}

TEST_F(Store, ThePurchasePictureFollowsTheTab) {
    const Ref<RechargePayFinishView> done = RechargePayFinishView::create();
    // Joins the names of all visible pictures, so a match also proves that the other two are
    // hidden.
    const auto shown = [&done] {
        std::string names;
        for (const char* name : {"Image_1", "Image_2", "Image_3"}) {
            names += done->widget(name).isVisible() ? name : "";
        }
        return names;
    };
    // Tabs 0 and 1 share a picture, tab 2 has its own, and the other values tried, -1 among them,
    // fall back to Image_1.
    const std::pair<int, std::string_view> cases[] = {{1, "Image_2"}, {0, "Image_2"}, {2, "Image_3"},
                                                      {3, "Image_1"}, {5, "Image_1"}, {-1, "Image_1"}};
    for (const auto& [tab, picture] : cases) {
        // One view serves all cases, so setType also has to hide the picture of the case before.
        done->setType(tab);
        EXPECT_EQ(shown(), picture) << tab;
    }
}

}  // namespace
}  // namespace kyv
