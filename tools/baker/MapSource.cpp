/*
 * Works out a map from its XML description into ground digits, floor tiles and lists of things.
 * The constructor checks id, size and layer, fills the ground and passes the children to read() in
 * document order; shapeOf() turns each one's shape into cells. Order matters: claim() tests the
 * ground as painted so far and refuses a cell that is already in taken_, while scatter() also
 * heeds keptClear_ and spaced_ as earlier elements left them. Random choices come from hashes of
 * the attributes, so the same description gives the same map. Checks that need the whole map, such
 * as a rock over the stairs, follow at the end.
 */
#include "tools/baker/MapSource.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>

#include "tools/baker/Outputs.h"

namespace baker {
namespace {

// In cells, for width and height alike.
constexpr int kLongestSide = 256;
/// The tiles of the interior tileset that the team's home draws its ground with: two grasses, a meadow, sand.
constexpr std::uint32_t kHomeGrassTiles[] = {13, 14};
constexpr std::uint32_t kHomeMeadowTile = 15;
constexpr std::uint32_t kHomeSandTile = 16;
// Attributes that read() accepts on each element of a map besides the element's own.
constexpr std::string_view kShapes = "at rect oval line width rough";
/// In the order of the client's numbers.
constexpr std::string_view kGrounds[] = {"void", "grass", "meadow", "river", "sea", "sand", "floor", "shoal", "reef"};
// Digits of the grounds that claim() accepts: grass, meadow, sand, floor and shoal. They are
// positions in kGrounds, so a change of order there has to be repeated here.
constexpr std::string_view kStandable = "12567";

// Item types, which are the thousands of an id.
bool isCrop(int itemId) { return itemId / 1000 == 8; }
bool isTree(int itemId) { return itemId / 1000 == 9 || itemId / 1000 == 18; }
bool isChest(int itemId) { return itemId / 1000 == 35; }
/// Roads, pictures and carpets leave their cells to others.
bool isFlat(int itemId) { return itemId / 1000 == 25 || itemId / 1000 == 38 || itemId / 1000 == 55; }

// Cuts off the fraction towards zero: 2.9 becomes 2.
int whole(const Element& element, std::string_view name, std::optional<double> fallback = {}) {
    return static_cast<int>(element.number(name, fallback));
}

char groundDigit(const Element& element, std::string_view name) {
    const auto found = std::ranges::find(kGrounds, name);
    if (found == std::end(kGrounds)) {
        throw Mistake(element.where, "\"{}\" is not one of {}", name, fmt::join(kGrounds, ", "));
    }
    // The position becomes a single character, "meadow" giving '2', so kGrounds can hold ten names
    // at most.
    return static_cast<char>('0' + (found - kGrounds));
}

/// From 0 up to 1, the same for the same numbers.
double chance(std::uint64_t seed, int a, int b) {
    // Negative numbers wrap around in the unsigned type, which is well defined. The shifts and
    // multiplications spread each input bit over the result; the last shift leaves 53 bits, as
    // many as a double holds exactly, so the quotient stays below 1. Another constant here would
    // rearrange whatever is scattered on the maps.
    std::uint64_t bits =
        seed + static_cast<std::uint64_t>(a) * 0x9e3779b97f4a7c15 + static_cast<std::uint64_t>(b) * 0xc2b2ae3d27d4eb4f;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return static_cast<double>((bits ^ bits >> 31) >> 11) / 0x1p53;
}

/// From -1 to 1, changing over some five cells.
double swell(std::uint64_t seed, Cell cell) {
    // Two crossing waves, each repeating after some ten cells, are averaged, which keeps the
    // result within -1 and 1. The phases, up to a full turn, come from the seed, so that each
    // element gets its own outline.
    const auto phase = [seed](int i) { return chance(seed, i, 0) * 6.283; };
    return (std::sin(cell.col * 0.55 + cell.row * 0.21 + phase(1)) +
            std::sin(cell.row * 0.6 - cell.col * 0.17 + phase(2))) /
           2;
}

/// What an element draws does not change with the lines around it.
std::uint64_t seedOf(const Element& element) {
    // Only the attribute values count. Editing one of them, even "count", gives a new seed and so
    // another choice of cells, while two elements with equal values draw alike.
    Fingerprint fingerprint;
    for (const auto& [name, value] : element.attributes) {
        fingerprint.add(value);
    }
    return fingerprint.value();
}

double distanceToLine(Cell cell, const std::vector<double>& points) {
    // Measures to each stretch between neighbouring points and keeps the least. With points 0 0 4
    // 0, the cell 2 1 has a share of 0.5 and a distance of 1; the cell 6 0 has 1.5, held to 1, and
    // a distance of 2.
    double nearest = HUGE_VAL;
    for (std::size_t i = 0; i + 3 < points.size(); i += 2) {
        const Pair along{points[i + 2] - points[i], points[i + 3] - points[i + 1]};
        const Pair to{cell.col - points[i], cell.row - points[i + 1]};
        // This is the squared length. Its lower bound avoids dividing by zero when a point is
        // repeated; the stretch then counts as that point.
        const double length = std::max(along.x * along.x + along.y * along.y, 1e-9);
        const double share = std::clamp((to.x * along.x + to.y * along.y) / length, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(to.x - share * along.x, to.y - share * along.y));
    }
    return nearest;
}

/// How far a cell lies outside the element's shape, in cells: 0 or less within it.
std::function<double(Cell)> outlineOf(const Element& element) {
    // If several shapes are given, rect wins over oval, oval over line and line over at. The
    // functions returned hold copies of their numbers and do not depend on the element.
    if (element.find("rect")) {
        return [r = element.numbers("rect", 4)](Cell cell) {
            // The corners belong to the rectangle. For 2 2 4 4, the cell 4 3 gives -0.5 and is
            // inside, and the cell 5 3 gives 0.5 and is outside.
            return std::max({r[0] - cell.col, r[1] - cell.row, cell.col - r[2], cell.row - r[3]}) - 0.5;
        };
    }
    if (element.find("oval")) {
        return [o = element.numbers("oval", 4)](Cell cell) {
            // Centre, then the two radii. The distance is an approximation, scaled by the smaller
            // radius: for 10 10 4 2, the cell 14 10 gives 0 and the cell 10 13 gives 1.
            return (std::hypot((cell.col - o[0]) / o[2], (cell.row - o[1]) / o[3]) - 1) * std::min(o[2], o[3]);
        };
    }
    const bool isLine = element.find("line");
    const std::vector<double> points = element.numbers(isLine ? "line" : "at");
    if (points.size() < (isLine ? 4 : 2) || points.size() % 2 != 0) {
        throw Mistake(element.where, "a shape is at, rect, oval or line, with pairs of a column and a row");
    }
    if (isLine) {
        return [points, width = element.number("width", 1)](Cell cell) {
            return distanceToLine(cell, points) - width / 2;
        };
    }
    return [points](Cell cell) {
        for (std::size_t i = 0; i < points.size(); i += 2) {
            if (points[i] == cell.col && points[i + 1] == cell.row) {
                return 0.0;
            }
        }
        // Infinity keeps "rough" from adding cells to a list of single ones.
        return HUGE_VAL;
    };
}

std::vector<Cell> cellsUnder(const Legend::Entry& kind, Cell anchor) {
    std::vector<Cell> cells;
    cells.reserve(std::max(kind.width * kind.height, 0));
    // The anchor is the left cell of the highest row, and the thing extends towards lower rows: 2
    // by 2 at 5 7 covers 5 7, 6 7, 5 6 and 6 6. With a width of 0 the loop ends before dividing by
    // it.
    for (int i = 0; i < kind.width * kind.height; ++i) {
        cells.push_back({anchor.col + i % kind.width, anchor.row - i / kind.width});
    }
    return cells;
}

}  // namespace

Legend::Legend(const Element& root, const fs::path& buildingTable) {
    std::map<int, Pair> sizes;
    rapidjson::Document table;
    table.Parse(readJsonText(buildingTable).c_str());
    // A table that is not an array adds no sizes, and a missing or non-integer field counts as 0.
    // If an id appears twice, the later row wins.
    for (rapidjson::SizeType i = 0; table.IsArray() && i < table.Size(); ++i) {
        const auto number = [&row = table[i]](const char* key) {
            return row.IsObject() && row.HasMember(key) && row[key].IsInt() ? row[key].GetInt() : 0;
        };
        sizes[number("id")] = {1.0 * number("mapOccupyWidth"), 1.0 * number("mapOccupyHeight")};
    }
    for (const Element& element : root.children) {
        element.allowOnly("name item size");
        const int itemId = whole(element, "item");
        // The table's row takes precedence over a "size" in the legend; an item with neither takes
        // one cell.
        const Pair size = sizes.contains(itemId) ? sizes[itemId] : element.pair("size", Pair{1, 1});
        entries[element.required("name")] = {itemId, static_cast<int>(size.x), static_cast<int>(size.y)};
    }
}

const Legend::Entry& Legend::find(const Element& user, const std::string& name) const {
    const auto found = entries.find(name);
    if (found == entries.end()) {
        throw Mistake(user.where, "the legend has no \"{}\"", name);
    }
    return found->second;
}

MapSource::MapSource(const Element& root, const Legend& legend)
    : where(root.where), id(whole(root, "id", 0)), layer(whole(root, "layer", 0)) {
    root.allowOnly("id inside size layer");
    building = root.find("inside") ? legend.find(root, root.required("inside")).itemId : 0;
    const Pair size = root.pair("size");
    if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > kLongestSide) {
        throw Mistake(where, "a map's sides are from 1 to {} cells", kLongestSide);
    }
    // True for an id that does not fit. The first line is for layers, the second for interiors,
    // where 0 marks a template, and the third for maps outdoors. An id of 100 fits none of them.
    if (layer != 0      ? building != 0 || layer < 1 || id <= 100 || id > 20000
        : building != 0 ? id != 0 && (id <= 100 || id > 20000)
                        : (id < 1 || id > 99) && id != kTeamHomeMapId) {
        throw Mistake(where,
                      "an outdoor map's id is below 100, or that of the team's home; an interior's is from 101 to "
                      "20000, or left out; a layer of the mines is no interior, with an id from 101 to 20000 and a "
                      "layer from 1");
    }
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    // The index just past the last row is the number of cells: 3 by 2 gives 6. Width and height
    // must be set by now, and building and layer too for isIndoors() below.
    tiles.resize(indexOf({0, height}));
    ground.assign(tiles.size(), groundDigit(root, isIndoors() ? "void" : "grass"));
    for (const Element& element : root.children) {
        read(element, legend);
    }
    if (id == kTeamHomeMapId) {
        tileTheHome(root);
    }
    if ((building != 0) != exit.has_value()) {
        throw Mistake(where, "an interior has an <exit>, and no other map has");
    }
    if ((layer != 0) != (stairs.has_value() && arrival.has_value())) {
        throw Mistake(where, "a layer of the mines has <stairs> and <arrive>, and no other map has");
    }
    // Checked only now, because the rock may be described after the stairs.
    if (stairs && std::ranges::none_of(rocks, [&](const Rock& rock) { return rock.cell == *stairs; })) {
        throw Mistake(where, "the stairs lie under a rock");
    }
}

// The client draws no terrain of its own on this map, so each cell without a floor gets the tile of its ground.
void MapSource::tileTheHome(const Element& root) {
    const std::uint64_t seed = seedOf(root);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const std::size_t at = indexOf({col, row});
            // A tile laid by a <floor> stays. A <floor> that names no tiles leaves 0 here, and its
            // ground then ends in the throw below.
            if (tiles[at] != 0) {
                continue;
            }
            const std::string_view kind = kGrounds[ground[at] - '0'];
            if (kind == "sand") {
                tiles[at] = kHomeSandTile;
            } else if (kind == "meadow") {
                tiles[at] = kHomeMeadowTile;
            } else if (kind == "grass") {
                // About seven cells in ten get the first grass. These tile numbers already count
                // from 1, so nothing is added as in layFloor().
                tiles[at] = kHomeGrassTiles[chance(seed, col, row) < 0.7 ? 0 : 1];
            } else {
                throw Mistake(where, "the team's home has ground of grass, meadow and sand only");
            }
        }
    }
}

std::string MapSource::fileStem() const {
    // The constructor lets an id of 0 through only for an interior, so a template always has a
    // building to be named after.
    return id != 0 ? fmt::format("map_{}", id) : fmt::format("template_{}", building);
}

void MapSource::read(const Element& element, const Legend& legend) {
    // Attributes are checked only once the tag matches, so the chain below can try one tag after
    // another.
    const auto is = [&](std::string_view tag, std::string_view attributes) {
        if (element.tag == tag) {
            element.allowOnly(fmt::format("{} {}", attributes, kShapes));
        }
        return element.tag == tag;
    };
    if (is("ground", "kind")) {
        paint(element);
    } else if (is("floor", "tiles")) {
        layFloor(element);
    } else if (is("place", "what stage locked text")) {
        place(element, legend);
    } else if (is("scatter", "what count gap on stage")) {
        scatter(element, legend);
    } else if (is("farmland", "")) {
        // These cells are taken from here on. A crop brings its own farmland in add() and cannot
        // be placed on them.
        for (const Cell cell : shapeOf(element)) {
            claim(element, cell);
            farmland.insert(cell);
        }
    } else if (is("clear", "")) {
        // Holds off scattering alone; claim() does not look at these cells, so <place> can still
        // use them.
        std::ranges::copy(shapeOf(element), std::inserter(keptClear_, keptClear_.end()));
    } else if (is("gate", "to arrive")) {
        gates.push_back(readGate(element));
    } else if (is("exit", "arrive")) {
        exit = readGate(element);
    } else if (is("area", "id copper beauty exp items")) {
        // shapeOf() yields at least one cell, row by row. For a plain rect the first and last are
        // opposite corners; for other shapes they need not bound the area.
        const std::vector<Cell> cells = shapeOf(element);
        areas.push_back({cells.front(), cells.back(), element});
    } else if (is("wild", "animals")) {
        const std::vector<Cell> cells = shapeOf(element);
        Wild wild{cells.front(), cells.back(), {}};
        for (const double kind : element.numbers("animals")) {
            wild.animals.push_back(static_cast<int>(kind));
        }
        if (wild.animals.empty()) {
            throw Mistake(element.where, "a wild area names the kinds of animal that live there");
        }
        wilds.push_back(std::move(wild));
    } else if (is("start", "")) {
        start = standingPlace(element, "at");
    } else if (layer != 0 && is("rock", "what trap count")) {
        addRocks(element, legend);
    } else if (layer != 0 && is("stairs", "mission")) {
        // The cell is not claimed, since the rock that has to lie there claims it.
        const Pair at = element.pair("at");
        stairs = Cell{static_cast<int>(at.x), static_cast<int>(at.y)};
        lockMission = whole(element, "mission", 0);
    } else if (layer != 0 && is("arrive", "")) {
        arrival = standingPlace(element, "at");
    } else {
        throw Mistake(element.where,
                      "a map holds ground, floor, place, scatter, farmland, clear, gate, exit, area, "
                      "wild, start; a layer of the mines also rock, stairs, arrive");
    }
}

void MapSource::paint(const Element& element) {
    const char digit = groundDigit(element, element.required("kind"));
    for (const Cell cell : shapeOf(element)) {
        // Ground can change under a thing that already stands there, as long as the new kind is
        // firm too.
        if (taken_.contains(cell) && kStandable.find(digit) == std::string_view::npos) {
            throw Mistake(element.where, "something already stands at {} {}", cell.col, cell.row);
        }
        ground[indexOf(cell)] = digit;
    }
}

void MapSource::layFloor(const Element& element) {
    const std::vector<double> choices = element.numbers("tiles");
    for (const Cell cell : shapeOf(element)) {
        ground[indexOf(cell)] = groundDigit(element, "floor");
        // chance() stays below 1, so the index stays in range: 0.5 with three choices gives 1. The
        // file counts tiles from 0 and `tiles` from 1, so tile 13 is stored as 14.
        const auto choice = static_cast<std::size_t>(chance(seedOf(element), cell.col, cell.row) * choices.size());
        tiles[indexOf(cell)] = choices.empty() ? 0 : static_cast<std::uint32_t>(choices[choice]) + 1;
    }
}

void MapSource::place(const Element& element, const Legend& legend) {
    const std::vector<std::string> names = words(element.required("what"));
    std::size_t turn = 0;
    for (const Cell cell : shapeOf(element)) {
        // Names take turns along the cells in row order: "a b" over three cells gives a, b, a.
        const Legend::Entry& kind = legend.find(element, names.empty() ? "" : names[turn++ % names.size()]);
        add(element, kind, cell);
        if (isTree(kind.itemId)) {
            spaced_.push_back(cell);
        }
    }
}

void MapSource::scatter(const Element& element, const Legend& legend) {
    const std::vector<std::string> names = words(element.required("what"));
    std::string grounds;
    for (const std::string& name : words(element.string("on", "grass meadow"))) {
        grounds += groundDigit(element, name);
    }
    const std::uint64_t seed = seedOf(element);
    const double gap = element.number("gap", 0);
    std::vector<Cell> cells = shapeOf(element);
    // Sorting by a hash of the cell shuffles the cells in a repeatable way.
    std::ranges::stable_sort(cells, {}, [seed](Cell cell) { return chance(seed, cell.col, cell.row); });

    int left = whole(element, "count");
    // If suitable cells run out, fewer than "count" are placed, without an error. The name depends
    // on how many are left, so it changes only after a success: "a b" with a count of 3 gives b,
    // a, b.
    for (auto cell = cells.begin(); cell != cells.end() && left > 0; ++cell) {
        const Legend::Entry& kind = legend.find(element, names.empty() ? "" : names[left % names.size()]);
        // A gap of 2 refuses a diagonal neighbour at 1.41 but accepts a cell exactly 2 away. A gap
        // of 0 refuses none.
        const auto tooNear = [&](Cell other) { return std::hypot(other.col - cell->col, other.row - cell->row) < gap; };
        if (suitsScattering(kind, *cell, grounds) && std::ranges::none_of(spaced_, tooNear)) {
            add(element, kind, *cell);
            if (gap > 0) {
                spaced_.push_back(*cell);
            }
            --left;
        }
    }
}

/// Fills the shape, or `count` of its cells chosen as `scatter` chooses them, with the rocks named in turn.
void MapSource::addRocks(const Element& element, const Legend& legend) {
    const std::vector<std::string> names = words(element.required("what"));
    std::vector<Cell> cells = shapeOf(element);
    const int trap = whole(element, "trap", 0);
    if (trap < 0 || trap > 12) {
        throw Mistake(element.where, "a trap is of kind 1 to 12");
    }
    int left = whole(element, "count", static_cast<double>(cells.size()));
    if (element.find("count")) {
        const std::uint64_t seed = seedOf(element);
        std::ranges::stable_sort(cells, {}, [seed](Cell cell) { return chance(seed, cell.col, cell.row); });
    }
    std::size_t turn = 0;
    for (auto cell = cells.begin(); cell != cells.end() && left > 0; ++cell) {
        // With "count", cells that are taken or not floor are passed over and use up no name.
        // Without it the whole shape is to be filled, and claim() throws at a cell it refuses.
        if (element.find("count") &&
            (taken_.contains(*cell) || ground[indexOf(*cell)] != groundDigit(element, "floor"))) {
            continue;
        }
        const Legend::Entry& kind = legend.find(element, names.empty() ? "" : names[turn++ % names.size()]);
        if (kind.itemId / 1000 != 29) {
            throw Mistake(element.where, "a rock of the mines is an item of type 29");
        }
        claim(element, *cell);
        rocks.push_back({kind.itemId, *cell, trap});
        --left;
    }
}

bool MapSource::suitsScattering(const Legend::Entry& kind, Cell cell, std::string_view grounds) const {
    // A tree keeps a cell from paths and banks, and its crown off what is to stay in view.
    const Legend::Entry room = isTree(kind.itemId) ? Legend::Entry{kind.itemId, 3, 3} : kind;
    const Cell corner = isTree(kind.itemId) ? Cell{cell.col - 1, cell.row} : cell;
    return std::ranges::all_of(cellsUnder(room, corner), [&](Cell under) {
        if (!contains(under)) {
            return isTree(kind.itemId);
        }
        return !taken_.contains(under) && !keptClear_.contains(under) &&
               grounds.find(ground[indexOf(under)]) != std::string_view::npos;
    });
}

void MapSource::add(const Element& element, const Legend::Entry& kind, Cell cell) {
    if (isChest(kind.itemId) && id == 0) {
        throw Mistake(element.where, "a template cannot hold a chest: the client would not learn of it");
    }
    for (const Cell under : cellsUnder(kind, cell)) {
        // Flat things claim nothing, so others may be placed on them, but scattering keeps off.
        if (isFlat(kind.itemId)) {
            keptClear_.insert(under);
        } else {
            claim(element, under);
        }
    }
    if (isCrop(kind.itemId)) {
        farmland.insert(cell);
    }
    things.push_back({kind, cell, whole(element, "stage", -1), element.flag("locked"), element.string("text")});
}

MapSource::Gate MapSource::readGate(const Element& element) {
    Gate gate{element.tag == "gate" ? whole(element, "to") : 0, shapeOf(element), {}, element.where};
    for (const Cell cell : gate.cells) {
        claim(element, cell);
    }
    // The arrival is claimed after the gate's own cells, so it cannot be one of them.
    gate.arrival = standingPlace(element, "arrive");
    return gate;
}

Cell MapSource::standingPlace(const Element& element, std::string_view attribute) {
    const Pair at = element.pair(attribute);
    const Cell cell{static_cast<int>(at.x), static_cast<int>(at.y)};
    claim(element, cell);
    return cell;
}

void MapSource::claim(const Element& element, Cell cell) {
    // contains() must come first, as the index of a cell off the map could point at another cell
    // or past the end.
    if (!contains(cell) || kStandable.find(ground[indexOf(cell)]) == std::string_view::npos) {
        throw Mistake(element.where, "there is no firm ground at {} {}", cell.col, cell.row);
    }
    if (!taken_.insert(cell).second) {
        throw Mistake(element.where, "something already stands at {} {}", cell.col, cell.row);
    }
}

std::vector<Cell> MapSource::shapeOf(const Element& element) const {
    const std::function<double(Cell)> outside = outlineOf(element);
    const double rough = element.number("rough", 0);
    const std::uint64_t seed = seedOf(element);
    std::vector<Cell> cells;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // "rough" moves the border in or out by up to that many cells: with 2 and a swell of
            // 0.5, cells up to 1 outside are included. Parts off the map are dropped silently
            // unless nothing remains.
            if (outside({col, row}) <= (rough > 0 ? rough * swell(seed, {col, row}) : 0)) {
                cells.push_back({col, row});
            }
        }
    }
    if (cells.empty()) {
        throw Mistake(element.where, "the shape has no cell on the map");
    }
    return cells;
}

}  // namespace baker
