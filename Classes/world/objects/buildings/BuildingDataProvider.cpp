/*
 * Turns the kept JSON text into entries by item id and lends out pointers into that map. The calls
 * run in the order init, setJson, loadJson, getById, since parts look up their sprite frames while
 * the table is read. A row is built up in a local entry whose box grows with its parts, and it is
 * stored once complete. A row with an impossible footprint is logged and left out, so getById
 * gives null for it.
 */
#include "world/objects/buildings/BuildingDataProvider.h"

#include <optional>

#include "engine/io/Json.h"
#include "foundation/Utilities.h"

namespace kyv {
namespace {

BuildingPart readPart(const Json& row, BuildingEntry& entry) {
    BuildingPart part;
    part.frame = frames::get(row["name"].asString());
    part.posX = row["posX"].asFloat();
    part.posY = row["posY"].asFloat();
    part.posZ = row["posZ"].asFloat();
    part.absoluteZ = row["absoluteZ"].asBool();
    if (row.has("hasAnimation")) {
        part.fps = std::clamp(row["fps"].asFloat(), 0.f, 1000.f);
        for (const Json& name : row["frameList"].items()) {
            part.frames.push_back(frames::get(name.asString()));
        }
        // A row that claims an animation but lists no frames stays a still picture, so a set flag
        // guarantees a frame to show.
        part.hasAnimation = row["hasAnimation"].asBool() && !part.frames.empty();
    }
    // The box holds whatever the part can show.
    for (const Ref<SpriteFrame>& frame : part.frames.empty() ? std::vector{part.frame} : part.frames) {
        // A null frame leaves the box as it was.
        if (frame) {
            BuildingDataProvider::updateBoundary(entry, part, *frame);
        }
    }
    return part;
}

}  // namespace

std::uint8_t BuildingEntry::occupancyAt(int column, int rowFromBottom) const {
    const bool inside = column >= 0 && column < mapOccupyWidth && rowFromBottom >= 0 && rowFromBottom < mapOccupyHeight;
    // Rows lie one after another: in a footprint 4 wide, column 2 of row 1 is byte 1 * 4 + 2 = 6.
    return inside ? mapDataOccupy[rowFromBottom * mapOccupyWidth + column] : 0;
}

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void BuildingDataProvider::init() {
    static std::optional<BuildingDataProvider> provider;
    // Emplacing destroys the previous provider, so entry pointers taken from it must not outlive
    // this call.
    instance = &provider.emplace();
}

void BuildingDataProvider::loadJson() {
    const Json table = Json::parse(json_);
    for (const Json& row : table.items()) {
        BuildingEntry entry;
        entry.id = row["id"].asInt();
        entry.name = row["name"].asString();
        entry.mapOccupyWidth = row["mapOccupyWidth"].asInt();
        entry.mapOccupyHeight = row["mapOccupyHeight"].asInt();
        entry.hasPortal = row["hasPortal"].asBool();
        entry.portalExitX = row["portalExitX"].asInt();
        entry.portalExitY = row["portalExitY"].asInt();

        const std::string occupancy = b64decode(row["mapDataOccupy"].asString());
        constexpr auto kMost = static_cast<int>(BuildingEntry::kMaxOccupancyBytes);
        const auto fits = [](int count) { return count >= 0 && count <= kMost; };
        // Both sides are checked before they are multiplied, so the product is at most 1028 * 1028
        // and cannot overflow an int.
        if (std::ssize(occupancy) > kMost || !fits(entry.mapOccupyWidth) || !fits(entry.mapOccupyHeight) ||
            !fits(entry.mapOccupyWidth * entry.mapOccupyHeight)) {
            log::warning("building {} has an impossible footprint", entry.id);
            continue;
        }
        entry.mapDataOccupy.assign(occupancy.begin(), occupancy.end());
        // Short data is padded with zeros and long data cut: 4 bytes for a 3 by 2 footprint gain
        // two zeros. occupancyAt relies on this size for its bounds.
        entry.mapDataOccupy.resize(entry.mapOccupyWidth * entry.mapOccupyHeight);

        for (const Json& part : row["partList"].items()) {
            entry.parts.push_back(readPart(part, entry));
        }
        entries_[entry.id] = std::move(entry);
    }
}

const BuildingEntry* BuildingDataProvider::getById(int itemId) const {
    const auto found = entries_.find(itemId);
    return found == entries_.end() ? nullptr : &found->second;
}

void BuildingDataProvider::updateBoundary(BuildingEntry& entry, const BuildingPart& part, const SpriteFrame& frame) {
    const Rect box = frame.trimmedBox();
    const Vec2 pivot = frame.size.at(frame.anchor.value_or(kCenter));
    // With posX 10, pivot.x 16 and a trimmed box starting at 2, the left edge is -4. Vertically
    // the offsets are subtracted, so a larger posY gives a smaller y: pivot.y 32, posY 20 and
    // box.y 4 give 8 as the larger edge, and a height of 40 gives -32 as the smaller.
    const float left = part.posX - pivot.x + box.x;
    const float foot = pivot.y - part.posY - box.y;
    entry.left = std::min(entry.left, left);
    entry.right = std::max(entry.right, left + box.width);
    entry.bottom = std::min(entry.bottom, foot - box.height);
    entry.top = std::max(entry.top, foot);
}

}  // namespace kyv
