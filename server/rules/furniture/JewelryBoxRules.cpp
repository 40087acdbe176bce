#include <map>

#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Premises.h"
#include "server/rules/furniture/Tabletops.h"
#include "server/rules/world/Buildings.h"

namespace server {
namespace {

constexpr int kHomeTag = 4;
constexpr int kJewelryBoxTag = 90;
constexpr int kTableTag = 91;
constexpr int kJewelryType = 63;

struct Compartment {
    int shape = 0;
    int width = 1;
    int height = 1;
};

/// The compartments of each kind of box, in order. The client lays them out three cells to a row, each in the first
/// free place from the top left, so these fill three rows of three: a long one and a small one, then a tall one
/// beside two small ones, and a long one under those.
const std::map<int, std::vector<Compartment>> kLayouts = {
    {62002, {{2, 2, 1}, {1, 1, 1}, {3, 1, 2}, {1, 1, 1}, {1, 1, 1}, {2, 2, 1}}},
};

const std::vector<Compartment>& compartmentsOf(int itemId) {
    static const std::vector<Compartment> none;
    const auto found = kLayouts.find(itemId);
    return found == kLayouts.end() ? none : found->second;
}

Tabletops::Piece& boxOf(Request& request, int boxId) {
    Tabletops::Piece* piece = request.edit<Tabletops>().boxWithId(boxId);
    require(piece != nullptr, "no such jewelry box");
    return *piece;
}

int& compartmentOf(Tabletops::Piece& piece, int index) {
    std::vector<int>& jewels = piece.box->jewels;
    require(index >= 0 && index < std::ssize(jewels), "no such compartment");
    return jewels[index];
}

/// "boxId,mapId". The client opens the box's pop-up with every answer, so nothing else sends one.
void getJewelryBox(Request& request) {
    const int boxId = request.arguments.integer();
    request.arguments.integer();
    const Tabletops::Piece& piece = boxOf(request, boxId);
    const std::vector<Compartment>& layout = compartmentsOf(piece.itemId);
    Json compartments = Json::array();
    for (std::size_t i = 0; i < layout.size() && i < piece.box->jewels.size(); ++i) {
        compartments.push(Json::object({{"itemId", piece.box->jewels[i]},
                                        {"shape", layout[i].shape},
                                        {"width", layout[i].width},
                                        {"height", layout[i].height}}));
    }
    request.reply(Json::object({{"boxGrid", compartments}, {"id", boxId}, {"boxSwitch", piece.box->open ? 1 : 0}}));
}

/// "tableId,boxId": opens a closed box and closes an open one.
void switchJewelryBox(Request& request) {
    const int tableId = request.arguments.integer();
    Tabletops::Piece& piece = boxOf(request, request.arguments.integer());
    require(piece.table.buildingId == tableId, "the box stands on another table");
    piece.box->open = !piece.box->open;
}

/// "1,boxId,index,slot" puts a piece from the backpack in; "0,boxId,index,itemId" takes it out.
void useJewelryBox(Request& request) {
    const bool puts = request.arguments.flag();
    Tabletops::Piece& piece = boxOf(request, request.arguments.integer());
    const int index = request.arguments.integer();
    const int slotOrItem = puts ? readSlot(request) : request.arguments.integer();
    require(piece.box->open, "the box is closed");
    int& held = compartmentOf(piece, index);
    if (puts) {
        const ItemInfo& jewel = itemInSlot(request, slotOrItem);
        require(held == 0 && jewel.type == kJewelryType && jewel.value(1) == compartmentsOf(piece.itemId)[index].shape,
                "that does not fit the compartment");
        takeFromSlot(request, slotOrItem);
        held = jewel.id;
        addBeauty(request, jewel.value(0));
    } else {
        require(held != 0 && held == slotOrItem && give(request, held, 1), "nothing to take, or no room for it");
        addBeauty(request, -catalogueOf(request).item(held).value(0));
        held = 0;
    }
}

}  // namespace

void Tabletops::start(Request& request) {
    const std::vector<Site> homes = buildingsTagged(request, kHomeTag);
    const std::optional<int> inside = homes.empty() ? std::nullopt : interiorOf(request, homes.front());
    for (const Site table : buildingsTagged(request, kTableTag)) {
        if (table.mapId == inside) {
            constexpr int kSampleBox = 62002;
            pieces.push_back({table, {0, 0}, kSampleBox, newJewelryBox(request, *this, kSampleBox)});
            return;
        }
    }
}

Tabletops::Piece* Tabletops::boxWithId(int id) {
    const auto found =
        std::ranges::find_if(pieces, [id](const Piece& piece) { return piece.box && piece.box->id == id; });
    return found == pieces.end() ? nullptr : &*found;
}

std::optional<Tabletops::JewelryBox> newJewelryBox(Request& request, Tabletops& tops, int itemId) {
    if (!catalogueOf(request).item(itemId).hasTag(kJewelryBoxTag)) {
        return std::nullopt;
    }
    return Tabletops::JewelryBox{
        .id = ++tops.lastBoxId, .open = false, .jewels = std::vector(compartmentsOf(itemId).size(), 0)};
}

void addJewelryBoxRules(Rules& rules) {
    rules.on(Command::GetJewelryBoxList, getJewelryBox);
    rules.on(Command::JewelryBoxSwitch, switchJewelryBox);
    rules.on(Command::JewelryBox, useJewelryBox);
}

}  // namespace server
