// The banquet of the bulletin board: once a day every resident comes to eat, which raises their favour, and the board
// takes its cost.

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Catalogue.h"
#include "server/rules/progress/Progress.h"
#include "server/rules/progress/Townsfolk.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

constexpr int kBulletinBoardTag = 18;
/// What a banquet raises each guest's favour by. Like a talk it goes no further than the stop.
constexpr int kBanquetFavour = 20;

struct Banquet {
    static constexpr std::string_view kSection = "banquet";
    /// The start of the day of the last banquet.
    std::int64_t day = -1;

    void fields(auto& field) { field("day", day); }
};

int raised(int favour) { return favour >= kFavourStop ? favour : std::min(favour + kBanquetFavour, kFavourStop); }

void inviteToEat(Request& request) {
    const int boardId = request.arguments.integer();
    const Site board{request.arguments.integer(), boardId};
    const ItemInfo& item = catalogueOf(request).item(findBuilding(request, board).itemId);
    require(item.hasTag(kBulletinBoardTag), "that is no bulletin board");
    const std::int64_t today = request.now / kDayMillis * kDayMillis;
    Banquet& banquet = request.edit<Banquet>();
    require(banquet.day != today, "the banquet of today has been eaten");
    payCopper(request, item.value(1));
    banquet.day = today;

    Json guests = Json::array();
    for (auto& [id, resident] : request.edit<Townsfolk>().residents) {
        resident.favour = raised(resident.favour);
        guests.push(Json::object({{"id", id}, {"approve", resident.favour}}));
    }
    report(request, Deed::InvitedEat);
    request.reply(guests);
}

}  // namespace

void addBanquetRules(Rules& rules) { rules.answered(Command::InvitedEat, inviteToEat); }

}  // namespace server
