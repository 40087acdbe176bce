// What the cut-scenes tell the server: where the avatar ended up, the answer of a favour dialogue and the story card.

#include <algorithm>
#include <charconv>
#include <set>

#include "server/core/Rules.h"
#include "server/rules/belongings/Roster.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/progress/Townsfolk.h"
#include "server/rules/world/Grid.h"
#include "server/rules/world/World.h"

namespace server {

/// The missions whose favour dialogue has been answered: each pays once.
struct FavourDialogues {
    static constexpr std::string_view kSection = "favourDialogues";

    std::set<int> answered;

    void fields(auto& field) { field("answered", answered); }
};

namespace {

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

/// The gains of the mission row's "talkApproveJson", by NPC, whatever the answer.
void answerDialogue(Request& request) {
    const int missionId = request.arguments.integer();
    require(request.arguments.integer() >= 0, "no answer was chosen");
    const Json gains = Json::parse(missionRowOf(request, missionId)["talkApproveJson"].asString());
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

void addStoryCard(Request& request) { gainCard(request, kStoryCardId); }

}  // namespace

void addCutSceneRules(Rules& rules) {
    rules.on(Command::ForcePos, forcePosition);
    rules.answered(Command::ApproveDialogue, answerDialogue);
    rules.on(Command::AddResidentCard, addStoryCard);
}

}  // namespace server
