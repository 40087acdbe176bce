/*
 * Tests the screen on which a card is given a house, together with the check-in, hotel and rent
 * views. The fixture builds cottages with a chosen id and sort order, opens the screen for a card,
 * and reads back the listed houses, the row labels and the text of a refusal. The tests then tap
 * rooms and buttons and compare the views that open, the messages sent and the money left. Views
 * are looked up by their registered name, so the tests hide one before they open it afresh for
 * another case.
 */
#include <gmock/gmock.h>

#include "core/screens/popups/CommonPop_Small.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/CheckInHouseView.h"
#include "views/cards/HotelView.h"
#include "views/cards/NewHouseView.h"
#include "views/cards/RentRoomView.h"
#include "views/cards/ResidentNode.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

using testing::ElementsAre;

constexpr int kCottage = 22001;
constexpr int kHotelItem = 22028;
constexpr int kHotelId = 40;

/// How far the rent's coin stands from the word before it and from the sign after it.
std::pair<float, float> coinGaps(RentRoomView& rent) {
    const auto& cost = rent.widget<ui::Text>("warningT");
    const auto widthOf = [&](std::string_view text) {
        const Ref<ui::Text> probe = make<ui::Text>(text);
        probe->setStyle(cost.style());
        return probe->textSize().width;
    };
    const std::string& line = cost.string();
    const float left = cost.worldBox().x;
    const Rect coin = rent.widget("coinImg").worldBox();
    return {coin.x - (left + widthOf(line.substr(0, line.find(' ')))),
            left + widthOf(line.substr(0, line.find("×"))) - coin.maxX()};
}

/// The house choice for one card, opened as the card hub opens it.
class HouseChoice : public Holdings {
protected:
    HouseChoice() { playAs(1); }

    // The view has to be shown before it is looked up by name and given its card. Houses are built
    // before this call, so that the screen can list them.
    static NewHouseView& open(CharacterCard& card) {
        views().showView(UINAME::NewHouse);
        auto& screen = view<NewHouseView>(UINAME::NewHouse);
        screen.initData(&card);
        return screen;
    }
    static NewHouseView& screen() { return view<NewHouseView>(UINAME::NewHouse); }
    House& cottage(int id, int order) {
        auto& house = dynamic_cast<House&>(build(kCottage, id));
        house.sortOrder = order;
        return house;
    }
    // The screen holds its houses weakly, so this may be called only while they still stand on the
    // map.
    static std::vector<int> listed() {
        std::vector<int> ids;
        for (const Weak<House>& house : screen().houses()) {
            ids.push_back(house->objectId);
        }
        return ids;
    }
    static std::string text(std::string_view name) { return screen().widget<ui::Text>(name).string(); }
    /// The labels of the house rows, top to bottom.
    static std::vector<std::string> rows() {
        std::vector<std::string> labels;
        for (const Ref<Node>& child : screen().widget<ui::ScrollView>("scroll").inner().children()) {
            // Children of the scroll area that are not house rows are passed over, so the size of
            // the result is the number of rows.
            if (auto* row = dynamic_cast<HouseNode*>(child.get())) {
                labels.push_back(row->widget<ui::Text>("houseName").string());
            }
        }
        return labels;
    }
    // Returns the first label found on the small pop-up's background. An empty string stands for
    // no refusal, which the tests also check for.
    static std::string refusal() {
        if (!isOpen(UINAME::CommonPopSmall)) {
            return "";
        }
        for (const Ref<Node>& child : view<CommonPop_Small>(UINAME::CommonPopSmall).widget("bg").children()) {
            if (const auto* label = dynamic_cast<const PLabel*>(child.get())) {
                return label->getString();
            }
        }
        return "";
    }
    // A freshly shown view does not take touches at once, so the wait comes before the tap.
    void tapRoom(std::string_view slot) {
        waitForTouches();
        tap(screen().widget(slot));
    }
};

TEST_F(HouseChoice, ListsTheHousesWithoutCardsFirstAndTheHotelApart) {
    // A to E by their order; B and D hold cards.
    cottage(11, 5);
    cottage(12, 4).setCard(&addCard(3), 0, false);
    cottage(13, 3);
    cottage(14, 2).setCard(&addCard(4), 0, false);
    cottage(15, 1);
    build(kHotelItem, kHotelId);
    open(addCard(5));
    // The hotel, id 40, must be missing from the list, since it has a node of its own on the
    // screen.
    EXPECT_THAT(listed(), ElementsAre(15, 12, 11, 14, 13));
    EXPECT_TRUE(screen().widget<Node>("hotelNode").isVisible());
    // The hotel has four rooms and nobody has moved in.
    EXPECT_EQ(text("hotelPersonTs"), "驿站（0/4）");
    // The height is copied now, with five rows in the list, because the screen is hidden and
    // opened again before the comparison.
    const float sceneHeight = screen().widget<ui::ScrollView>("scroll").innerSize().height;
    views().hideView(UINAME::NewHouse, true);

    cottage(16, 0);
    cottage(17, 0);
    open(*cards().getById(5));
    EXPECT_EQ(rows().size(), 7U);
    // Seven rows of 85 with six gaps of 8 between them: 595 + 48 = 643, the number used in the
    // next check.
    EXPECT_EQ(screen().widget<ui::ScrollView>("scroll").innerSize().height, 7 * 85 + 6 * 8);
    EXPECT_LT(sceneHeight, 643) << "six rows or fewer keep the scene's height";
}

TEST_F(HouseChoice, TheFirstRefusalThatAppliesIsShownAndAFreeRoomOpensTheCheckIn) {
    House& house = cottage(11, 1);
    CharacterCard& resident = addCard(3);
    // The house counts rooms from 0 and the slots count from 1, so room 1 is the slot "fp2" tapped
    // below.
    house.setCard(&resident, 1, false);
    CharacterCard& mover = addCard(4);
    CharacterCard& squadMate = addCard(5);
    cards().getActiveSquad()->cards[1] = &squadMate;
    // What arrange changes stays changed for the cases after it, so the cases must run in the
    // order in which they are listed.
    struct Case {
        CharacterCard* card;
        std::function<void()> arrange;
        const char* slot;
        std::string expected;
    };
    // The first two cases fail on the moving card itself and the last two on the resident of the
    // room. The fourth takes the resident out of the squad again, because the squad's refusal
    // would otherwise come before the one for work.
    const std::vector<Case> cases{
        {cards().getById(1), [] {}, "fp2", "正在使用中的角色不能退房！"},
        {&squadMate, [] {}, "fp1", "角色正在当前队伍，不能退住。"},
        {&mover, [&] { cards().getActiveSquad()->cards[2] = &resident; }, "fp2", "角色正在当前队伍，不能更换。"},
        {&mover,
         [&] {
             cards().getActiveSquad()->cards[2] = nullptr;
             resident.taskId = 7;
         },
         "fp2", "卡牌正在工作中！"},
    };
    for (const Case& each : cases) {
        each.arrange();
        open(*each.card);
        tapRoom(each.slot);
        EXPECT_EQ(refusal(), each.expected);
        EXPECT_FALSE(isOpen(UINAME::CheckInHouse)) << each.expected;
        // Both views go before the next case; a pop-up left open would let refusal() read the old
        // text.
        views().hideView(UINAME::CommonPopSmall, true);
        views().hideView(UINAME::NewHouse, true);
    }

    resident.taskId = 0;
    open(mover);
    tapRoom("fp4");
    EXPECT_FALSE(isOpen(UINAME::CheckInHouse)) << "the fourth room opens later";
    // The node for the fourth room has tag 3, its index counted from 0, and its label tells the
    // level that unlocks it.
    auto& locked = dynamic_cast<ResidentNode&>(*screen().widget<Node>("four").childByTag(3));
    EXPECT_EQ(locked.widget<ui::Text>("lockT").string(), "5级解锁");
    tapRoom("fp1");
    ASSERT_TRUE(isOpen(UINAME::CheckInHouse));
    // The tap on the locked room must not have left a refusal behind either.
    EXPECT_EQ(refusal(), "");
}

// Both cards live somewhere at the start: card 3 in the wanted room and card 4 in another cottage.
// The swap therefore has to empty two rooms before it fills one.
TEST_F(HouseChoice, AReplacementSavesTheSquadsAndChecksBothOutBeforeTheCheckIn) {
    House& house = cottage(11, 1);
    House& other = cottage(12, 1);
    CharacterCard& resident = addCard(3);
    house.setCard(&resident, 1, false);
    CharacterCard& mover = addCard(4);
    other.setCard(&mover, 0, false);
    views().showView(UINAME::CheckInHouse);
    // Opens the check-in directly, without the house choice, for card 4 and room 1 of house 11.
    view<CheckInHouseView>(UINAME::CheckInHouse).setData(&mover, &house, 1);
    EXPECT_EQ(view<CheckInHouseView>(UINAME::CheckInHouse).widget<ui::Text>("title").string(),
              "是否安排卡4替换卡3入住");
    waitForTouches();
    // Despite its name, this is the button that carries out the replacement: the messages below
    // follow from it.
    tap("noBtn");
    // The order is part of the check: the squads, then the resident leaves, then the mover leaves
    // its old house, and only then does the mover check in. Of the squad message only the start is
    // compared, not its body.
    EXPECT_THAT(sent(), ElementsAre(testing::StartsWith("0018 "), "0085 3", "0085 4",
                                    fmt::format("0058 4,11,{},1", kHomeFarmMapId)));
    EXPECT_EQ(mover.getHouse(), &house);
    EXPECT_FALSE(resident.hasHouse());
    EXPECT_EQ(other.residentCount, 0);
}

TEST_F(HouseChoice, AHotelThatIsGoneOpensNothing) {
    build(kHotelItem, kHotelId);
    open(addCard(3));
    // The hotel goes while the screen is open, so the screen still shows a panel for a building
    // that no longer exists.
    game().getMapById(kHomeFarmMapId)->removeBuildingById(kHotelId);
    runFor(0.1f);
    tapRoom("hotelTouch");
    EXPECT_FALSE(isOpen(UINAME::Hotel));
    EXPECT_TRUE(isOpen(UINAME::NewHouse));
}

TEST_F(HouseChoice, TheRentIsTheOpenHotelsOwnPriceAndNeedsItsView) {
    auto& hotel = dynamic_cast<Hotel&>(build(kHotelItem, kHotelId));
    // As a hotel of another template would charge.
    hotel.rentPerDay = 70;
    game().money = 100;
    const auto openHotel = [&] {
        views().showView(UINAME::Hotel);
        view<HotelView>(UINAME::Hotel).initData(&hotel);
    };
    const auto openRent = [&]() -> RentRoomView& {
        views().showView(UINAME::RentRoom);
        auto& rent = view<RentRoomView>(UINAME::RentRoom);
        // The rent view is told the card and the room but not the hotel, which it has to find
        // through the open hotel view. That is why the tests open the hotel first.
        rent.initData(cards().getById(3), 1);
        waitForTouches();
        return rent;
    };
    addCard(3);
    openHotel();
    RentRoomView& rent = openRent();
    EXPECT_EQ(rent.widget<ui::Text>("warningT").string(), "花费    ×70");
    const auto [before, after] = coinGaps(rent);
    EXPECT_GE(before, 0);
    EXPECT_NEAR(before, after, 1);
    EXPECT_TRUE(rent.canPay());
    // The second choice costs twice the daily price, 2 * 70 = 140, more than the 100 in the purse.
    // The longer line also holds more blanks, so the coin has to be placed anew.
    tap("t1");
    EXPECT_EQ(rent.widget<ui::Text>("warningT").string(), "花费        ×140");
    const auto [wordToCoin, coinToSign] = coinGaps(rent);
    EXPECT_GE(wordToCoin, 0);
    EXPECT_NEAR(wordToCoin, coinToSign, 1) << "the coin stands in the middle of the longer stay's blanks too";
    EXPECT_FALSE(rent.canPay());
    tap("yesBtn");
    EXPECT_THAT(sent(), testing::IsEmpty());

    // Back to the stay that costs 70, which the purse can pay, so that only the missing hotel view
    // is left to stop the rent.
    tap("t0");
    views().hideView(UINAME::Hotel, true);
    runFor(0.6f);
    tap("yesBtn");
    EXPECT_THAT(sent(), testing::IsEmpty()) << "no hotel is open to rent from";
    EXPECT_EQ(game().money, 100);

    views().hideView(UINAME::RentRoom, true);
    openHotel();
    openRent();
    tap("yesBtn");
    // Renting comes before the check-in, as a card can move only into a room that is rented.
    EXPECT_THAT(sent(), ElementsAre(fmt::format("0109 {},{},1,1", kHotelId, kHomeFarmMapId),
                                    fmt::format("0058 3,{},{},1", kHotelId, kHomeFarmMapId)));
    // One day at this hotel's own price: 100 - 70.
    EXPECT_EQ(game().money, 30);
    EXPECT_FALSE(isOpen(UINAME::RentRoom));
}

/// A player without houses sees the ruins, which show their names and no rooms; the screen as the wider phones show it
/// too.
class HouseChoiceInAWindow : public HouseChoice, public testing::WithParamInterface<Size> {};

TEST_P(HouseChoiceInAWindow, AHouselessPlayerSeesTheRuins) {
    // The sizes are set before the screen opens, so that it is laid out for this window.
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    build(kHotelItem, kHotelId);
    open(addCard(3));
    // The hotel on the map does not count as a house here: the list still shows the four ruins.
    EXPECT_THAT(rows(), ElementsAre("破旧民居", "破旧宅院", "破旧小楼", "破旧大院"));
    EXPECT_EQ(text("houseNameT"), "破旧民居");
    EXPECT_EQ(screen().widget<ui::Image>("houseTypeImg").frame(), frames::get("ui/newCardView/houseNoPerson.png"));
    snapshot("ruins");

    waitForTouches();
    // Cells are named from 0, so "cell2" is the third ruin.
    tap(*screen().widget<ui::ScrollView>("scroll").inner().childByName("cell2"));
    EXPECT_EQ(text("houseNameT"), "破旧小楼");
    snapshot("another-ruin");
    tapRoom("fp1");
    // A room of a ruin does nothing when tapped: no check-in opens and no refusal is shown.
    EXPECT_FALSE(isOpen(UINAME::CheckInHouse));
    EXPECT_FALSE(isOpen(UINAME::CommonPopSmall));
}

INSTANTIATE_TEST_SUITE_P(Aspects, HouseChoiceInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
