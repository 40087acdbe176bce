/*
 * Times the building of a collection page with up to sixty items on it, and checks that hiding and
 * showing the page adds no nodes. The item ids are written as JSON sets and given to the
 * collection system before the first page is made; the last page timed then serves for the node
 * count.
 */
#include "bench/Figure.h"
#include "engine/scene/Stage.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/Journey.h"
#include "views/album/CollectionItemView.h"

namespace bench {
namespace {

using namespace kyv;

using AlbumFigure = Journey;

// Counts the nodes at every depth below `node`, without `node` itself: two children, one with a
// child of its own, give 3.
int descendants(const Node& node) {
    int count = 0;
    for (const Ref<Node>& child : node.children()) {
        count += 1 + descendants(*child);
    }
    return count;
}

// Twelve sets of five items on one page, whose cells the cache made when the sets arrived.
TEST_F(AlbumFigure, album_page) {
    enterFarm();
    std::string sets;
    int set = 100;
    int inSet = 0;
    std::vector<int> ids;
    for (int type = 1; type <= 51 && ids.size() < 60; ++type) {
        for (const Item* item : ItemProvider::instance->getItemListByType(static_cast<ItemType>(type))) {
            // The outer condition is tested only between types, so this one keeps a long list from
            // passing sixty.
            if (ids.size() < 60) {
                ids.push_back(item->itemId);
            }
        }
    }
    for (int id : ids) {
        // Sixty ids fill the sets 100 to 111, five in each.
        if (inSet == 0) {
            sets +=
                fmt::format(R"({}"{}":{{"type":0,"displayGroup":7,"require":{{)", sets.empty() ? "{" : "}}},", set++);
        }
        sets += fmt::format(R"({}"{}":1)", inSet ? "," : "", id);
        inSet = (inSet + 1) % 5;
    }
    CollectionSystem::instance->missions.clear();
    CollectionSystem::instance->processCollectionMissionData(sets + "}}}");

    Node& layer = *views().getUILayer();
    Ref<CollectionItemView> page;
    const double first = medianMillis(30, [&] {
        if (page) {
            page->removeFromParent();
        }
        page = CollectionItemView::create();
        layer.addChild(page);
        page->initItemData(CollectionChildType::Plant);
        Stage::get().compose();
    });
    const int before = descendants(*page);
    page->setVisible(false);
    Stage::get().compose();
    page->setVisible(true);
    Stage::get().compose();
    const int made = descendants(*page) - before;
    // A changed node count replaces the time with 1e9, far above the bound of a quarter of a 60 Hz
    // frame, about 4.17 ms.
    report("album-page", made == 0 ? first : 1e9, Bound::AtMost, 1000.0 / 60 / 4, "ms",
           fmt::format("an item page built on {} prebuilt cells; showing it again made {} nodes", ids.size(), made));
}

}  // namespace
}  // namespace bench
