/*
 * Runs the hotel screen and the card list from which a guest is picked. `initData` stores the
 * hotel weakly and `updateHotel` rebuilds the resident and the badge of the rooms shown. A tap on
 * a free room opens the list with that room's index, and choosing a homeless card passes the card
 * and the index on to the rental view. Room indexes start at 0 throughout, while the layout's
 * areas are named from p1.
 */
#include "views/cards/HotelView.h"

#include "actors/weather/WeatherCalendar.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/Housing.h"
#include "views/cards/RentRoomView.h"
#include "views/cards/ResidentNode.h"
#include "views/common/RoundPortrait.h"
#include "world/objects/buildings/Hotel.h"

namespace kyv {
namespace {

constexpr Vec2 kBadgeStep{190, 150};
constexpr float kBadgeFontSize = 30;

constexpr Size kCardCell{310, 140};
// A cell plus its gap: 140 + 15 gives the 155 between rows. The scroll height in
// `CheckInHotelView::initData` uses the same cell height and gap, so these values must change
// together.
constexpr Vec2 kCardStep{340, 155};
constexpr float kCardGap = 15;
constexpr int kCardsPerRow = 3;
constexpr int kCardsInView = 10;
constexpr float kPortraitRadius = 55;
constexpr float kPortraitScale = 0.7f;
constexpr Color kHouseName{156, 160, 125};
constexpr Color kHomeless{174, 77, 77};

}  // namespace

Ref<HotelView> HotelView::create() { return createView<HotelView>("game/vudize/HotelView.csb"); }

void HotelView::initUI() { adaptiveMaskLayer("hidebg"); }

void HotelView::bindEvents() {
    onRelease("hidebg", [] {
        UIViewMgr& views = *UIViewMgr::getInstance();
        views.hideView(UINAME::Hotel);
        views.showView(UINAME::NewCard);
    });
}

// A null hotel leaves the description as it was, and `updateHotel` then returns without drawing.
void HotelView::initData(Hotel* hotel) {
    hotel_ = hotel;
    if (hotel) {
        const Item* item = ItemProvider::instance->getTemplate(hotel->buildingId);
        setText("desT", item ? item->description : "");
    }
    updateHotel();
}

void HotelView::updateHotel() {
    const Hotel* hotel = hotel_.get();
    if (!hotel) {
        return;
    }
    Node& slots = widget<Node>("personNode");
    // Stops at the smaller of the two counts, since the screen has areas for four rooms and a
    // hotel may have fewer.
    for (int i = 0; i < std::min(kRooms, hotel->roomCount); ++i) {
        const HouseRoom& room = hotel->rooms.at(static_cast<std::size_t>(i));
        // A locked room is drawn as a free one and answers a tap like one.
        const RoomKind shown = room.kind == RoomKind::LOCKED ? RoomKind::FREE : room.kind;
        // The node is tagged with its room index, so a repeated update replaces the resident
        // instead of stacking a second one on top.
        slots.removeChildByTag(i);
        auto& area = widget<ui::Layout>(fmt::format("p{}", i + 1));
        if (const Ref<ResidentNode> node = ResidentNode::create()) {
            node->setData(shown, CharacterSystem::instance->getById(room.residentId), 0);
            node->setPosition(area.position());
            node->setTag(i);
            slots.addChild(node.get());
        }
        // The handler keeps the kind the room had at this update, so `updateHotel` must run again
        // after a room changes or the tap follows the old state.
        onReleaseOf(area, [shown, i] {
            if (shown != RoomKind::FREE) {
                return;
            }
            if (auto* list = UIViewMgr::getInstance()->showView<CheckInHotelView>(UINAME::CheckInHotel)) {
                list->initData(i);
            }
        });
        showBadge(i, hotel->roomExpiry.at(static_cast<std::size_t>(i)));
    }
}

void HotelView::showBadge(int room, std::int64_t expiry) {
    Node& badges = widget<Node>("dayNode");
    // Removed before the expiry test, so a rental that has run out loses its badge.
    badges.removeChildByTag(room);
    const std::int64_t now = currentTimeMillis();
    if (now >= expiry) {
        return;
    }
    // The division drops the part day and the numerals start at one, so a day that has begun
    // counts as whole: half a day left gives index 0, "壹", and two and a half days give 2, "叁".
    // The cap of 6 is the last numeral, so longer rentals also show "柒".
    const auto days = static_cast<std::size_t>(std::min<std::int64_t>((expiry - now) / kDayMillis, 6));
    // Two badges to a row, going down from the node's origin: room 1 sits at (190, 0), room 2 at
    // (0, -150) and room 3 at (190, -150).
    const Vec2 at{static_cast<float>(room % 2) * kBadgeStep.x, -static_cast<float>(room / 2) * kBadgeStep.y};
    auto& badge = addAt<ui::Image>(badges, at, kCenter, "ui/newCardView/dayBg.png");
    badge.setTag(room);
    badge.setName(fmt::format("badge{}", room));
    addLabel(badge, kDayNumerals.at(days), kBadgeFontSize, badge.size().center()).setName("dayT");
}

Ref<HotelAvatarNode> HotelAvatarNode::create() {
    return createNode<HotelAvatarNode>("game/vudize/hotelAvatarNode.csb");
}

void HotelAvatarNode::setData(const CharacterCard& card) {
    auto& frame = widget<ui::Image>("rarity");
    frame.setPicture(fmt::format("ui/newCardView/mRarity{}.png", card.rarity));
    showRoundPortrait(frame, card.avatarFrame, kPortraitRadius, kPortraitScale);
    setText("nameT", card.name);
    setText("levelT", fmt::format("{}级", card.level));
    auto& house = widget<ui::Text>("houseT");
    // Both branches set the text, the colour and the outline, so a node given another card keeps
    // nothing of the previous one.
    if (const House* home = card.getHouse()) {
        house.setString(itemNameOf(home->buildingId));
        house.setTextColor(kHouseName);
        house.setOutline(kBlack, 2);
    } else {
        house.setString("暂无居所");
        house.setTextColor(kHomeless);
        house.setOutline(kWhite, 2);
    }
}

Ref<CheckInHotelView> CheckInHotelView::create() {
    return createView<CheckInHotelView>("game/vudize/HotelCheckInView.csb");
}

void CheckInHotelView::initUI() { adaptiveMaskLayer("hidebg"); }

void CheckInHotelView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
}

void CheckInHotelView::initData(int room) {
    room_ = room;
    auto& list = widget<ui::ScrollView>("scroll");
    list.removeAllChildren();
    CharacterSystem::Cards cards = CharacterSystem::instance->getCards();
    // `std::sort` is not stable, so cards of equal level come in no fixed order.
    std::sort(cards.begin(), cards.end(),
              [](const CharacterCard* a, const CharacterCard* b) { return a->level > b->level; });
    const int count = static_cast<int>(cards.size());
    if (count >= kCardsInView) {
        // Rounds up to whole rows: 10 cards make (10 + 2) / 3 = 4 rows, and 4 * 140 + 3 * 15 = 605
        // in height. Shorter lists keep the inner size they have.
        const auto rows = static_cast<float>((count + kCardsPerRow - 1) / kCardsPerRow);
        list.setInnerSize({list.innerSize().width, rows * kCardCell.height + (rows - 1) * kCardGap});
    }
    // Read after the resize, because the cells are placed downwards from the top edge. The card at
    // index 4 lands at (340, top - 155).
    const float top = list.innerSize().height;
    for (int i = 0; i < count; ++i) {
        const Vec2 at{static_cast<float>(i % kCardsPerRow) * kCardStep.x,
                      top - static_cast<float>(i / kCardsPerRow) * kCardStep.y};
        auto& area = addAt<ui::Layout>(list.inner(), at, {0, 1});
        area.setSize(kCardCell);
        area.setName(fmt::format("card{}", cards[static_cast<std::size_t>(i)]->id));
        // Holds the id and not the pointer; `choose` looks the card up again at the tap and copes
        // with one that is gone.
        onReleaseOf(area, [this, id = cards[static_cast<std::size_t>(i)]->id] { choose(id); });
        if (const Ref<HotelAvatarNode> node = HotelAvatarNode::create()) {
            node->setData(*cards[static_cast<std::size_t>(i)]);
            node->setPosition(at);
            list.addChild(node.get());
        }
    }
}

void CheckInHotelView::choose(int cardId) {
    CharacterCard* card = CharacterSystem::instance->getById(cardId);
    // A card that already has a house is ignored and the list stays open.
    if (!card || card->hasHouse()) {
        return;
    }
    if (auto* rent = UIViewMgr::getInstance()->showView<RentRoomView>(UINAME::RentRoom)) {
        rent->initData(card, room_);
    }
    UIViewMgr::getInstance()->hideView(UINAME::CheckInHotel);
}

}  // namespace kyv
