/*
 * Works the housing screens by touch and checks the outcome in the game's objects, then again
 * after a new login. The cottage test moves a card in, between rooms, out and in place of another,
 * while the hotel test follows a paid stay until it renews itself. A third test covers the older
 * living screen, and a parameterized one takes pictures of all these screens at two window sizes.
 * Their cards come from drawHomelessCards, so the tests work with the ids it returns and find
 * names through cardOf.
 */
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "server/rules/belongings/Roster.h"
#include "systems/cards/CharacterSystem.h"
#include "tests/journeys/Lists.h"
#include "tests/journeys/Residents.h"
#include "views/cards/CardAvatarNode.h"
#include "views/cards/CardView.h"
#include "views/cards/HotelView.h"
#include "views/cards/HouseWindow.h"
#include "views/cards/NewCardView.h"
#include "views/cards/NewHouseView.h"
#include "views/cards/RentRoomView.h"
#include "views/cards/SelectSquadView.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

constexpr int kCopperPerDay = 40;
/// Beside every window, on the dimmed ground that closes it.
constexpr Vec2 kOutside{40, 40};
/// A card that the draw's first pool seldom gives.
constexpr int kGivenCard = 6;
constexpr MapCell kTownGate{39, 1};
constexpr int kTownMapId = 7;

TEST_F(Journey, Housing) {
    enterFarm();
    // The draw seldom brings a second new card, so the account is given one to start with.
    server().act(kAccount, [](server::Request& request) { server::gainCard(request, kGivenCard); });
    logInAgain();
    // Runs after the login, so the card given on the server is already known to the client and can
    // be among the homeless.
    const std::vector<int> homeless = drawHomelessCards(*this);
    ASSERT_GE(homeless.size(), 2U);
    // Keeps the two cards distinct: {6, 9} gives first = 9, and {4, 6} gives first = 4. The second
    // entry is read only when the first is the given card, hence the check for two.
    const int first = homeless[0] == kGivenCard ? homeless[1] : homeless[0];
    const int second = kGivenCard;

    NewHouseView& houses = openHouses(*this, first);
    snapshot("houses");
    const Weak<House> cottage = houses.houses().front();
    ASSERT_TRUE(cottage && cottage->checkRoomEmpty());
    // The touch areas count from 1 and the rooms from 0, so "fp1" is rooms[0] and "fp3" is
    // rooms[2].
    tap("fp1");
    snapshot("check-in");
    // The trailing space belongs to the check-in question; the questions for replacing and for
    // leaving have none.
    confirmCheckIn(*this, fmt::format("是否安排{}入住 ", cardOf(first).name));
    EXPECT_EQ(cardOf(first).getHouse(), cottage.get());
    EXPECT_EQ(cottage->residentCount, 1);
    snapshot("resident");

    // Choosing another room for a card that already lives here moves it: room 0 has to be free
    // again, not taken twice.
    tap("fp2");
    confirmCheckIn(*this, fmt::format("是否安排{}入住 ", cardOf(first).name));
    EXPECT_EQ(cottage->rooms[1].residentId, first);
    EXPECT_EQ(cottage->rooms[0].kind, RoomKind::FREE);

    // The resident stands in a squad of its own.
    tap(kOutside);
    closeHub(*this);
    // The index is kept so that the same squad can be looked at again once the card has lost its
    // home.
    const std::size_t squad = formSquadOf(*this, first);
    ASSERT_EQ(CharacterSystem::instance->getAllSquads().at(squad)->cards[0], &cardOf(first));

    NewHouseView& again = openHouses(*this, second);
    // The row is found by the house itself, as the list opened for another card need not show it
    // in the same place. The iterator's distance from the start is the cell to tap.
    const auto row =
        std::ranges::find(again.houses(), cottage.get(), [](const Weak<House>& house) { return house.get(); });
    ASSERT_NE(row, again.houses().end());
    tapListCell(*this, "scroll", static_cast<int>(row - again.houses().begin()));
    // The first card still lives in this room, so the question is now about replacing it.
    tap("fp2");
    confirmCheckIn(*this, fmt::format("是否安排{}替换{}入住", cardOf(second).name, cardOf(first).name));
    EXPECT_FALSE(cardOf(first).hasHouse());
    EXPECT_EQ(CharacterSystem::instance->getAllSquads().at(squad)->cards[0], nullptr)
        << "the resident leaves its squads";
    EXPECT_EQ(cardOf(second).getHouse(), cottage.get());

    // The same touch on a card's own room offers to check it out instead.
    tap("fp2");
    EXPECT_EQ(textOf("nBtnName"), "退住");
    confirmCheckIn(*this, fmt::format("是否安排{}退住", cardOf(second).name));
    EXPECT_FALSE(cardOf(second).hasHouse());
    // Room 3 has not been used before, so the check after the login cannot be met by a leftover of
    // an earlier step.
    tap("fp3");
    confirmCheckIn(*this, fmt::format("是否安排{}入住 ", cardOf(second).name));
    tap(kOutside);

    // From here on everything is fetched again by card id; the handles taken before the login are
    // not used any more.
    logInAgain();
    const House* home = cardOf(second).getHouse();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->rooms[2].residentId, second);
    EXPECT_EQ(home->residentCount, 1);
    EXPECT_FALSE(cardOf(first).hasHouse());
    // Looks through all squads, since the evicted card must not come back in any of them with the
    // login.
    for (const Squad* kept : CharacterSystem::instance->getAllSquads()) {
        EXPECT_EQ(std::ranges::count(kept->cards, &cardOf(first)), 0);
    }
}

// Goes through the houses screen, where the hotel is entered. It throws where the tests would
// assert, because ASSERT needs a function that returns void and this one returns the view.
HotelView& openHotel(Journey& journey, int cardId) {
    openHouses(journey, cardId);
    journey.tap("hotelTouch");
    if (!Journey::isOpen(UINAME::Hotel)) {
        throw std::runtime_error("the hotel does not open");
    }
    journey.waitForTouches();
    return Journey::view<HotelView>(UINAME::Hotel);
}

TEST_F(Journey, Hotel) {
    enterFarm();
    const int guest = drawHomelessCards(*this).at(0);
    // Read before the stay is paid, as the base for the sums below: three days cost 3 * 40 = 120,
    // and the later renewal makes it 160.
    const int copper = game().getMoney();
    HotelView& hotel = openHotel(*this, guest);
    snapshot("hotel");
    tap("p2");
    ASSERT_TRUE(isOpen(UINAME::CheckInHotel));
    waitForTouches();
    snapshot("cards");
    tap(fmt::format("card{}", guest));
    ASSERT_TRUE(isOpen(UINAME::RentRoom));
    waitForTouches();
    // The second choice stands for three days, not two, as the next check shows.
    tap("t2");
    snapshot("days");
    EXPECT_EQ(view<RentRoomView>(UINAME::RentRoom).days(), 3);
    tap("yesBtn");
    settle();
    EXPECT_FALSE(isOpen(UINAME::RentRoom));
    EXPECT_EQ(game().getMoney(), copper - 3 * kCopperPerDay);
    EXPECT_EQ(hotel.hotel()->rooms[1].residentId, guest);
    // The badge shows the whole days left plus one: exactly three days give 肆 (four), and a second
    // later two whole days remain, which gives 叁 (three).
    EXPECT_EQ(textOf("badge1/dayT"), "肆") << "three whole days are left";
    tap(kOutside);
    runFor(1);
    openHotel(*this, guest);
    EXPECT_EQ(textOf("badge1/dayT"), "叁") << "and then a little less";
    snapshot("rented");
    tap(kOutside);
    closeHub(*this);

    // The rental runs out in town; the room renews itself for a day while its guest stays.
    walkTo(kTownGate);
    ASSERT_EQ(game().getCurrentMapId(), kTownMapId);
    // The stay began a little before this jump, so 72 hours carry the clock just past its end.
    // That is enough for one renewal and not for a second.
    skipTime(std::chrono::hours(24 * 3));
    EXPECT_EQ(game().getMoney(), copper - 4 * kCopperPerDay);

    logInAgain();
    // The cast gives null both for a card without a home and for one that lives in an ordinary
    // house, so the next check covers both.
    const Hotel* kept = dynamic_cast<const Hotel*>(cardOf(guest).getHouse());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->rooms[1].residentId, guest);
    EXPECT_GT(kept->roomExpiry[1], currentTimeMillis());
    EXPECT_EQ(game().getMoney(), copper - 4 * kCopperPerDay);
}

TEST_F(Journey, OlderLivingScreen) {
    enterFarm();
    const int lodger = drawHomelessCards(*this).at(0);
    // Only scripts open the older card screen.
    auto* cards = views().showView<CardView>(UINAME::Card);
    ASSERT_NE(cards, nullptr);
    cards->updateCardInfoByCard(&cardOf(lodger));
    waitForTouches();
    tap("panel_house");
    ASSERT_TRUE(isOpen(UINAME::HouseWindow));
    waitForTouches();
    auto& living = view<HouseWindow>(UINAME::HouseWindow);
    // Handles whose house is gone are passed over. Three rooms are asked for because the checks
    // below expect no fourth one on the screen.
    const auto cottage = std::ranges::find_if(living.houses(), [](const Weak<House>& house) {
        return house && house->checkRoomEmpty() && house->roomCount == 3;
    });
    ASSERT_NE(cottage, living.houses().end());
    const int row = static_cast<int>(cottage - living.houses().begin());
    // The row may be selected already when the window opens; the check that follows holds either
    // way.
    if (row != living.selectedIndex()) {
        tapListCell(*this, "scroll", row);
    }
    EXPECT_EQ(living.selectedIndex(), row);
    EXPECT_FALSE(isShowing("four_room_4")) << "a house of three rooms";
    snapshot("living");

    // Room 3 is chosen; the older confirmation seats the card in the first free room.
    tap("four_room_3");
    ASSERT_TRUE(isOpen(UINAME::Replace));
    waitForTouches();
    EXPECT_EQ(textOf("text_content"), fmt::format("（{} 将入住）", cardOf(lodger).name));
    snapshot("replace");
    tap("yes_btn");
    settle();
    EXPECT_EQ(cardOf(lodger).getHouse(), cottage->get());
    EXPECT_EQ((*cottage)->rooms[0].residentId, lodger);

    // The card sits in the first room now, so touching it offers to leave. The offer is declined,
    // and the login at the end shows that nothing changed.
    tap("four_room_1");
    ASSERT_TRUE(isOpen(UINAME::Replace));
    waitForTouches();
    EXPECT_EQ(textOf("text_title"), "退住");
    tap("no_btn");
    tap(kOutside);
    EXPECT_FALSE(isOpen(UINAME::HouseWindow));
    EXPECT_TRUE(isOpen(UINAME::Card));

    logInAgain();
    EXPECT_EQ(cardOf(lodger).getHouse()->rooms[0].residentId, lodger);
}

/// The house screens, as the wider phones show them too.
class HousingInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(HousingInAWindow, ShowsTheHousesTheHotelAndTheOlderLivingScreen) {
    // Set before the farm is entered, so that every screen is laid out for this size from the
    // start.
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    const int lodger = drawHomelessCards(*this).at(0);
    openHouses(*this, lodger);
    snapshot("houses");
    tap("fp1");
    waitForTouches();
    snapshot("check-in");
    // Confirms the check-in without examining the question, which the Housing test does; here the
    // pictures matter.
    tap("yesBtn");
    tap("hotelTouch");
    waitForTouches();
    snapshot("hotel");
    tap("p1");
    waitForTouches();
    snapshot("cards");
    tap(fmt::format("card{}", lodger));
    waitForTouches();
    tap("t6");
    snapshot("days");
    tap("yesBtn");
    settle();
    snapshot("rented");
    tap(kOutside);
    closeHub(*this);

    auto* cards = views().showView<CardView>(UINAME::Card);
    ASSERT_NE(cards, nullptr);
    cards->updateCardInfoByCard(&cardOf(lodger));
    waitForTouches();
    tap("panel_house");
    waitForTouches();
    tapListCell(*this, "scroll", 1);
    snapshot("living");
    tap("four_room_1");
    waitForTouches();
    snapshot("replace");
}

// Each size becomes part of the test's name, as in "2400x1080". GoogleTest allows letters, digits
// and underscores there, so the separator has to be one of these.
INSTANTIATE_TEST_SUITE_P(Aspects, HousingInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
