/*
 * Fills the navigation list and turns a tap on a cell into a compass target. updateScrollData
 * rebuilds entries_ and rows_ in step, so one index names an entry, its row and, once tapped, the
 * selection. Each row holds a FindWayItem under the name "item", by which choose finds the cell
 * again to move the mark. A cell that could not be created leaves its row empty but still
 * tappable.
 */
#include "views/townsfolk/FindWayView.h"

#include <array>

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

/// The home that the list names, the first of these that the player has.
constexpr std::array kHomeItemIds{50007, 22013, 22014};
constexpr Vec2 kItemAt{160, 50};
constexpr float kHeadScale = 0.3f;
constexpr std::array<std::string_view, 4> kPanels{"Panel_scrollother", "Panel_scrollImgbg", "Panel_scrollImgitem",
                                                  "Panel_scrollImgicon"};

// Tries the ids in their order, so 50007 wins when 22013 is in the list too. With none of them
// there it falls back to 22014, so the home entry has an item id for its icon in either case.
int homeItemId() {
    for (const int itemId : kHomeItemIds) {
        if (contains(homeBuildingList, itemId)) {
            return itemId;
        }
    }
    return kHomeItemIds.back();
}

}  // namespace

Ref<FindWayView> FindWayView::create() { return createView<FindWayView>("game/main/FindWayView.csb"); }

void FindWayView::initUI() {
    adaptiveMaskLayer("layout_bg");
    updateScrollData();
}

void FindWayView::bindEvents() {
    const auto close = [] { UIViewMgr::getInstance()->hideView(UINAME::FindWay); };
    onRelease("layout_bg", close);
    onTap("closeBtn", close);
}

void FindWayView::updateScrollData() {
    // The engine's scroll views draw no bar, so there is none to turn off.
    for (std::string_view panel : kPanels) {
        widget<Node>(panel).removeAllChildren();
    }
    // Entries, rows and selection go together: an old index would name another entry after the
    // rebuild.
    entries_.clear();
    rows_.clear();
    selected_ = -1;

    std::vector<Npc*> residents = MainGame::instance->getNpcList();
    // Sorts a local copy of the pointers, so the order of the game's own list is not touched.
    std::ranges::sort(residents, {}, &Npc::npcId);
    for (Npc* npc : residents) {
        entries_.push_back({.kind = FindWayData::Resident, .npc = npc});
    }
    entries_.push_back({.kind = FindWayData::Home, .itemId = homeItemId()});

    // Rounds up, so a part-filled row counts: 7 entries give (7 + 2) / 3 = 3 rows, 300 high.
    const int rows = (static_cast<int>(entries_.size()) + kColumns - 1) / kColumns;
    auto& list = widget<ui::ScrollView>("ScrollView_bg");
    list.setInnerSize({0, static_cast<float>(rows) * kRowSize.height});
    const float top = list.innerSize().height;
    Node& cells = widget<Node>(kPanels[0]);
    for (int index = 0; index < std::ssize(entries_); ++index) {
        // Rows hang down from the top. With an inner height of 300, index 4 is column 1 of row 1,
        // its top left corner at (320, 200).
        const Vec2 corner{static_cast<float>(index % kColumns) * kRowSize.width,
                          top - static_cast<float>(index / kColumns) * kRowSize.height};
        auto& row = addAt<ui::Layout>(cells, corner, Vec2{0, 1}, kRowSize);
        if (const Ref<FindWayItem> item = FindWayItem::create()) {
            item->setData(entries_[index]);
            item->setSelected(false);
            item->setName("item");
            item->setPosition(kItemAt);
            row.addChild(item);
        }
        onRelease(row, [this, index] { choose(index); });
        rows_.emplace_back(&row);
    }
}

void FindWayView::choose(int index) {
    const FindWayData& entry = entries_.at(index);
    Player& player = *Player::instance;
    if (entry.kind == FindWayData::Home) {
        // Stops at the first building that the compass accepts as a target.
        for (const int itemId : homeBuildingList) {
            if (player.setCompassTarget(itemId)) {
                break;
            }
        }
    } else if (const Npc* npc = entry.npc) {
        player.setCompassTarget(npc->npcId);
    }
    // The old mark goes before the new one is set, so tapping the selected row again leaves it
    // marked.
    if (selected_ >= 0) {
        if (auto* item = dynamic_cast<FindWayItem*>(rows_.at(selected_)->childByName("item"))) {
            item->setSelected(false);
        }
        selected_ = -1;
    }
    if (auto* item = dynamic_cast<FindWayItem*>(rows_.at(index)->childByName("item"))) {
        item->setSelected(true);
    }
    selected_ = index;
}

Ref<FindWayItem> FindWayItem::create() { return createNode<FindWayItem>("game/main/FindWayItem.csb"); }

void FindWayItem::setData(const FindWayData& entry) {
    const Npc* npc = entry.npc;
    const bool home = entry.kind == FindWayData::Home;
    // A resident's entry whose NPC is null leaves the cell as it was loaded.
    if (!home && !npc) {
        return;
    }
    setText("Text_name", home ? std::string("自宅") : Npc::getNpcNameById(npc->npcId));
    auto& head = widget<ui::Image>("Image_head");
    head.setPicture(home ? iconOf(entry.itemId) : fmt::format("npc_avatar_{}", npc->npcId));
    head.useOwnSize();
    head.setScale(kHeadScale);
}

}  // namespace kyv
