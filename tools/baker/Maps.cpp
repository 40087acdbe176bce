/*
 * Turns the map sources into one tiled-map file per map and three JSON tables. bakeMaps() reads
 * the legend first, then the other XML files against it, and sorts the maps by id so that the
 * tables do not depend on file names. Portals needs the complete list before any gate is written,
 * because a gate's id and landing point depend on the map at its other end. The functions in
 * between turn one record into a piece of JSON, and larger pieces are put together from smaller
 * ones. A source that breaks a rule ends the bake with a Mistake that names its place.
 */
#include "tools/baker/Maps.h"

#include <algorithm>

#include <glib.h>

#include "tools/baker/MapSource.h"
#include "tools/baker/Template.h"

namespace baker {
namespace {

constexpr int kCellSize = 128;
// Compared with the higher id of a pair: maps 3 and 100 make an outdoor pair, maps 3 and 101 an
// underground one.
constexpr int kLastOutdoorMapId = 100;
constexpr int kFirstUndergroundPortal = 1001;
/// The tiles of the interior tileset come before those of the props.
constexpr int kFirstPropTile = 1001;

// What `describe` returns goes in unquoted, so it must be finished JSON. No elements give "[]".
std::string listOf(const auto& elements, auto describe, std::string_view separator = ",") {
    std::vector<std::string> texts;
    std::ranges::transform(elements, std::back_inserter(texts), describe);
    return fmt::format("[{}]", fmt::join(texts, separator));
}

std::string cellText(Cell cell) { return fmt::format(R"({{"x":{},"y":{}}})", cell.col, cell.row); }

// The point is the middle of the cell in pixels: column 2 becomes 2 * 128 + 64 = 320.
std::string pointText(int mapId, Cell cell) {
    return fmt::format(R"({{"map":{},"x":{},"y":{}}})", mapId, cell.col * kCellSize + kCellSize / 2,
                       cell.row * kCellSize + kCellSize / 2);
}

/// Outdoors it gives the size alone: the ground comes from the server.
std::string tiledMap(const MapSource& map) {
    std::string layers;
    std::string tilesets;
    if (map.drawsTiles()) {
        std::vector<guint32> words(map.tiles.size());
        // The format wants each tile number as a little-endian 32-bit word, whatever the byte
        // order of the machine that bakes.
        std::ranges::transform(map.tiles, words.begin(), [](guint32 tile) { return GUINT32_TO_LE(tile); });
        // GLib allocates the encoded text, so g_free must release it rather than delete.
        const std::unique_ptr<char, void (*)(void*)> data(
            g_base64_encode(reinterpret_cast<const guchar*>(words.data()), words.size() * sizeof(guint32)), g_free);
        layers = fmt::format(R"({{"name":"Visual Layer","type":"tilelayer","encoding":"base64","width":{},"height":{},)"
                             R"("data":"{}"}})",
                             map.width, map.height, data.get());
        // The trailing comma joins this entry to the objects tileset, which follows in the format
        // below with or without it.
        tilesets = R"({"firstgid":1,"source":"interior.tsj"},)";
    }
    return fmt::format(R"({{"type":"map","orientation":"orthogonal","width":{0},"height":{1},"tilewidth":{2},)"
                       R"("tileheight":{2},"tilesets":[{3}{{"firstgid":{4},"source":"objects.tsx"}}],"layers":[{5}]}})",
                       map.width, map.height, kCellSize, tilesets, kFirstPropTile, layers);
}

std::string thingText(const MapSource::Thing& thing) {
    std::string text = fmt::format(R"({{"item":{},"cell":{})", thing.kind.itemId, cellText(thing.cell));
    // The size is left out for a thing of one cell, as are a negative stage, an open lock and an
    // empty text below.
    if (thing.kind.width * thing.kind.height > 1) {
        text += fmt::format(R"(,"width":{},"height":{})", thing.kind.width, thing.kind.height);
    }
    text += thing.stage >= 0 ? fmt::format(R"(,"stage":{})", thing.stage) : "";
    text += thing.locked ? R"(,"locked":true)" : "";
    text += thing.text.empty() ? "" : R"(,"text":)" + jsonString(thing.text);
    return text + "}";
}

/// Each pair of maps with gates to one another has two portal ids, the odd one for the lower map's gate. The pairs of
/// the outdoor maps count from 1, and those below them, in the mines, from 1001: the server gives the interiors' doors
/// the ids after the outdoor ones, which a new layer of the mines must not move.
class Portals {
public:
    explicit Portals(const std::vector<MapSource>& maps) {
        for (const MapSource& map : maps) {
            for (const MapSource::Gate& gate : map.gates) {
                // A gate's arrival is a cell on its own map, where one lands who comes from the
                // other side. That is why gateText() looks it up with the two ids swapped, and why
                // a second gate to the same map cannot be allowed: the key would no longer name
                // one cell.
                if (!arrivals_.emplace(std::pair(map.id, gate.to), gate.arrival).second) {
                    throw Mistake(gate.where, "this map has a gate to map {} already", gate.to);
                }
                // With the lower id first, the gates of both directions give the same pair, and
                // the set holds it once.
                pairs_.insert(std::minmax(map.id, gate.to));
            }
        }
    }

    std::string gateText(int mapId, const MapSource::Gate& gate) const {
        const auto back = arrivals_.find({gate.to, mapId});
        // A gate from a map to itself would find itself as the way back, so it is refused
        // separately.
        if (back == arrivals_.end() || gate.to == mapId) {
            throw Mistake(gate.where, "map {} has no gate that leads back here", gate.to);
        }
        const std::pair<int, int> key = std::minmax(mapId, gate.to);
        const bool outdoors = key.second <= kLastOutdoorMapId;
        // Counts the pairs of the same kind that sort before this one. If the outdoor pairs are
        // (1,2) and (1,3), the count for (1,3) is 1, so map 1's gate gets 0 + 2 + 1 = 3 and map
        // 3's gets 4. The first underground pair gets 1001 and 1002. The constructor saw the same
        // gates, so find() has a pair to stop at.
        const auto pair = std::count_if(pairs_.begin(), pairs_.find(key), [outdoors](const std::pair<int, int>& other) {
            return (other.second <= kLastOutdoorMapId) == outdoors;
        });
        return fmt::format(R"({{"portal":{},"cells":{},"destination":{}}})",
                           (outdoors ? 0 : kFirstUndergroundPortal - 1) + pair * 2 + (mapId < gate.to ? 1 : 2),
                           listOf(gate.cells, cellText), pointText(gate.to, back->second));
    }

private:
    std::map<std::pair<int, int>, Cell> arrivals_;
    std::set<std::pair<int, int>> pairs_;
};

// Layer 0 stands for a map that is no mine. With another layer the stairs must be set, as they are
// dereferenced below.
std::string mineText(const MapSource& map) {
    if (map.layer == 0) {
        return "null";
    }
    const auto rockText = [](const MapSource::Rock& rock) {
        return fmt::format(R"({{"item":{},"cell":{},"trap":{}}})", rock.itemId, cellText(rock.cell), rock.trap);
    };
    return fmt::format(R"({{"layer":{},"rocks":{},"stairs":{},"lockMission":{}}})", map.layer,
                       listOf(map.rocks, rockText), cellText(*map.stairs), map.lockMission);
}

std::string layoutText(const MapSource& map, const Portals& portals) {
    // Without an exit the empty gate yields an empty list of exit cells. A map's own arrival takes
    // precedence over that of its exit.
    const MapSource::Gate exit = map.exit.value_or(MapSource::Gate{});
    const Cell arrival = map.arrival.value_or(exit.arrival);
    const auto gateText = [&](const MapSource::Gate& gate) { return portals.gateText(map.id, gate); };
    const auto wildText = [](const MapSource::Wild& wild) {
        return fmt::format(R"({{"start":{},"end":{},"animals":[{}]}})", cellText(wild.first), cellText(wild.last),
                           fmt::join(wild.animals, ","));
    };
    return fmt::format(R"({{"id":{},"building":{},"width":{},"height":{},"ground":"{}","farmland":{},"things":{},)"
                       R"("gates":{},"exit":{},"arrival":{},"wilds":{},"mine":{}}})",
                       map.id, map.building, map.width, map.height, map.ground, listOf(map.farmland, cellText),
                       listOf(map.things, thingText), listOf(map.gates, gateText), listOf(exit.cells, cellText),
                       cellText(arrival), listOf(map.wilds, wildText), mineText(map));
}

// The exit is dereferenced, so a map with a building must have one. An id of 0 is left out of the
// entry.
std::string interiorText(const MapSource& map) {
    return fmt::format(R"({{{}"itemId":{},"portalExit":{}}})", map.id != 0 ? fmt::format(R"("id":{},)", map.id) : "",
                       map.building, cellText(map.exit->arrival));
}

std::string areaText(int mapId, const MapSource::Area& area) {
    const Element& element = area.element;
    const std::vector<double> costs = element.numbers("items");
    // The list is flat: "5 10 7 2" means 10 of item 5 and 2 of item 7. An odd count would make the
    // loop read past the end.
    if (costs.size() % 2 != 0) {
        throw Mistake(element.where, "items are pairs of an item id and an amount");
    }
    std::vector<std::string> items;
    for (std::size_t i = 0; i < costs.size(); i += 2) {
        items.push_back(fmt::format(R"({{"itemId":{},"amount":{}}})", costs[i], costs[i + 1]));
    }
    return fmt::format(R"({{"id":{},"mapId":{},"start":{},"end":{},"coin":{},"beauty":{},"exp":{},"items":[{}]}})",
                       element.number("id"), mapId, cellText(area.first), cellText(area.last),
                       element.number("copper", 0), element.number("beauty", 0), element.number("exp", 0),
                       fmt::join(items, ","));
}

std::vector<MapSource> readMaps(const fs::path& sources, const fs::path& legendFile) {
    const Library library;
    const Legend legend(library.expand(readXml(legendFile)), sources / "tables/buildingData.json");
    std::vector<MapSource> maps;
    for (const fs::path& file : filesBelow(legendFile.parent_path(), ".xml")) {
        // The legend lies in the same folder as the maps but is not one itself.
        if (file != legendFile) {
            maps.emplace_back(library.expand(readXml(file)), legend);
        }
    }
    // Maps with equal ids stay in the order in which their files were listed.
    std::ranges::stable_sort(maps, {}, &MapSource::id);
    return maps;
}

}  // namespace

void bakeMaps(const Bake& bake) {
    const fs::path legendFile = bake.sources / "maps/legend.xml";
    if (!fs::exists(legendFile.parent_path())) {
        return;
    }
    const std::vector<MapSource> maps = readMaps(bake.sources, legendFile);
    const Portals portals(maps);
    std::vector<std::string> starts;
    std::vector<std::string> interiors;
    std::vector<std::string> areas;
    for (const MapSource& map : maps) {
        // The claim carries the map's own source, so two maps with the same file stem end in a
        // Mistake instead of overwriting each other.
        bake.outputs.write(fmt::format("package/maps/{}.tmj", map.fileStem()), tiledMap(map), map.where);
        if (map.start) {
            starts.push_back(pointText(map.id, *map.start));
        }
        if (map.building != 0) {
            interiors.push_back(interiorText(map));
        }
        for (const MapSource::Area& area : map.areas) {
            areas.push_back(areaText(map.id, area));
        }
    }
    const Where where = Where::at(legendFile);
    // Both none and several are refused; starts.front() below relies on it. The tiled maps have
    // been written by then, the tables have not.
    if (starts.size() != 1) {
        throw Mistake(where, "exactly one map has a <start>");
    }
    const std::string layouts = listOf(
        maps, [&](const MapSource& map) { return layoutText(map, portals); }, ",\n");
    bake.outputs.write("world/world.json", fmt::format(R"({{"start":{},"maps":{}}})", starts.front(), layouts), where);
    bake.outputs.write("bucket/mapIdList.json", listOf(interiors, std::identity()), where);
    bake.outputs.write("bucket/limitScope.json", listOf(areas, std::identity()), where);
}

}  // namespace baker
