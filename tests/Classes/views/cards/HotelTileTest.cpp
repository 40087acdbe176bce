/*
 * Tests the hotel room tiles and the stay pop-up that a tap on a tile opens. The fixture builds
 * one hotel, hangs a board and a holder node in the UI layer, and points the board at the holder,
 * which then receives the pop-up as its child. Tests open rooms by giving them an expiry time, tap
 * tiles, and read the pop-up's widgets, the messages sent and the hotel's room records. One test
 * feeds the hotel from a login answer instead, and the last suite takes snapshots at two window
 * sizes.
 */
#include <gmock/gmock.h>

#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/SelectHotelView.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kHotelItem = 22028;
constexpr int kHotelId = 40;
constexpr int kDailyPrice = 40;

/// The hotel room tile and its stay pop-up, which no screen lays out: a tile stands on a board whose user data names
/// where the pop-up goes.
class HotelTile : public Holdings {
protected:
    HotelTile() {
        playAs(1);
        game().money = 1000;
        // The pointer cast gives null if the item is not a hotel, and the tests use the pointer
        // without checking it, so the item id must stay that of a hotel.
        hotel = dynamic_cast<Hotel*>(&build(kHotelItem, kHotelId));
        // The board refers to the holder only weakly; the fixture's own member keeps the node
        // alive until the test ends.
        board->userData = Weak<Node>(holder.get());
        views().addChildUILayer(board.get());
        views().addChildUILayer(holder.get());
    }

    // The default argument is evaluated anew at each call, so a tile without a named card adds
    // card 3 just then. The labels are filled here, so a test gives the room its time and resident
    // first. The reference stays valid after the local Ref goes, because the board owns the tile
    // as its child.
    HotelLayout& tile(int room, CharacterCard& card = addCard(3)) {
        const Ref<HotelLayout> made = HotelLayout::create(&card, hotel, room);
        made->setPosition({300.0f * static_cast<float>(room), 100});
        board->addChild(made.get());
        made->setTextString();
        return *made;
    }
    // Expects exactly one pop-up in the holder, so a test that opens a second one must empty the
    // holder first.
    SelectHotelView& stay() {
        EXPECT_EQ(holder->children().size(), 1U);
        return dynamic_cast<SelectHotelView&>(*holder->children().back());
    }
    std::string confirmTitle() { return stay().widget<ui::Button>("btn_queding").title().string(); }

    Hotel* hotel = nullptr;
    Ref<Node> board = make<Node>();
    Ref<Node> holder = make<Node>();
};

TEST_F(HotelTile, ShowsTheRoomByItsState) {
    HotelLayout& locked = tile(0);
    // The three texts are joined so that one comparison proves each of them empty.
    EXPECT_EQ(locked.timeLabel().string() + locked.nameText().string() + locked.residentText().string(), "");

    // The time is in milliseconds, so the room is rented for one more second, which is enough to
    // turn it from locked to free.
    hotel->setRoomTime(1, currentTimeMillis() + 1000);
    HotelLayout& free = tile(1, addCard(4));
    EXPECT_EQ(free.timeLabel().string(), "剩余时间");
    EXPECT_EQ(free.nameText().string(), "卡4");
    EXPECT_EQ(free.residentText().string(), "");

    hotel->setRoomTime(2, currentTimeMillis() + 1000);
    // The resident is card 5 and the tile is made for card 6, so the checks below can tell the
    // resident's label from that of the tile's own card.
    hotel->setCard(&addCard(5), 2, false);
    HotelLayout& taken = tile(2, addCard(6));
    EXPECT_EQ(taken.residentText().string(), "卡5");
    EXPECT_EQ(taken.nameText().string(), "卡6");
}

TEST_F(HotelTile, StaysInItsOwnRoomForTheDaysChosenWhenThePurseHoldsThem) {
    hotel->setRoomTime(0, currentTimeMillis() + 1000);
    hotel->setRoomTime(2, currentTimeMillis() + 1000);
    CharacterCard& guest = addCard(3);
    tap(tile(2, guest));
    // The pop-up carries the room's number as its node name.
    EXPECT_EQ(stay().name(), "2");
    waitForTouches();

    stay().confirmBtnCallBack();
    EXPECT_THAT(sent(), IsEmpty()) << "no days chosen";
    stay().dayBtnCallBack(7);
    EXPECT_EQ(stay().widget<ui::Text>("text_money").string(), fmt::format("花费的金钱：{}", 7 * kDailyPrice));
    // Seven days cost 7 * 40 = 280 and the purse holds 279, so the stay fails by a single coin and
    // must leave the purse as it was.
    game().money = 7 * kDailyPrice - 1;
    stay().confirmBtnCallBack();
    EXPECT_THAT(sent(), IsEmpty()) << "too little copper";
    EXPECT_EQ(game().money, 7 * kDailyPrice - 1);

    // One day costs 40, which the purse covers: 279 - 40 leaves 239.
    stay().dayBtnCallBack(1);
    stay().confirmBtnCallBack();
    // The order counts: the room is rented first, with hotel, map, room 2 and one day, and then
    // card 3 is checked in to it.
    EXPECT_THAT(sent(), ElementsAre(fmt::format("0109 {},{},2,1", kHotelId, kHomeFarmMapId),
                                    fmt::format("0058 3,{},{},2", kHotelId, kHomeFarmMapId)));
    EXPECT_EQ(guest.getHouse(), hotel) << "room 0 was free too, but the tile was room 2's";
    EXPECT_EQ(hotel->rooms[2].residentId, 3);
    EXPECT_EQ(hotel->rooms[0].kind, RoomKind::FREE);
    EXPECT_EQ(game().money, 7 * kDailyPrice - 1 - kDailyPrice);
    EXPECT_TRUE(holder->children().empty());
}

TEST_F(HotelTile, RefusesARoomThatIsTakenAndACardThatPlays) {
    hotel->setRoomTime(1, currentTimeMillis() + 1000);
    hotel->setCard(&addCard(5), 1, false);
    tap(tile(1));
    EXPECT_EQ(confirmTitle(), "no");
    EXPECT_FALSE(stay().widget("btn_queding").isTouchEnabled());
    snapshot("refused");
    holder->removeAllChildren();

    hotel->setRoomTime(2, currentTimeMillis() + 1000);
    // Room 2 is free, so the refusal can only come from the card, the one that playAs(1) put in
    // play.
    tap(tile(2, *cards().getById(1)));
    EXPECT_EQ(confirmTitle(), "no") << "the card in play";
    holder->removeAllChildren();

    hotel->setRoomTime(3, currentTimeMillis() + 1000);
    tap(tile(3));
    // The counterpart of the two refusals: a free room and a card that is not in play.
    EXPECT_NE(confirmTitle(), "no");
    // The dim mask closes it as soon as it is touched.
    waitForTouches();
    touchDown({5, 5});
    EXPECT_TRUE(holder->children().empty());
}

TEST_F(HotelTile, TakesItsRoomsFromTheLoginAnswerAndLogsOneCutShort) {
    addCard(3);
    const std::int64_t later = currentTimeMillis() + 1000;
    const std::string head = fmt::format("0119 {},{}", kHotelId, kHomeFarmMapId);
    // Besides missing or misshapen bodies, the frames hold lists that do not fit the four rooms:
    // three expiries, two residents, or no residents at all. Doubled braces are fmt's way to write
    // a single one.
    const std::vector<std::string> short119{
        head,
        "0119 ",
        head + ",",
        head + ",[]",
        fmt::format(R"({},{{"expire":[0,{},0],"cardRoom":[-1,3,-1,-1]}})", head, later),
        fmt::format(R"({},{{"expire":[0,{},0,0],"cardRoom":[-1,3]}})", head, later),
        fmt::format(R"({},{{"expire":[0,{},0,0]}})", head, later),
    };
    expectLog("rejected 0119 GET_LIMIT_ROOM");
    for (const std::string& frame : short119) {
        receive(frame);
        // The last three frames do carry a valid expiry for room 1, and it must still not be
        // applied: an answer is taken whole or not at all.
        EXPECT_EQ(hotel->rooms[1].kind, RoomKind::LOCKED) << frame;
        EXPECT_EQ(hotel->roomExpiry[1], 0) << frame;
        EXPECT_FALSE(cards().getById(3)->hasHouse()) << frame;
    }
    EXPECT_EQ(logCount("rejected 0119 GET_LIMIT_ROOM"), std::ssize(short119));

    receive(
        fmt::format(R"(0119 {},{},{{"expire":[0,{},0,0],"cardRoom":[-1,3,-1,-1]}})", kHotelId, kHomeFarmMapId, later));
    // Both lists are indexed by room. Index 1 holds the later expiry and card 3, while an expiry
    // of 0 leaves room 0 locked.
    EXPECT_EQ(hotel->roomExpiry[1], later);
    EXPECT_EQ(hotel->rooms[1].residentId, 3);
    EXPECT_EQ(hotel->rooms[0].kind, RoomKind::LOCKED);
}

/// Three tiles, of a room not rented, a free one and a taken one, and the stay pop-up of the free one, as the wider
/// phones show them too.
class HotelTileInAWindow : public HotelTile, public testing::WithParamInterface<Size> {};

TEST_P(HotelTileInAWindow, ShowsTheTilesAndTheStay) {
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    // Where the view manager would place a screen that carried the board, with the three tiles across its middle.
    constexpr float kTilesWidth = 850;
    holder->setPosition(windowSize().center() - kDesignSize.center());
    // The tiles stand at 0, 300 and 600 on the board, so a width of 850 leaves 250 for the last
    // one.
    board->setPosition(holder->position() + Vec2{(kDesignSize.width - kTilesWidth) / 2, 0});
    tile(0);
    hotel->setRoomTime(1, currentTimeMillis() + 1000);
    HotelLayout& free = tile(1, addCard(4));
    hotel->setRoomTime(2, currentTimeMillis() + 1000);
    hotel->setCard(&addCard(5), 2, false);
    tile(2, addCard(6));
    snapshot("tiles");

    tap(free);
    waitForTouches();
    // The day buttons are named by their number of days, so child "3" chooses three.
    tap(*stay().widget<Node>("panel_hotel").childByName("3"));
    EXPECT_EQ(stay().days(), 3);
    snapshot("stay");
}

INSTANTIATE_TEST_SUITE_P(Aspects, HotelTileInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names; whole sizes print as 1920x1080, without a decimal point.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
