// Rooms: who lives in which house, and the hotel's rooms rented by the day.

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/progress/Progress.h"

namespace server {
namespace {

constexpr int kHomeTag = 4;
constexpr int kHotelTag = 17;
constexpr int kHouseTag = 60;
constexpr int kMainCharacters = 2;
constexpr std::int64_t kDayMillis = 24 * 60 * 60 * 1000;
/// Days that one rental may buy; the client offers one to seven.
constexpr int kMostDays = 30;

/// One room of a hotel and when its rental runs out.
struct Rental {
    Card::Place room;
    std::int64_t expiry = 0;

    void fields(auto& field) { field("room", room)("expiry", expiry); }
};

struct Rentals {
    static constexpr std::string_view kSection = "rentals";

    std::vector<Rental> rentals;

    void fields(auto& field) { field("rentals", rentals); }
    /// 0 for a room that was never rented.
    std::int64_t expiryOf(const Card::Place& room) const {
        const auto found = std::ranges::find(rentals, room, &Rental::room);
        return found == rentals.end() ? 0 : found->expiry;
    }
};

Card& readCard(Request& request) { return request.edit<Roster>().card(request.arguments.integer()); }

/// The card in each room of a house, or `Roster::kNobody`.
std::vector<int> residentsOf(Request& request, Site site) {
    const ItemInfo& house = buildingAt(request, site);
    require(house.hasTag(kHouseTag) || house.hasTag(kHomeTag), "that is no house");
    std::vector<int> rooms(std::max(house.value(1), 0), Roster::kNobody);
    for (const auto& [id, card] : request.read<Roster>().cards) {
        const bool atHome = !card.room && id <= kMainCharacters && house.hasTag(kHomeTag);
        const int room = atHome ? id - 1 : card.room && card.room->site == site ? card.room->index : -1;
        if (room >= 0 && room < std::ssize(rooms)) {
            rooms[room] = id;
        }
    }
    return rooms;
}

void getRooms(Request& request) {
    const Site site = readBuildingThenMap(request);
    const std::vector<int> cards = residentsOf(request, site);
    request.reply(Json::object({{"id", site.buildingId},
                                {"mapIndex", site.mapId},
                                {"cardRoom", Json::arrayOf(cards)},
                                {"npcRoom", Json::arrayOf(std::vector(cards.size(), Roster::kNobody))}}));
}

void checkIn(Request& request) {
    Card& card = readCard(request);
    const Site site = readBuildingThenMap(request);
    const Card::Place room{site, request.arguments.integer()};
    const std::vector<int> cards = residentsOf(request, site);
    require(room.index >= 0 && room.index < std::ssize(cards), "no such room");
    require(cards[room.index] == Roster::kNobody || cards[room.index] == card.id, "the room is taken");
    if (buildingAt(request, site).hasTag(kHotelTag)) {
        require(request.read<Rentals>().expiryOf(room) > request.now, "the room is not rented");
    }
    // A card has one room, so this leaves the old one, whether or not the client said so first.
    card.room = room;
    report(request, Deed::SettleCard, card.id);
}

const ItemInfo& hotelAt(Request& request, Site site) {
    const ItemInfo& hotel = buildingAt(request, site);
    require(hotel.hasTag(kHotelTag), "that is no hotel");
    return hotel;
}

void rentRoom(Request& request) {
    const Site site = readBuildingThenMap(request);
    const Card::Place room{site, request.arguments.integer()};
    const int days = request.arguments.integer(1, kMostDays);
    const ItemInfo& hotel = hotelAt(request, site);
    require(room.index >= 0 && room.index < hotel.value(1), "no such room");
    // The client pays whatever its purse holds, renewals included, and learns its purse again when this is refused.
    payCopper(request, std::int64_t{days} * std::max(hotel.value(2), 0));
    std::vector<Rental>& rentals = request.edit<Rentals>().rentals;
    const auto found = std::ranges::find(rentals, room, &Rental::room);
    Rental& rental = found == rentals.end() ? rentals.emplace_back(Rental{.room = room}) : *found;
    rental.expiry = request.now + days * kDayMillis;
}

void getHotelRooms(Request& request) {
    const Site site = readBuildingThenMap(request);
    const int rooms = std::max(hotelAt(request, site).value(1), 0);
    std::vector<std::int64_t> expiries;
    expiries.reserve(static_cast<std::size_t>(rooms));
    for (int index = 0; index < rooms; ++index) {
        expiries.push_back(request.read<Rentals>().expiryOf({site, index}));
    }
    const Json reply =
        Json::object({{"expire", Json::arrayOf(expiries)}, {"cardRoom", Json::arrayOf(residentsOf(request, site))}});
    request.reply(fmt::format("{},{},{}", site.buildingId, site.mapId, reply.dump()));
}

}  // namespace

void addRoomRules(Rules& rules) {
    rules.on(Command::GetRoom, getRooms);
    rules.on(Command::CheckIn, checkIn);
    rules.on(Command::CardCheckOut, [](Request& request) { readCard(request).room.reset(); });
    rules.ahead(Command::RenewalPostRoom, rentRoom, tellTown);
    rules.on(Command::GetLimitRoom, getHotelRooms);
}

}  // namespace server
