// What the cut-scenes tell the server: where the avatar ended up, the answer of a favour dialogue and the story card.

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "server/core/Rules.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/CutScenes.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/progress/Townsfolk.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Grid.h"
#include "server/rules/world/World.h"

namespace server {

/// The missions whose favour dialogue has been answered: each pays once.
struct FavourDialogues {
    static constexpr std::string_view kSection = "favourDialogues";

    std::set<int> answered;

    void fields(auto& field) { field("answered", answered); }
};

/// Whether the story has brought its card: it does so once, and a second request would be fragments for nothing.
struct StoryCard {
    static constexpr std::string_view kSection = "storyCard";

    bool given = false;

    void fields(auto& field) { field("given", given); }
};

/// The old home that a show has mended, until its collection is asked for.
struct MendedHome {
    static constexpr std::string_view kSection = "mendedHome";

    /// What the collection tells of the mended home; empty when none waits.
    std::string building;

    void fields(auto& field) { field("building", building); }
};

namespace {

constexpr int kNoCard = -1;
constexpr int kMendingRecipe = 104;
constexpr int kFarmMapId = 5;
constexpr int kOldHomeItemId = 50007;
constexpr int kHomeItemId = 22013;
/// The task id that the show's collection names.
constexpr int kMendingTask = 1;

/// The trigger of a show that the favour of a resident sets off.
constexpr int kFavourShow = 5;

/// The card that the opening's story brings.
constexpr int kStoryCardId = 2;

/// A cut-scene puts the avatar on any map the account has, where it stands on the map.
void forcePosition(Request& request) {
    const int mapId = request.arguments.integer();
    const int x = request.arguments.integer();
    const int y = request.arguments.integer();
    request.arguments.integer();  // Always 1.
    const Point place{mapId, x, y};
    const Grid grid(request, mapId);
    require(x >= 0 && y >= 0 && grid.contains(place.cell()), "the place is off its map");
    static_cast<Point&>(request.edit<Whereabouts>()) = place;
}

const Json& missionRowOf(Request& request, int missionId) {
    const auto rows = request.tables.table("missions").items();
    const auto row = std::ranges::find(rows, missionId, [](const Json& each) { return each["missionId"].asInt(); });
    require(row != rows.end(), "no such mission");
    return *row;
}

/// As the client raises it: not from the stop or the top, and past the stop only by a gift.
int raisedFavour(int favour, int gain) {
    const int raised = favour + gain;
    return std::min(favour < kFavourStop && raised > kFavourStop ? kFavourStop : raised, kMaxFavour);
}

/// Whether the mission has a favour show whose resident is as fond of the player as the show asks: only such a show
/// ends in a favour dialogue.
bool favourShowIsDue(Request& request, int missionId) {
    const Townsfolk& townsfolk = request.read<Townsfolk>();
    return std::ranges::any_of(request.tables.file("package/MovieShowData.json").items(), [&](const Json& show) {
        const auto resident = townsfolk.residents.find(show["npcId"].asInt());
        return show["triggerType"].asInt() == kFavourShow && show["missionId"].asInt() == missionId &&
               resident != townsfolk.residents.end() && resident->second.favour >= show["friendship"].asInt();
    });
}

/// The gains of the mission row's "talkApproveJson", by NPC, whatever the answer.
void answerDialogue(Request& request) {
    const int missionId = request.arguments.integer();
    require(request.arguments.integer() >= 0, "no answer was chosen");
    const Json gains = Json::parse(missionRowOf(request, missionId)["talkApproveJson"].asString());
    require(favourShowIsDue(request, missionId), "no favour show of the mission is due");
    Json npcApprove = Json::object();
    if (request.edit<FavourDialogues>().answered.insert(missionId).second) {
        Townsfolk& townsfolk = request.edit<Townsfolk>();
        for (const Json::Member& entry : gains.members()) {
            int npcId = 0;
            std::from_chars(entry.key.data(), entry.key.data() + entry.key.size(), npcId);
            const int gain = entry.value.asInt();
            if (!townsfolk.residents.contains(npcId)) {
                continue;
            }
            Resident& resident = townsfolk.resident(npcId);
            npcApprove.set(entry.key, gain);
            if (resident.favour != kFavourStop && resident.favour != kMaxFavour) {
                resident.favour = raisedFavour(resident.favour, gain);
                report(request, Deed::AddFavour, npcId, gain);
            }
        }
    }
    request.reply(Json::object({{"npcApprove", std::move(npcApprove)}, {"cardApprove", Json::object()}}));
}

void addStoryCard(Request& request) {
    require(!std::exchange(request.edit<StoryCard>().given, true), "the story has brought its card");
    gainCard(request, kStoryCardId);
}

}  // namespace

bool mendsHome(Request& request) {
    Arguments probe = request.arguments;
    const int card = probe.integer();
    const int recipe = probe.integer();
    const int mapId = probe.integer();
    const int buildingId = probe.integer();
    const int count = probe.integer();
    if (card != kNoCard || recipe != kMendingRecipe || mapId != kFarmMapId || count != 0) {
        return false;
    }
    request.arguments = probe;
    const Site site{kFarmMapId, buildingId};
    require(findBuilding(request, site).itemId == kOldHomeItemId, "there is no old home to mend");
    request.edit<MendedHome>().building = rebuildAs(request, site, kHomeItemId).dump();
    request.reply(0);
    return true;
}

bool collectsMendedHome(Request& request) {
    Arguments probe = request.arguments;
    if (probe.integer() != kMendingTask || request.read<MendedHome>().building.empty()) {
        return false;
    }
    request.arguments = probe;
    const std::string building = std::exchange(request.edit<MendedHome>().building, {});
    request.reply(fmt::format("{},{},{}", kMendingTask, kFarmMapId, building));
    return true;
}

void addCutSceneRules(Rules& rules) {
    rules.on(Command::ForcePos, forcePosition);
    rules.answered(Command::ApproveDialogue, answerDialogue);
    rules.on(Command::AddResidentCard, addStoryCard);
}

}  // namespace server
