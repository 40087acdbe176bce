#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "server/core/Request.h"

namespace server {

/// A building of the player's world.
struct Site {
    int mapId = 0;
    int buildingId = 0;

    bool operator==(const Site&) const = default;
    void fields(auto& field) { field("map", mapId)("building", buildingId); }
};

// Read a site from the arguments.
inline Site readBuildingThenMap(Request& request) {
    const int buildingId = request.arguments.integer();
    return {.mapId = request.arguments.integer(), .buildingId = buildingId};
}

inline Site readMapThenBuilding(Request& request) {
    const int mapId = request.arguments.integer();
    return {.mapId = mapId, .buildingId = request.arguments.integer()};
}

struct Card {
    static constexpr int kBaseStamina = 150;
    static constexpr int kBaseHealth = 100;

    /// A room in a house, or a berth in a bed.
    struct Place {
        Site site;
        int index = 0;

        bool operator==(const Place&) const = default;
        void fields(auto& field) { field("site", site)("index", index); }
    };

    struct Sleep {
        Place berth;
        std::int64_t start = 0;
        std::int64_t duration = 0;

        void fields(auto& field) { field("berth", berth)("start", start)("duration", duration); }
    };

    int id = 0;
    /// The total; the level follows from it.
    int experience = 0;
    int favour = 0;
    int stamina = 0;
    int health = 0;
    int fragments = 0;
    /// The level of its skill, from 1.
    int rank = 1;
    std::array<int, 4> workSwitches{};
    /// 0 when it wears none.
    int accessoryId = 0;
    /// The two main characters live in the player's home until they are given a room elsewhere.
    std::optional<Place> room{};
    std::optional<Sleep> sleep{};
    /// The script it talks with next; 0 keeps the table's.
    int talkProgress = 0;

    void fields(auto& field) {
        field("id", id)("experience", experience)("favour", favour)("stamina", stamina)("health", health);
        field("fragments", fragments)("rank", rank)("workSwitches", workSwitches)("accessory", accessoryId);
        field("room", room)("sleep", sleep)("talkProgress", talkProgress);
    }
};

struct Accessory {
    int itemId = 0;
    /// The total; the level follows from it.
    int experience = 0;
    /// The level of its skill, from 1.
    int rank = 1;

    void fields(auto& field) { field("itemId", itemId)("experience", experience)("rank", rank); }
    int level() const;
    /// The total at which `level` has a full bar.
    static int experienceToFill(int level);
};

/// The player's cards, their squads and their accessories.
struct Roster {
    static constexpr std::string_view kSection = "roster";
    static constexpr int kNobody = -1;
    using Squad = std::array<int, 3>;

    std::map<int, Card> cards;
    std::vector<Squad> squads;
    int activeSquad = 0;
    int currentCardId = 0;
    /// By accessory id.
    std::map<int, Accessory> accessories;
    /// When the cards last had a night's rest.
    std::int64_t restedDay = 0;

    void fields(auto& field) {
        field("cards", cards)("squads", squads)("activeSquad", activeSquad)("currentCard", currentCardId);
        field("accessories", accessories)("restedDay", restedDay);
    }
    void start(Request& request);

    // One that is not owned refuses the request.
    Card& card(int cardId);
    Accessory& accessory(int accessoryId);
    Card& current() { return card(currentCardId); }

    /// Makes a record for an accessory item, under the lowest free id as the client does, and returns that.
    int addAccessory(int itemId);
    /// Turns out whoever lives in a house that is taken down; they leave their squads too.
    void evict(Site house);
};

constexpr std::int64_t dayOf(std::int64_t time) { return time / (24 * 60 * 60 * 1000); }

/// A new card, or fragments for one that is owned already.
void gainCard(Request& request, int cardId);
/// The current card pays for a tool's work, unless it has too little: the client then works for nothing, too.
void spendStamina(Request& request, int points);

// A card's figures. An ability is named as in the tables: "build", "stamina", "trade" or "craft".

/// Without the accessory's bonus.
int abilityOf(Request& request, const Card& card, std::string_view ability);
int bonusOf(Request& request, const Accessory& accessory, std::string_view ability);
int fullStamina(Request& request, const Card& card);
int fullHealth(Request& request, const Card& card);
/// The share of a job's time that the card saves.
double timeSaved(Request& request, const Card& card, bool construction, int productType);
/// The share of a market purchase's price that the card saves on goods of that item.
double tradeShare(Request& request, const Card& card, int itemId);
/// A job's town experience, raised by the skills of the card that did it.
int townExpBy(Request& request, const Card& card, int experience);

/// A table's "skill" as the client reads it in a reply.
Json describeSkill(const Json& row, int rank);

}  // namespace server
