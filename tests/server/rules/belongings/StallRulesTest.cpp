/*
 * Checks a market stall from both sides: the owner lists goods, takes them back and collects the
 * money, and a visitor buys. The first fixture finds a stall and gives the owner wood; its tests
 * call sellFromStall directly where a sale is needed without a visitor. The second fixture adds
 * another account as the owner's guest and a listing of ten pieces for 30 copper, so that 0141
 * runs from the visitor's purse to the owner's box. Listings and box persist between requests, and
 * later steps build on earlier ones.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Stalls.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"
#include "tests/support/server/WorldTest.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kWood = 12001;
constexpr int kAxe = 3001;
constexpr int kStallTag = 23;
constexpr const char* kVisitor = "visitor";

class StallRulesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        act([&](Request& request) {
            stall = buildingsTagged(request, kStallTag).at(0);
            give(request, kWood, 30);
            give(request, kAxe, 1);
        });
        // Built once the stall is known, because list and the 0140 and 0141 frames put this text
        // in front of their own fields.
        at = fmt::format("{},{}", stall.buildingId, stall.mapId);
    }

    // The price is for the whole amount and not for one piece: three of ten listed for 30 later
    // bring 9.
    Frames list(int amount, int price, int place, int itemId = kWood) {
        return ask(fmt::format("0139 {},{},{},{},{}", at, itemId, amount, price, place));
    }
    int box() { return std::stoi(ask(fmt::format("0368 {},7", stall.buildingId)).at(0).substr(5)); }

    Site stall;
    std::string at;
};

TEST_F(StallRulesTest, AListingTakesItsGoodsAtAPriceWithinTheBandIntoAFreePlace) {
    EXPECT_THAT(ask("0140 " + at), ElementsAre("0140 []"));
    // 25 pieces of wood at 3 copper: 75, less 0.5 % for each piece above 10 and 1 % above 20, is 67; the band is
    // three quarters to five quarters of it.
    const struct {
        // In the comment's sum, ten pieces at 0.5 % and five at 1 % take 10 % off 75, and 67.5
        // drops to 67. Five quarters of that is 83.75, so 84 is refused and 83 is accepted. The
        // order matters: the accepted listing fills place 0, so the next case fails there and
        // succeeds in place 3.
        int amount, price, place, itemId;
        bool listed;
    } cases[] = {
        {25, 49, 0, kWood, false},  {25, 84, 0, kWood, false}, {25, 50, 4, kWood, false}, {1, 3, 0, kAxe, false},
        {51, 100, 0, kWood, false}, {25, 83, 0, kWood, true},  {2, 6, 0, kWood, false},   {2, 6, 3, kWood, true},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(list(c.amount, c.price, c.place, c.itemId), ElementsAre(c.listed ? "0139 OK" : "0139 ERROR"))
            << c.amount << " for " << c.price << " in " << c.place;
    }
    // The two accepted listings took 25 and 2 pieces out of 50. The refused ones took nothing, and
    // the one for 51 had asked for one piece more than there was.
    EXPECT_EQ(inBackpack(kWood), 23);
    EXPECT_EQ(get("0140 " + at),
              Json::parse(R"([{"id": 0, "itemId": 12001, "itemAmount": 25, "totalPrice": 83, "remainingItemAmount": 25},
                              {"id": 3, "itemId": 12001, "itemAmount": 2, "totalPrice": 6, "remainingItemAmount": 2}])"));
}

TEST_F(StallRulesTest, ADelistingGivesBackWhatIsLeft) {
    ask("0140 " + at);
    list(20, 60, 1);
    act([&](Request& request) { sellFromStall(request, stall, 1, 5, 99); });
    EXPECT_THAT(ask("0145 2"), IsEmpty());
    // The answer repeats the amount and price of the original listing; the number that returns to
    // the backpack is the remaining 15.
    EXPECT_THAT(
        ask("0145 1"),
        ElementsAre(R"(0145 {"id":1,"itemId":12001,"itemAmount":20,"totalPrice":60,"remainingItemAmount":15})"));
    // 50 pieces, less the 20 listed, plus the 15 unsold.
    EXPECT_EQ(inBackpack(kWood), 45);
    EXPECT_THAT(ask("0140 " + at), ElementsAre("0140 []"));
}

TEST_F(StallRulesTest, AVisitorsPurchaseFillsTheBoxUpToItsCapAndTheOwnerCollectsWhatItHolds) {
    list(10, 30, 0);
    list(10, 25, 1);
    // Three of ten for 30 bring 9 copper, and all ten of the other listing bring 25. The listing
    // that is sold out disappears from 0140.
    act([&](Request& request) {
        sellFromStall(request, stall, 0, 3, 99);
        sellFromStall(request, stall, 1, 10, 99);
    });
    EXPECT_EQ(box(), 9 + 25);
    EXPECT_EQ(
        get("0140 " + at),
        Json::parse(R"([{"id": 0, "itemId": 12001, "itemAmount": 10, "totalPrice": 30, "remainingItemAmount": 7}])"));
    // Seven pieces are left, so a sale of eight throws instead of selling what there is.
    EXPECT_THROW(act([&](Request& request) { sellFromStall(request, stall, 0, 8, 99); }), std::exception);

    const int before = get("0015 ")["money"].asInt();
    // The box holds 34. Asking for 35 and asking for 34 both get no answer, so the purse and the
    // box have to show that just the exact sum was paid out.
    EXPECT_THAT(ask(fmt::format("0370 {},35", stall.buildingId)), IsEmpty());
    EXPECT_THAT(ask(fmt::format("0370 {},34", stall.buildingId)), IsEmpty());
    EXPECT_EQ(std::tuple(get("0015 ")["money"].asInt() - before, box()), std::tuple(34, 0));

    // A box at its cap sells nothing more; one below it takes what comes.
    act([&](Request& request) { request.edit<Market>().stalls[stall.buildingId].box = 9999; });
    act([&](Request& request) { sellFromStall(request, stall, 0, 1, 99); });
    // One piece costs 3, and 9,999 + 3 is 10,002. The cap is compared before the sale and does not
    // cut the payment, so the box may end above it.
    EXPECT_EQ(box(), 10002);
    EXPECT_THROW(act([&](Request& request) { sellFromStall(request, stall, 0, 1, 99); }), std::exception);
}

TEST_F(StallRulesTest, AStallSellsOnlyThroughAVisitAndAnswersOnlyForItsOwner) {
    list(10, 30, 0);
    EXPECT_THAT(ask(fmt::format("0141 {},0,1", at)), IsEmpty());
    EXPECT_EQ(box(), 0);
    EXPECT_THAT(ask("0140 1,5"), IsEmpty());
    // Asking for the box of a building that holds no stall answers 0 and keeps no stall for it.
    EXPECT_THAT(ask("0368 424242,7"), ElementsAre("0368 0"));
    // Looks with contains on a read, since indexing the map would itself add the entry that must
    // not be there.
    act([&](Request& request) { EXPECT_FALSE(request.read<Market>().stalls.contains(424242)); });
}

/// A visitor whose card has sailed to the farmer's town walks it as a guest.
class StallVisitTest : public StallRulesTest {
protected:
    // The base set-up comes first because list needs its stall, its text and its wood. The owner's
    // id must be known before the visitor can become a guest there.
    void SetUp() override {
        StallRulesTest::SetUp();
        local->ask(kVisitor, "0071 ");
        owner = userIdOf(kAccount);
        visitor = userIdOf(kVisitor);
        local->act(kVisitor, [&](Request& request) { becomeGuest(request, owner); });
        list(10, 30, 0);
    }

    Frames visitorAsks(std::string_view frame) { return local->ask(kVisitor, frame); }
    Frames buy(int place, int amount) { return visitorAsks(fmt::format("0141 {},{},{}", at, place, amount)); }
    int visitorCopper() { return Json::parse(visitorAsks("0015 ").at(0).substr(5))["money"].asInt(); }
    // Adds up the stacks of the item, since a backpack may hold it in several places.
    int visitorHolds(int itemId) {
        int held = 0;
        // Held by name: a temporary in the loop's head would die before the loop reads it.
        const Json backpack = Json::parse(visitorAsks("0024 ").at(0).substr(5));
        for (const Json& stack : backpack["list"].items()) {
            held += stack["itemId"].asInt() == itemId ? stack["amount"].asInt() : 0;
        }
        return held;
    }
    /// The listing, the box, the visitor's copper and its wood.
    auto state() { return std::tuple(get("0140 " + at).dump(), box(), visitorCopper(), visitorHolds(kWood)); }

    int owner = 0;
    int visitor = 0;
};

TEST_F(StallVisitTest, TheVisitorPaysTheOwnersBoxAndBothAreTold) {
    // The owner has to be logged in before the purchase, so that there is a socket to hear the
    // news of it.
    std::optional<Socket> ownerSocket;
    logIn(ownerSocket, kAccount);
    EXPECT_EQ(Json::parse(visitorAsks("0140 " + at).at(0).substr(5)), get("0140 " + at)) << "the host's goods";
    const int copper = visitorCopper();
    const int wood = visitorHolds(kWood);

    // Four of ten for 30 are 12 copper, which the box takes; the visitor's card, with a trade of 80, takes 1.6 % off.
    EXPECT_THAT(buy(0, 4), ElementsAre(fmt::format(R"(0146 {},{{"id":0,"remainingItemAmount":4}})", visitor)));
    // In 0146 the field remainingItemAmount carries the four pieces just bought; six are still
    // listed.
    EXPECT_THAT(ownerSocket->heard(),
                ElementsAre(fmt::format(R"(0146 {},{{"id":0,"remainingItemAmount":4}})", visitor)));
    EXPECT_EQ(box(), 12);
    // 12 less 1.6 % is 11.8, which is cut to 11. The discount lowers what the visitor pays and not
    // what the box receives.
    EXPECT_EQ(std::tuple(copper - visitorCopper(), visitorHolds(kWood) - wood), std::tuple(11, 4));
    EXPECT_THAT(visitorAsks(fmt::format("0368 {},{}", stall.buildingId, owner)), ElementsAre("0368 12"))
        << "the host's box";
    // The second number chooses whose box is read, and the visitor's own is empty.
    EXPECT_THAT(visitorAsks(fmt::format("0368 {},{}", stall.buildingId, visitor)), ElementsAre("0368 0"));

    // The rest empties the place.
    EXPECT_THAT(buy(0, 6), testing::SizeIs(1));
    EXPECT_EQ(get("0140 " + at), Json::array());
    EXPECT_EQ(box(), 30);
}

// Each case keeps what the ones before it arranged, and is refused for a reason of its own.
TEST_F(StallVisitTest, ARefusedPurchaseChangesNothing) {
    const auto nothing = [] {};
    const struct {
        const char* reason;
        std::function<void()> arrange;
        int place, amount;
    } cases[] = {
        {"the listing holds fewer", nothing, 0, 11},
        {"no such listing", nothing, 1, 1},
        {"too little copper", [&] { local->act(kVisitor, [](Request& request) { request.edit<Town>().copper = 10; }); },
         0, 4},
        {"the backpack is full", [&] { local->act(kVisitor, [](Request& request) { fillBackpack(request, kAxe); }); },
         0, 4},
        {"the box is full",
         [&] { act([&](Request& request) { request.edit<Market>().stalls[stall.buildingId].box = 10000; }); }, 0, 1},
        {"a stall sells only to a visitor of its owner",
         [&] { local->act(kVisitor, [](Request& request) { leaveAsGuest(request); }); }, 0, 1},
    };
    // Because the arrangements pile up, the table also fixes the order of the server's checks.
    // Four pieces with 10 copper and a full backpack must be refused for the backpack, and a full
    // box is reported ahead of both.
    for (const auto& c : cases) {
        c.arrange();
        // Taken after arrange, which itself changes the copper, the backpack or the box.
        const auto before = state();
        const int refusals = logCount(c.reason);
        EXPECT_THAT(buy(c.place, c.amount), IsEmpty()) << c.reason;
        EXPECT_EQ(state(), before) << c.reason;
        // An unchanged state would not tell which check refused; exactly one more log entry with
        // this reason does.
        EXPECT_EQ(logCount(c.reason), refusals + 1) << c.reason;
    }
}

}  // namespace
}  // namespace server
