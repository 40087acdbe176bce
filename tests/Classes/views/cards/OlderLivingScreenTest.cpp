/*
 * Tests the older screen for choosing a card's house and room. The fixture gives each card a part:
 * one in play, one in the active squad, one free to move and one at work. Tests put houses on the
 * map, open the screen for a card, tap rooms and read the pop-up that answers. Rooms count from 0
 * in a house but from 1 in the widget names, so room 0 is "four_room_1".
 */
#include <gmock/gmock.h>

#include "actors/npc/Npc.h"
#include "actors/npc/NpcTemplate.h"
#include "actors/player/Player.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/HouseWindow.h"
#include "views/cards/TipErrorView.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

constexpr int kCottage = 22001;
constexpr int kHotel = 22028;
constexpr int kTwinHouse = 22013;
constexpr int kAvatar = 1;
constexpr int kSquadMate = 5;
constexpr int kLodger = 3;
constexpr int kWorker = 6;
constexpr int kNeighbour = 10001;

/// The older living screen, which the older card screen opens for one card.
class OlderLivingScreen : public Holdings {
protected:
    OlderLivingScreen() {
        Player::instance = player;
        cards().clear();
        playAs(kAvatar);
        cards().getActiveSquad()->cards[1] = &addCard(kSquadMate);
        addCard(kLodger);
        // A task id other than 0 is what marks a card as working.
        addCard(kWorker).taskId = 7;
        // Gives the neighbour a name, which a room of the townsfolk shows in place of a resident's
        // picture.
        Npc::npcTemplateMap[kNeighbour].name = "邻居阿福";
    }

    House& house(int itemId, int id) { return dynamic_cast<House&>(build(itemId, id)); }
    static CharacterCard& card(int id) { return *cards().getById(id); }

    HouseWindow& open(int cardId) {
        auto* living = views().showView<HouseWindow>(UINAME::HouseWindow);
        living->setCurrCard(&card(cardId));
        waitForTouches();
        return *living;
    }
    /// The text of the pop-up that a room's tap brought up: the registered one or the screen's own.
    static std::string refusal(HouseWindow& living) {
        if (auto* tip = views().getView<TipErrorView>(UINAME::TipError); tip && tip->isVisible()) {
            return tip->widget<ui::Text>("text_tip").string();
        }
        for (const Ref<Node>& child : living.children()) {
            if (auto* tip = dynamic_cast<TipErrorView*>(child.get())) {
                return tip->widget<ui::Text>("text_tip").string();
            }
        }
        return views().isViewShow(UINAME::Replace) ? "replace" : "";
    }
    // Closes the pop-ups along with the screen, so that the next case cannot read an old answer.
    static void closeAll() {
        for (const UINAME id : {UINAME::TipError, UINAME::Replace, UINAME::HouseWindow}) {
            views().hideView(id);
        }
    }

    Ref<Player> player = make<Player>();
};

TEST_F(OlderLivingScreen, TheFirstHotelLeavesTheListAndTellsHowFullItIs) {
    house(kCottage, 30);
    auto& inn = dynamic_cast<Hotel&>(house(kHotel, 31));
    House& twin = house(kTwinHouse, 32);
    house(kHotel, 33);
    // A copy, so the changes below leave the map's own list as it is.
    std::vector<House*> listed = game().getMapById(kHomeFarmMapId)->getHouseList();
    const auto first = std::ranges::find(listed, &inn);
    ASSERT_NE(first, listed.end());
    // The expected list is made by moving the last house into the first hotel's place and dropping
    // the end: 30, 31, 32, 33 would become 30, 33, 32. The second hotel thus stays listed.
    std::iter_swap(first, listed.end() - 1);
    listed.pop_back();
    twin.setCard(&card(kLodger), 1, false);

    HouseWindow& living = open(kLodger);
    std::vector<House*> shown;
    for (const Weak<House>& each : living.houses()) {
        shown.push_back(each.get());
    }
    EXPECT_EQ(shown, listed);
    // The screen opens on the house in which the card already lives.
    EXPECT_EQ(living.selectedIndex(), std::ranges::find(listed, &twin) - listed.begin());
    EXPECT_FALSE(living.widget<Node>("four_room_3").isVisible()) << "a house of two rooms";

    auto& before = living.widget<ui::Text>("text_hotel_1");
    auto& count = living.widget<ui::Text>("text_hotel_2");
    EXPECT_EQ(count.string(), "0/4");
    // The count stands directly behind the text before it, so its place depends on that text's
    // width.
    EXPECT_FLOAT_EQ(count.x(), before.x() + before.size().width);
    EXPECT_EQ(count.style().color, kBlack);
}

TEST_F(OlderLivingScreen, RoomsShowTheirResidentsAndFollowAMove) {
    House& cottage = house(kCottage, 30);
    cottage.setCard(&card(kLodger), 0, false);
    // Written straight into the record, as the resident is one of the townsfolk and not a card
    // that could be checked in.
    cottage.rooms[1] = {.residentId = kNeighbour, .kind = RoomKind::NPC};

    HouseWindow& living = open(kLodger);
    // Takes the room's number as the widgets count it; a resident card's picture is the child with
    // tag 50.
    const auto avatarIn = [&](int room) {
        return living.widget<Node>(fmt::format("four_room_{}", room)).childByTag(50) != nullptr;
    };
    EXPECT_TRUE(avatarIn(1));
    EXPECT_FALSE(living.widget<Node>("text_name1").isVisible());
    EXPECT_FALSE(avatarIn(2));
    EXPECT_TRUE(living.widget<Node>("text_name2").isVisible());
    EXPECT_EQ(living.widget<ui::Text>("text_name2").string(), "邻居阿福");
    // The third room is free, with neither picture nor shield. The fourth is still closed: its
    // shield shows and its panel is hidden.
    EXPECT_FALSE(avatarIn(3));
    EXPECT_FALSE(living.widget<Node>("shield_3").isVisible());
    EXPECT_TRUE(living.widget<Node>("shield_4").isVisible());
    EXPECT_FALSE(living.widget<Node>("four_room_4").isVisible());
    snapshot("rooms");

    cottage.removeCard(&card(kLodger), false);
    // Makes sure that the room is really empty, so that a picture left on the screen could only
    // mean a missed update.
    ASSERT_EQ(cottage.rooms[0].kind, RoomKind::FREE);
    postEvent(GameCustomEvent::UPDATE_HOUSE_BTN);
    // The posted event reaches the screen only when events are delivered.
    deliverEvents();
    EXPECT_FALSE(avatarIn(1));
}

TEST_F(OlderLivingScreen, ARoomTapIsRefusedByTheFirstRuleThatHolds) {
    // The tapped room counts from 1, but the rooms in the residents list count from 0: a tap on
    // room 1 meets the resident of room 0.
    struct Case {
        int housed;
        int room;
        std::vector<std::pair<int, int>> residents;
        std::string shown;
    };
    // The fourth and fifth cases differ only in the room tapped: a working resident blocks its own
    // room, not the free one beside it. The last case taps the card's own room, which brings up
    // the replacement view as well.
    const std::vector<Case> cases{
        {kAvatar, 3, {}, "正在使用中的角色不能退房！"},
        {kSquadMate, 3, {}, "卡牌正在当前队伍！"},
        {kLodger, 1, {{0, kSquadMate}}, "即将更换的卡牌正在当前队伍！"},
        {kLodger, 1, {{0, kWorker}}, "卡牌正在工作中！"},
        {kLodger, 3, {{0, kWorker}}, "replace"},
        {kLodger, 1, {{0, kLodger}}, "replace"},
    };
    House& cottage = house(kCottage, 30);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shown);
        // Residents of the case before would otherwise still hold their rooms.
        cottage.removeAllResidents();
        for (const auto& [room, resident] : each.residents) {
            cottage.setCard(&card(resident), room, false);
        }
        HouseWindow& living = open(each.housed);
        tap(living.widget<Node>(fmt::format("four_room_{}", each.room)));
        EXPECT_EQ(refusal(living), each.shown);
        closeAll();
    }

    // A room of the townsfolk takes no tap; the avatar's own room refuses a swap.
    cottage.removeAllResidents();
    cottage.rooms[1] = {.residentId = kNeighbour, .kind = RoomKind::NPC};
    tap(open(kLodger).widget<Node>("four_room_2"));
    EXPECT_EQ(refusal(view<HouseWindow>(UINAME::HouseWindow)), "");
    closeAll();
    // With the squad emptied, the rule about squad members cannot answer first, and the one for
    // the card in play comes to light.
    cards().getActiveSquad()->cards = {};
    cottage.setCard(&card(kAvatar), 0, false);
    HouseWindow& living = open(kLodger);
    tap(living.widget<Node>("four_room_1"));
    EXPECT_EQ(refusal(living), "当前卡牌不能更换！");
}

TEST_F(OlderLivingScreen, WithoutHousesItNamesTheHousesToCome) {
    HouseWindow& living = open(kLodger);
    EXPECT_FALSE(living.widget<Node>("panel_house_info").isVisible());
    EXPECT_TRUE(living.widget<Node>("house_no").isVisible());
    // With no house on the map, the list opens on its first coming house and shows that item's
    // name.
    EXPECT_EQ(living.widget<ui::Text>("text_no").string(), templateOf(50008).name);
    EXPECT_FALSE(living.widget<Node>("layout_hotel").isVisible());

    auto& list = living.widget<ui::ScrollView>("scroll");
    tap(*list.inner().childByName("cell2"));
    EXPECT_EQ(living.widget<ui::Text>("text_no").string(), templateOf(50011).name);
    // Rows are 78 high, so the frame for the third row, "cell2", stands 156 below the top of the
    // content.
    EXPECT_FLOAT_EQ(living.widget<Node>("select_house").y(), list.innerSize().height - 2 * 78);
    // No real house is chosen, even though a row is marked.
    EXPECT_EQ(living.selectedIndex(), -1);
    snapshot("no-house");
}

}  // namespace
}  // namespace kyv
