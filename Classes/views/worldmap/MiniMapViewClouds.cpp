/*
 * Hides the locked areas of the world map under clouds. generateLockArea collects them, picks the
 * few with the lowest beauty demands, and has createCloud build a cover for each area whose map is
 * shown. A cover is one node in nameLayer_ holding the clouds, a lock and, for the picked areas,
 * the demand. cloudNodes_ keeps the covers by area id, which is how deletLockMask finds the one to
 * take away.
 */
#include <set>

#include "core/MainGame.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "views/worldmap/MiniMapView.h"
#include "world/areas/MapUnlockManager.h"
#include "world/minimap/Minimap.h"

namespace kyv {
namespace {

/// A cover reaches this far beyond its area's left and lower edges.
constexpr float kOverhang = 96;
/// The areas with the lowest demands show what they ask for; the others have yellow clouds.
constexpr std::size_t kAreasWithBadge = 3;
/// In cells: the smallest area that the arrangements below are made for.
constexpr Size kSmallestArranged{30, 20};
// Covers share nameLayer_ with the building names, whose order is 5, so they lie over the names of
// what stands in a locked area.
constexpr int kCloudOrder = 9999;

// The picture's number is part of its file name. (x, y) is the cloud's top left corner, with y
// counted upwards from 48 points above half the area's height.
struct Cloud {
    int picture;
    int x;
    int y;
};

// clang-format off
/// By area, in drawing order.
const std::map<int, std::vector<Cloud>> kArrangements{
    {1, {{9, 0, 403}, {9, 446, 140}, {1, 19, 0}, {3, 418, 405}, {8, 413, 318}, {7, 50, 21}, {6, 5, 222}, {1, 418, 108},
         {5, 214, 110}, {3, 418, -40}}},
    {2, {{9, 39, 456}, {1, 394, -17}, {3, 373, 73}, {5, 166, 374}, {6, 376, 221}, {8, 304, 443}, {7, 52, -96},
         {1, 0, 139}, {5, 143, 11}, {3, 269, 258}}},
    {3, {{5, 358, 369}, {8, 663, 197}, {9, 687, 379}, {9, 36, 378}, {10, 454, -9}, {1, 486, 278}, {3, 771, -63},
         {3, 86, 154}, {7, 0, -18}, {6, 294, 205}}},
    {4, {{9, 51, -24}, {7, 320, 326}, {9, 296, 543}, {3, 0, -149}, {8, 26, 586}, {7, 33, -256}, {6, 97, 179},
         {1, 268, 422}, {5, 80, 377}, {3, 34, 283}}},
    {5, {{10, 29, 339}, {7, 51, 500}, {4, 73, 185}, {9, 37, -202}, {3, 0, -11}, {8, 366, -187}, {3, 516, 31},
         {1, 263, 23}, {10, 473, 360}, {6, 180, 442}, {5, 515, 161}, {1, 441, 538}}},
    {6, {{6, 339, 376}, {5, 258, 342}, {8, 564, 316}, {7, 519, -29}, {3, 54, 327}, {4, 0, 172}, {10, 355, 146},
         {9, 544, 164}, {2, 370, -54}, {1, 67, 0}}},
    {7, {{10, 28, 59}, {10, 28, 607}, {8, 0, -64}, {7, 341, 605}, {6, 128, 501}, {2, 610, 145}, {5, 19, 396},
         {4, 379, 414}, {3, 45, 275}, {1, 326, 204}, {9, 370, 29}, {2, 250, 256}}},
    {8, {{10, 842, -17}, {10, 62, 98}, {10, 149, 584}, {7, 57, 463}, {9, 435, 560}, {4, 714, 243}, {8, 305, 121},
         {9, 364, -53}, {7, 0, -105}, {7, 407, 322}, {6, 99, 324}, {5, 588, -5}, {3, 754, -128}, {1, 815, 543},
         {2, 823, 352}}},
    {9, {{10, 906, -75}, {4, 412, -81}, {9, 683, 132}, {5, 39, 312}, {6, 32, 137}, {6, 6, 506}, {8, 280, 116},
         {7, 10, -96}, {7, 306, 538}, {5, 705, 563}, {1, 874, 538}, {1, 229, 327}, {4, 758, 320}, {3, 549, 449},
         {2, 549, 242}}},
    {10, {{10, 906, -107}, {4, 412, -113}, {9, 683, 100}, {5, 39, 280}, {6, 32, 105}, {6, 6, 474}, {8, 280, 84},
          {7, 10, -128}, {7, 306, 506}, {5, 705, 531}, {1, 874, 506}, {1, 229, 295}, {4, 758, 288}, {3, 549, 417},
          {2, 549, 210}}},
    {11, {{2, 893, 85}, {10, 630, 177}, {9, 49, 393}, {8, 212, 326}, {7, 652, -3}, {6, 389, 133}, {5, 416, -96},
          {4, 0, 79}, {3, 640, 389}, {1, 811, 361}}},
    {12, {{8, 438, 96}, {7, 0, 83}, {5, 65, 251}, {4, 125, 245}, {3, 588, 299}, {2, 871, 11}, {1, 794, 241}}},
    {13, {{9, 220, 95}, {8, 0, -204}, {10, 302, -134}, {7, 184, -320}, {6, 29, 170}, {5, 43, -56}, {4, 192, 367},
          {2, 29, 524}, {1, 278, 582}, {3, 57, 417}}},
    {14, {{10, 764, 388}, {5, 797, 191}, {9, 39, 578}, {4, 535, 576}, {6, 568, 332}, {6, 6, 296}, {7, 47, 61},
          {9, 0, -93}, {1, 708, 34}, {10, 321, 432}, {8, 400, 52}, {6, 699, -156}, {1, 447, -207}, {5, 260, -135},
          {5, 156, 155}, {3, 357, 250}, {2, 669, 107}}},
    {15, {{8, 537, 154}, {3, 316, -352}, {10, 403, -66}, {10, 416, 186}, {7, 85, -274}, {6, 62, 395}, {9, 48, 174},
          {9, 580, 432}, {9, 537, -201}, {8, 0, -38}, {2, 290, 687}, {2, 764, -78}, {5, 433, 319}, {3, 79, 632},
          {4, 174, 578}, {1, 645, 654}}},
    {16, {{5, 48, 591}, {9, 53, -96}, {8, 164, -32}, {6, 12, 95}, {5, 302, 140}, {4, 111, 608}, {3, 0, 269},
          {2, 41, 358}, {1, 212, 369}}},
    {17, {{10, 53, -160}, {9, 190, 198}, {8, 195, -66}, {6, 0, 376}, {5, 2, 519}, {4, 180, 464}, {3, 64, 145},
          {2, 102, 645}, {1, 275, 650}, {2, 153, -69}}},
    {18, {{10, 1528, -160}, {1, 1512, 504}, {10, 70, 87}, {10, 823, -104}, {9, 0, -56}, {9, 435, 430}, {9, 1027, 317},
          {3, 833, 482}, {10, 735, 280}, {6, 1288, 430}, {8, 396, -54}, {7, 1113, -131}, {7, 174, 257}, {7, 776, 94},
          {4, 1404, 245}, {6, 1020, 110}, {6, 414, 210}, {5, 1423, 6}, {3, 318, 49}, {1, 112, 493}, {2, 2, 312},
          {2, 1110, 415}}},
};
// clang-format on

/// Squeezes the clouds, which lie in a node of their own, into `room`.
void fitInto(Node& clouds, const Rect& room) {
    // The first cloud seeds the union, so there must be at least one child. Each arrangement above
    // has several.
    Rect all = clouds.children().front()->boundingBox();
    for (const Node* cloud : clouds.children()) {
        all = all.united(cloud->boundingBox());
    }
    // The sides of the box are the divisors of the scale.
    if (!all.empty()) {
        // Each axis is scaled by itself, and the position makes up for the box not starting at 0.
        // With clouds from x 50 to 250 and a room 100 wide from x 52, the scale is 0.5 and the
        // node lies at 52 - 25 = 27, so the clouds reach from 52 to 152.
        const Vec2 scale{room.width / all.width, room.height / all.height};
        clouds.setScale(scale);
        clouds.setPosition(room.origin() - Vec2{all.x * scale.x, all.y * scale.y});
    }
}

}  // namespace

void MiniMapView::generateLockArea() {
    std::vector<const MapUnlockEntry*> locked;
    // Of two areas with one demand only the later counts.
    std::map<int, int> cloudOrder;
    // Entries with a negative id get no cover.
    for (const auto& [id, area] : MapUnlockManager::instance->entries) {
        if (id >= 0 && !area.unlocked) {
            locked.push_back(&area);
            cloudOrder[area.beauty] = id;
        }
    }
    // cloudOrder is sorted by demand, so its first entries are the lowest. If areas 4 and 7 both
    // ask for 100, area 5 for 200 and area 2 for 300, the picked ones are 7, 5 and 2, and area 4
    // gets yellow clouds. With fewer than three demands all of them are picked.
    std::set<int> next;
    for (auto each = cloudOrder.begin(); each != cloudOrder.end() && next.size() < kAreasWithBadge; ++each) {
        next.insert(each->second);
    }
    for (const MapUnlockEntry* area : locked) {
        // Map rows count downwards while the container's y goes up, so the first column with the
        // last row gives the lower left corner, where a cover begins. An area on a map that is not
        // shown gets none.
        if (const std::optional<Vec2> corner = pointOf(area->mapId, Vec2{area->start.col, area->end.row} * kTileSize)) {
            createCloud(*area, *corner, next.contains(area->id));
        }
    }
}

// The cover's origin lies kOverhang left of and below the area's corner. Inside the cover the area
// therefore begins at (96, 96), and everything placed against the area has to add that offset.
void MiniMapView::createCloud(const MapUnlockEntry& area, Vec2 corner, bool isNext) {
    const Size cells{static_cast<float>(area.end.col) - area.start.col,
                     static_cast<float>(area.end.row) - area.start.row};
    const Size size = cells * Minimap::kPixelsPerCell;
    Node& cover = addAt<Node>(*nameLayer_, corner - Vec2{kOverhang, kOverhang}, {});
    cover.setName(fmt::format("cloud{}", area.id));
    cover.setSize(size);
    cover.setLocalOrder(kCloudOrder);
    // This entry is the only way back to the cover, so an area should get just one: a second would
    // take over the entry while the first stayed in the layer.
    cloudNodes_[area.id] = &cover;

    Node& clouds = cover.add<Node>();
    // An area without an arrangement borrows the first one, that of area 1, which is then always
    // squeezed to fit below.
    const auto own = kArrangements.find(area.id);
    for (const Cloud& cloud : (own == kArrangements.end() ? kArrangements.begin() : own)->second) {
        // For an area 20 cells high, which is 320 points, a cloud listed at (19, 0) has its top
        // left corner at (19, 208) in the cover.
        addAt<Sprite>(clouds, Vec2{cloud.x, cloud.y} + Vec2{0, size.height / 2 + 48}, {0, 1},
                      fmt::format("Minimap/{}{}.png", cloud.picture, isNext ? "" : "_yellow"));
    }
    // Left as they are, the clouds of a small area would hide open land.
    if (own == kArrangements.end() || cells.width < kSmallestArranged.width ||
        cells.height < kSmallestArranged.height) {
        // The clouds may reach 44 points past the area on each side. An area 480 wide gets a room
        // from 96 - 44 = 52 that is 568 wide.
        constexpr float kMargin = 44;
        fitInto(clouds,
                {kOverhang - kMargin, kOverhang - kMargin, size.width + 2 * kMargin, size.height + 2 * kMargin});
    }

    // The lock sits on the middle of the area, the badge 50 points left of and below it, and the
    // words begin 25 right of the badge's middle. In an area of 480 by 320 that is (336, 256),
    // (286, 206) and (311, 206).
    const Vec2 middle = size.center();
    const ui::Image& lock = addAt<ui::Image>(cover, middle + Vec2{kOverhang, kOverhang}, kCenter, "Minimap/suo.png");
    if (isNext) {
        addAt<ui::Image>(cover, middle + Vec2{46, 46}, kCenter, "common/pic_common_meiguandu.png").setSize(lock.size());
        PLabel& demand = addLabel(cover, fmt::format("{}解锁", area.beauty), 28, middle + Vec2{71, 46}, kLeftMiddle);
        demand.enableOutline(kWhite, 2);
        // Reaching the demand exactly counts as meeting it, as in UnLockMapView::listDemands. The
        // colour is settled when the cover is made.
        demand.setTextColor(MainGame::instance->beauty >= area.beauty ? Color{47, 47, 47} : Color{180, 97, 95});
    }
}

// Taking the entry out of the map and the node out of its layer go together. An id without a cover
// gives an empty handle, so a repeated call does nothing. The handle's reference keeps the node
// alive until it has left its parent.
void MiniMapView::deletLockMask(int areaId) {
    if (const auto cover = cloudNodes_.extract(areaId)) {
        cover.mapped()->removeFromParent();
    }
}

}  // namespace kyv
