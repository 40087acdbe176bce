/*
 * Checks the one dialog that serves four trades: listing a stack, taking a listing back, buying
 * from a stall and buying a night market lot. The fixture prepares the shared ShopSystem, a bag of
 * seven wood and the money. A test opens the dialog, hands it goods through setData, setBuyData or
 * setNightGood, presses its buttons by name and compares texts, toasts and sent frames. The goods
 * follow open(), because that call shows the view and waits until it takes touches.
 */
#include "engine/ui/Controls.h"
#include "systems/shops/ShopSystem.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/trade/MutualMarketPutawayView.h"

namespace kyv {
namespace {

using Mode = MutualMarketPutawayView::Mode;

class MarketDialog : public Holdings {
protected:
    MarketDialog() {
        // The base of 0.95 sets the lower end of the price band: seven wood at 10 each have a
        // middle of 70, and 70 * 0.95 = 66.5 gives the 66 named below.
        shop().loadMutualMarketSplitJson(Json::parse(R"([{"level": 1, "max": 30, "base": 0.95, "entries": []}])"));
        // The 4 and 5 come back at the head of the 0139 and 0141 frames that the tests expect.
        shop().setMutualMarketBuildingId(4, 5, 1);
        templateOf(kWood).sellPrice.money = 10;
        game().money = 1000;
        fill({{kWood, 7}});
    }

    static ShopSystem& shop() { return *ShopSystem::instance; }

    MutualMarketPutawayView& open() {
        auto& dialog = *views().showView<MutualMarketPutawayView>(UINAME::MutualMarketPutaway);
        waitForTouches();
        return dialog;
    }
    // Calls the slider's handler directly instead of dragging its knob, so a test can give an
    // exact percentage, including both ends.
    void slide(MutualMarketPutawayView& dialog, float percent) {
        dialog.widget<ui::Slider>("priceSlider").onChanged(percent);
    }
    void press(std::string_view button, int times = 1) {
        for (int each = 0; each < times; ++each) {
            tap(button);
        }
    }
    bool shows(MutualMarketPutawayView& dialog, std::string_view name) { return dialog.widget<Node>(name).isVisible(); }
};

TEST_F(MarketDialog, AStackIsListedWithinItsBandAtTheLastAcceptedPrice) {
    MutualMarketPutawayView& dialog = open();
    dialog.setData(bag().at(0), 2);
    // The dialog starts with the whole stack, and 7 * 10 gives the price of 70. One more press on
    // plus therefore has nothing to add.
    EXPECT_EQ(std::tuple(dialog.mode(), textOf("txt_num"), textOf("txt_amount"), textOf("txt_price")),
              std::tuple(Mode::List, "7", "7", "70"));
    EXPECT_TRUE(shows(dialog, "Image_pop"));
    press("Image_add");
    EXPECT_EQ(dialog.amount(), 7);

    slide(dialog, 60);
    EXPECT_EQ(std::tuple(textOf("txt_price"), textOf("txt_price_fudu")), std::tuple("72", "2%"));
    // The band is 66 to 73 for 7, so the ends of the slider lie beyond it.
    slide(dialog, 100);
    slide(dialog, 0);
    EXPECT_EQ(takeToasts(), (Texts{"放更多物品可以提升价格。", "价格不能再低了！"}));
    // Both refused positions leave the 72 that was accepted at 60, in the text as well as in
    // price().
    EXPECT_EQ(std::tuple(textOf("txt_price"), dialog.price()), std::tuple("72", 72));

    // A new amount asks the new middle; the percentage stays as it was until the slider moves.
    press("Image_sub", 3);
    EXPECT_EQ(std::tuple(textOf("txt_num"), textOf("txt_price"), textOf("txt_price_fudu")),
              std::tuple("4", "40", "2%"));
    press("Image_buy");
    // The frame carries the reduced amount 4 and its own price 40, not the 72 accepted for seven.
    EXPECT_EQ(sent(), Frames{"0139 4,5,12001,4,40,2"});
    EXPECT_FALSE(isOpen(UINAME::MutualMarketPutaway));
}

TEST_F(MarketDialog, TheAmountStaysBetweenOneAndWhatTheModeOffers) {
    MutualMarketPutawayView& dialog = open();
    dialog.setData(bag().at(0), 0);
    // Seven presses from 7 would reach 0, and the seven presses back from 1 would reach 8; both
    // ends have to hold.
    press("Image_sub", 7);
    EXPECT_EQ(std::tuple(dialog.amount(), textOf("txt_num"), textOf("txt_amount")), std::tuple(1, "1", "7"));
    press("Image_add", 7);
    EXPECT_EQ(dialog.amount(), 7);
}

TEST_F(MarketDialog, AListingIsTakenBackWholeByItsId) {
    shop().addMutualMarketEntry({3, kStone, 4, 20, 2, "石头", "item_12002"});
    MutualMarketPutawayView& dialog = open();
    dialog.setData(*shop().getMutualMarketEntryById(3));
    EXPECT_EQ(std::tuple(textOf("txt_name"), textOf("txt_num"), textOf("txt_price")), std::tuple("石头", "4", "20"));
    // A listing goes back as a whole, so the buttons that change the amount are hidden.
    for (const char* hidden : {"Image_pop", "Image_add", "Image_sub"}) {
        EXPECT_FALSE(shows(dialog, hidden)) << hidden;
    }
    press("Image_buy");
    EXPECT_EQ(sent(), Frames{"0145 3"});
    EXPECT_FALSE(isOpen(UINAME::MutualMarketPutaway));
}

TEST_F(MarketDialog, APurchaseShowsThePriceOfTheChosenPartAndNeverMore) {
    shop().addMutualMarketEntry({6, kStone, 3, 100, 3, "石头", "item_12002"});
    MutualMarketPutawayView& stall = open();
    // The 23001 turns up in neither frame below. The first frame is made of the stall's 4,5, the
    // entry's id 6 and the chosen amount 2.
    stall.setBuyData(*shop().getMutualMarketEntryById(6), 23001);
    // A single piece costs 100 / 3, rounded down to 33, so three show 99 and two show 66: rounding
    // stays below the listed 100.
    EXPECT_EQ(std::tuple(stall.mode(), textOf("txt_num"), textOf("txt_price")),
              std::tuple(Mode::BuyFromStall, "3", "99"));
    press("Image_sub");
    EXPECT_EQ(textOf("txt_price"), "66");
    press("Image_buy");
    // The money box asked for is the open stall's, as the shop recorded it.
    EXPECT_EQ(sent(), (Frames{"0141 4,5,6,2", "0368 4,0"}));

    // The night frame puts the building before the map, hence 9,7 at its head, followed by the
    // lot's id 2 and the amount 3.
    shop().nightMarketStall = {.mapId = 7, .buildingId = 9, .level = 1};
    shop().addNightMarketEntry({2, kStone, 4, 10, 0.5, 20, "石头", "item_12002"});
    MutualMarketPutawayView& night = open();
    night.setNightGood(*shop().getNightMarketEntryById(2));
    // Four at 10 with a discount factor of 0.5 cost 20, and three cost 15.
    EXPECT_EQ(std::tuple(night.mode(), textOf("txt_num"), textOf("txt_price")), std::tuple(Mode::BuyNight, "4", "20"));
    press("Image_sub");
    EXPECT_EQ(textOf("txt_price"), "15");
    press("Image_add", 2);
    EXPECT_EQ(std::tuple(night.amount(), textOf("txt_price")), std::tuple(4, "20"));
    press("Image_sub");
    press("Image_buy");
    // The night market has no money box to ask for.
    EXPECT_EQ(sent(), Frames{"0134 9,7,2,3"});
}

TEST_F(MarketDialog, GoodsThatWentAwayMeanwhileSendNothing) {
    MutualMarketPutawayView& listing = open();
    listing.setData(bag().at(0), 1);
    // Replaces the wood that the open dialog was given, so slot 0 now holds another kind. The
    // dialog must notice this when the button is pressed.
    fill({{kStone, 7}});
    press("Image_buy");
    EXPECT_FALSE(isOpen(UINAME::MutualMarketPutaway));

    shop().addMutualMarketEntry({3, kStone, 4, 20, 2, "石头", "item_12002"});
    MutualMarketPutawayView& takeBack = open();
    takeBack.setData(*shop().getMutualMarketEntryById(3));
    shop().resetMutualMarket();
    press("Image_buy");
    EXPECT_FALSE(isOpen(UINAME::MutualMarketPutaway));
    // Nothing has read the sent frames since the test began, so this covers both the listing and
    // the take-back.
    EXPECT_EQ(sent(), Frames{});

    // Without any goods handed over, the button neither trades nor closes the dialog; the tap at
    // (40, 40) does close it.
    open();
    press("Image_buy");
    EXPECT_TRUE(isOpen(UINAME::MutualMarketPutaway));
    tap(Vec2{40, 40});
    EXPECT_FALSE(isOpen(UINAME::MutualMarketPutaway));
}

}  // namespace
}  // namespace kyv
