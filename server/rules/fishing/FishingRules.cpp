// Fishing: the cast names the fish and the moment of its bite, and the reel-in lands it or lets it go.

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/fishing/Fishing.h"

namespace server {
namespace {

constexpr int kFishType = 16;
/// A fish's first value says where it lives.
constexpr int kRiverFish = 0;
constexpr int kSeaFish = 1;
constexpr int kFewestBiteMillis = 2000;
constexpr int kMostBiteMillis = 6000;

/// The line in the water, from the cast until the fish is landed or let go. A new cast replaces it.
struct OpenFishing {
    static constexpr std::string_view kSection = "fishing";

    /// 0 while no line is out.
    int id = 0;
    int fishId = 0;
    std::int64_t biteTime = 0;
    int lastId = 0;

    void fields(auto& field) { field("id", id)("fishId", fishId)("biteTime", biteTime)("lastId", lastId); }
};

/// Every fish of that water, in the order of the item table.
std::vector<int> fishOf(const Request& request, Ground water) {
    const int home = water == Ground::Sea ? kSeaFish : kRiverFish;
    std::vector<int> fish;
    for (const auto& [id, item] : catalogueOf(request).items) {
        if (item.type == kFishType && item.value(0) == home) {
            fish.push_back(id);
        }
    }
    return fish;
}

/// Others on the map see the avatar pull the line in, or stop.
void tellOthers(Request& request, bool landed) {
    request.tellGameBox(Command::CancelFishCallback, std::to_string(request.userId()) + (landed ? ",1" : ",0"));
}

void finishFishing(Request& request) {
    const int id = request.arguments.integer();
    OpenFishing& line = request.edit<OpenFishing>();
    require(line.id != 0 && line.id == id, "no such line is out");
    require(request.now >= line.biteTime, "the fish has not bitten yet");
    const int fishId = line.fishId;
    require(fits(request, fishId, 1), "the backpack has no room for the fish", kBackpackFull);
    give(request, fishId, 1);
    line.id = 0;
    request.reply(Json::array({Json::object({{"itemId", fishId}, {"amount", 1}, {"quality", 1}})}));
    tellOthers(request, true);
}

void cancelFishing(Request& request) {
    const int cardId = request.arguments.integer();
    require(request.read<Roster>().cards.contains(cardId), "the player has no such card");
    OpenFishing& line = request.edit<OpenFishing>();
    if (std::exchange(line.id, 0) != 0) {
        tellOthers(request, false);
    }
}

}  // namespace

void castRod(const Use& use) {
    Request& request = use.request;
    Stack& rod = *request.edit<Backpack>().at(use.slot);
    require(rod.bait && rod.bait->amount >= 1, "the rod has no bait");
    require(isWater(use.block.ground), "there is no water to fish in");
    require(use.block.occupant != Occupant::Building, "no fishing there");
    const std::vector<int> fish = fishOf(request, use.block.ground);
    require(!fish.empty(), "no fish lives in that water");
    if (--rod.bait->amount == 0) {
        rod.bait.reset();
    }
    OpenFishing& line = request.edit<OpenFishing>();
    line = {.id = line.lastId + 1,
            .fishId = fish[static_cast<std::size_t>(request.random.below(static_cast<int>(fish.size())))],
            .biteTime = request.now + request.random.between(kFewestBiteMillis, kMostBiteMillis),
            .lastId = line.lastId + 1};
    // The others see the cast, and the wait that follows until the line comes in.
    request.tellGameBox(Command::UseToolCallback,
                        fmt::format("{},{},{},{},{},{}", request.userId(), use.item.id, use.cell.col, use.cell.row,
                                    static_cast<int>(use.facing), use.mapId));
    request.push(
        Command::FishingCallback,
        Json::object({{"id", line.id}, {"result", Json::object({{"itemId", line.fishId}})}, {"time", line.biteTime}}));
}

void addFishingRules(Rules& rules) {
    rules.answered(Command::FinishFishing, finishFishing);
    rules.on(Command::CancelFishing, cancelFishing);
}

}  // namespace server
