/*
 * Answers the client's requests about signs, tables, beds and hangers. A handler reads its
 * arguments in the order they were sent, finds the building by its site and checks its tag before
 * it trusts the item's values, whose meaning depends on the kind of furniture. What stands on
 * tables is kept apart from the buildings, in one Tabletops list for all tables, where each piece
 * names its table and cell. The handlers are reached through the registration at the end.
 */
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Utf8.h"
#include "server/core/Rules.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/furniture/Tabletops.h"
#include "server/rules/world/Buildings.h"
#include "server/rules/world/Guests.h"

namespace server {
namespace {

constexpr int kSignTag = 12;
constexpr int kBedTag = 34;
constexpr int kTableTag = 91;
// An item type, unlike the tags above: it marks what may stand on a table.
constexpr int kTableItemType = 62;

// Gives the item table's entry for the building, not the building itself. The site comes from the
// client in most calls, so the tag check keeps a bed, say, from being read as a sign.
const ItemInfo& furnitureAt(Request& request, Site site, int tag) {
    const ItemInfo& item = catalogueOf(request).item(findBuilding(request, site).itemId);
    require(item.hasTag(tag), "a building of another kind");
    return item;
}

// Signs

/// Tells what the sign says in the world that the player walks: a guest reads the host's.
void replyWithSign(Request& request, Site site) {
    request.reply(fmt::format("{},{},{}", site.buildingId, site.mapId, findBuilding(worldOf(request), site).text));
}

void getSignBoard(Request& request) {
    const Site site = readBuildingThenMap(request);
    furnitureAt(worldOf(request), site, kSignTag);
    replyWithSign(request, site);
}

/// What no sign may say.
constexpr std::string_view kForbiddenWords[] = {"笨蛋", "傻瓜", "混蛋", "去死"};

/// Without line breaks and other control characters, as the sign board writes it.
std::string signText(std::string_view typed) {
    // Works on whole characters, because bytes from 0x80 to 0x9f also occur inside ordinary UTF-8
    // characters: U+50BB contains the byte 0x82 and must stay, while a line feed, 0x0a, goes.
    std::u32string kept;
    for (const char32_t character : engine::utf8::decode(typed)) {
        if (character >= 0x20 && character != 0x7f && !(character >= 0x80 && character < 0xa0)) {
            kept += character;
        }
    }
    return engine::utf8::encode(kept);
}

void setSignBoard(Request& request) {
    const Site site = readBuildingThenMap(request);
    const std::string written = signText(request.arguments.text());
    // Only a view, so the string above must live as long as it does.
    const std::string_view text = written;
    // The search runs on the cleaned text, so a control character between two characters cannot
    // split a word. It also comes before the cut, so a word beyond the sign's length is refused
    // too.
    require(std::ranges::none_of(kForbiddenWords,
                                 [text](std::string_view word) { return text.find(word) != std::string_view::npos; }),
            "the text holds a forbidden word");
    // A sign's value(1) is its limit in characters, not bytes; longer text is cut, not refused.
    const auto mostCharacters = static_cast<std::size_t>(furnitureAt(request, site, kSignTag).value(1));
    editMap(request, site.mapId).buildings.at(site.buildingId).text =
        engine::utf8::firstCharacters(text, mostCharacters);
    replyWithSign(request, site);
}

// Tables

Json describeCell(Cell cell) { return Json::object({{"x", cell.col}, {"y", cell.row}}); }

void getTableData(Request& request) {
    const Site site = readBuildingThenMap(request);
    const ItemInfo& table = furnitureAt(request, site, kTableTag);
    // Starts with each cell at 0, so that empty cells are sent too. value(1) counts columns and
    // value(2) rows: on a table of 3 by 2, i = 4 is column 1, row 1.
    std::map<Cell, int> top;
    for (int i = 0; i < table.value(1) * table.value(2); ++i) {
        top[{i % table.value(1), i / table.value(1)}] = 0;
    }
    Json items = Json::array();
    for (const Tabletops::Piece& piece : request.read<Tabletops>().on(site)) {
        top[piece.cell] = piece.itemId;
        // A piece without a jewelry box is sent with the box id -1 and the switch at 0.
        items.push(Json::object({{"itemId", piece.itemId},
                                 {"firstPosition", describeCell(piece.cell)},
                                 {"jewelryBoxId", piece.box ? piece.box->id : -1},
                                 {"boxSwitch", piece.box && piece.box->open ? 1 : 0}}));
    }
    Json cells = Json::array();
    for (const auto& [cell, itemId] : top) {
        cells.push(Json::object({{"itemId", itemId}, {"mapPosition", describeCell(cell)}}));
    }
    request.reply(Json::object(
        {{"mapIndex", site.mapId}, {"id", site.buildingId}, {"tableMapData", cells}, {"tableItems", items}}));
}

// Puts a piece from the backpack on a table (1) or takes one back (2). The fourth and fifth
// arguments are the column and row in both cases.
void useTable(Request& request) {
    const bool puts = request.arguments.integer(1, 2) == 1;
    const Site site{currentMapId(request), request.arguments.integer()};
    // When taking, this is the piece's place in the table's list, and the cell says the same.
    const int slot = puts ? readSlot(request) : request.arguments.integer();
    const int col = request.arguments.integer();
    const Cell cell{col, request.arguments.integer()};
    request.arguments.integer(1, 1);

    const ItemInfo& table = furnitureAt(request, site, kTableTag);
    require(cell.col >= 0 && cell.col < table.value(1) && cell.row >= 0 && cell.row < table.value(2), "off the table");
    std::vector<Tabletops::Piece>& pieces = request.edit<Tabletops>().pieces;
    // Finds the piece by table and cell, as the list holds the pieces of all tables. A cell holds
    // one piece at most, since putting requires that none is found.
    const auto there = std::find_if(pieces.begin(), pieces.end(), [&](const Tabletops::Piece& piece) {
        return piece.table == site && piece.cell == cell;
    });
    if (puts) {
        const ItemInfo& item = itemInSlot(request, slot);
        require(there == pieces.end() && item.type == kTableItemType, "that cannot stand there");
        takeFromSlot(request, slot);
        // A piece that is a jewelry box gets a new id and empty compartments each time it is put
        // down; other pieces get no box. Adding to the list may move it, so the iterator must not
        // be used afterwards.
        pieces.push_back({site, cell, item.id, newJewelryBox(request, request.edit<Tabletops>(), item.id)});
        addBeauty(request, item.value(0));
    } else {
        require(there != pieces.end(), "nothing to take");
        const auto holds = [](int jewel) { return jewel != 0; };
        // Only the piece itself goes to the backpack, so jewels left in its box would be lost with
        // the erase.
        require(!there->box || std::ranges::none_of(there->box->jewels, holds), "the box holds jewelry");
        // Hands over the item as part of the check: with a full backpack the piece stays and the
        // beauty is untouched.
        require(give(request, there->itemId, 1), "no room for it");
        addBeauty(request, -catalogueOf(request).item(there->itemId).value(0));
        // Last, because the lines above still read the piece through the iterator.
        pieces.erase(there);
    }
}

// Beds

void getBedDataList(Request& request) {
    const int mapId = request.arguments.integer();
    Json list = Json::array();
    for (const Site bed : buildingsTagged(request, kBedTag)) {
        if (bed.mapId != mapId) {
            continue;
        }
        // One entry for each berth, 0 while it is empty. With value(3) at 2 and card 7 in berth 1,
        // the client gets [0,7].
        std::vector<int> berths(furnitureAt(request, bed, kBedTag).value(3));
        for (const auto& [cardId, card] : request.read<Roster>().cards) {
            // Cards that are not asleep have no berth and are passed over.
            if (card.sleep && card.sleep->berth.site == bed) {
                berths.at(card.sleep->berth.index) = cardId;
            }
        }
        list.push(
            Json::object({{"mapIndex", mapId}, {"id", bed.buildingId}, {"cardBerthsList", Json::arrayOf(berths)}}));
    }
    request.reply(list);
}

/// The sample has neither clothes nor stands for them.
void getHangerMap(Request& request) { request.reply(fmt::format("{},{{}}", request.arguments.integer())); }

}  // namespace

// Returns copies in the order they were put down, so changing the result leaves the tables as they
// are. A table with nothing on it gives an empty list, which is what the shovel asks for before it
// takes the table up.
std::vector<Tabletops::Piece> Tabletops::on(Site table) const {
    std::vector<Piece> found = pieces;
    std::erase_if(found, [&](const Piece& piece) { return piece.table != table; });
    return found;
}

void addFurnitureRules(Rules& rules) {
    rules.on(Command::GetSignBoard, getSignBoard);
    rules.answered(Command::SetSignBoard, setSignBoard);
    rules.on(Command::GetTableData, getTableData);
    rules.on(Command::Table, useTable);
    rules.on(Command::GetBedDataList, getBedDataList);
    rules.on(Command::GetHangerMap, getHangerMap);
}

}  // namespace server
