/*
 * Lays out the new-arrival notices from the top down in slots of equal height. A notice with few
 * items has them beside its text in one slot; a longer list puts filler rows above the notice's
 * own row. The scroll height is worked out first, because the positions are measured down from it,
 * and both steps count slots through `rowCount`, so they have to stay in agreement.
 */
#include "views/mail/NewArrivalView.h"

#include <ctime>

#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "views/common/RewardNode.h"

namespace kyv {
namespace {

// Indexed by `tm_mon`, which counts from 0 for January.
constexpr std::string_view kMonths[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
constexpr int kItemsBeside = 3;
constexpr int kItemsInFiller = 4;
constexpr float kRowBelowSlot = 35;
constexpr float kCellsBelowRow = 20;
constexpr float kCellPitch = 140;
constexpr float kCellMargin = 110;

// The month is that of the device's time zone, so a notice from around midnight at a month's end
// can differ between devices.
std::string_view monthOf(std::int64_t milliseconds) {
    const std::time_t time = milliseconds / 1000;
    std::tm local{};
    localtime_r(&time, &local);
    return kMonths[local.tm_mon];
}

}  // namespace

Ref<NewProductNode> NewProductNode::create() { return createNode<NewProductNode>("game/mailBox/newProductItem.csb"); }

void NewProductNode::initUI() {
    ui::Text& month = widget<ui::Text>("timeT");
    month.setBox({26, 105});
    month.setFontSize(19);
    widget<Node>("frame");
    widget<Node>("amount");
}

// Sets both sides each time, so that only the wanted one is visible. The portrait is added and not
// replaced, so a row is meant to be filled once.
void NewProductNode::showSide(const NewArrival& notice, bool left) {
    setShown("left", left);
    setShown("right", !left);
    Node& holder = widget<Node>(left ? "leftNpc" : "rightNpc");
    Sprite& portrait = holder.add<Sprite>(fmt::format("npc_{}", notice.npcId));
    portrait.setAnchor({0.5f, 0.7f});
    portrait.setPosition(holder.size().center());
    setText("timeT", fmt::format("{}月上新", monthOf(notice.time)));
    setText(left ? "textL" : "textR", notice.message);
}

void NewProductNode::setLeftData(const NewArrival& notice) { showSide(notice, true); }
void NewProductNode::setRightData(const NewArrival& notice) { showSide(notice, false); }

void NewProductNode::setEmptyData() {
    setShown("time", false);
    setShown("left", false);
    setShown("right", false);
}

Ref<NewArrivalView> NewArrivalView::create() {
    return createView<NewArrivalView>("game/mailBox/newArrival.csb", {"plist/mialBox.plist"});
}

void NewArrivalView::initUI() {
    adaptiveMaskLayer("hidebg");
    widget<ui::ScrollView>("scroll");
}

void NewArrivalView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
}

// Extra rows besides the notice's own, rounded up: a filler row holds four items and the notice's
// row three. 3 items need 0, 4 to 7 need 1, and 8 need (8 - 3 + 3) / 4 = 2.
int NewArrivalView::rowCount(const NewArrival& notice) {
    const int items = static_cast<int>(notice.itemIdList.size());
    return items <= kItemsBeside ? 0 : (items - kItemsBeside + kItemsInFiller - 1) / kItemsInFiller;
}

float NewArrivalView::initScrollHeight(float rowHeight, float gap, std::span<const NewArrival> notices,
                                       float defaultHeight) {
    int rows = 0;
    for (const NewArrival& notice : notices) {
        rows += 1 + rowCount(notice);
    }
    // Up to three rows keep the default height; four take 4 * (rowHeight + gap).
    return rows > 3 ? (rowHeight + gap) * static_cast<float>(rows) : defaultHeight;
}

void NewArrivalView::initData() {
    ui::ScrollView& scroll = widget<ui::ScrollView>("scroll");
    scroll.removeAllChildren();
    // A copy, so the layout doesn't depend on the mailbox's list staying unchanged.
    const std::vector<NewArrival> notices = MailBoxSystem::instance->newArrivals;
    const float width = scroll.innerSize().width;
    const float height = initScrollHeight(kRowPitch, 0, notices, scroll.innerSize().height);
    scroll.setInnerSize({width, height});

    // With y upwards, slot 0 is at the top, 35 below the inner area's upper edge, and each later
    // slot is one pitch lower.
    const auto rowY = [height](int slot) { return height - kRowPitch * static_cast<float>(slot) - kRowBelowSlot; };
    const auto addRow = [&](int slot) -> NewProductNode& {
        const Ref<NewProductNode> row = NewProductNode::create();
        row->setPosition({width / 2, rowY(slot)});
        scroll.addChild(row);
        return *row;
    };
    const auto addCell = [&](int itemId, float x, int slot) {
        const Ref<RewardNode> cell = RewardNode::create();
        cell->setNewProduct(itemId);
        cell->setPosition({x, rowY(slot) - kCellsBelowRow});
        scroll.addChild(cell);
    };

    int slot = 0;
    for (const NewArrival& notice : notices) {
        const int extra = rowCount(notice);
        const std::vector<int>& items = notice.itemIdList;
        if (extra == 0) {
            NewProductNode& row = addRow(slot);
            notice.left ? row.setLeftData(notice) : row.setRightData(notice);
            for (int index = 0; index < std::ssize(items); ++index) {
                // A left notice starts one cell further in, to clear its own side: its items are
                // at 250, 390 and 530, those of a right notice at 110, 250 and 390.
                addCell(items[index],
                        kCellMargin + kCellPitch * static_cast<float>(index) + (notice.left ? kCellPitch : 0), slot);
            }
        } else {
            // The fillers come first, so the notice's text stands in the last row of its block.
            for (int filler = 0; filler < extra; ++filler) {
                addRow(slot + filler).setEmptyData();
            }
            NewProductNode& row = addRow(slot + extra);
            notice.left ? row.setLeftData(notice) : row.setRightData(notice);
            for (int index = 0; index < std::ssize(items); ++index) {
                // Four to a row, starting from the side away from the notice: item 5 is one slot
                // down and 140 in from the first column. A left notice counts from the right edge,
                // so its last row fills towards the portrait and, with at most three items, leaves
                // the nearest column free.
                const float across = kCellPitch * static_cast<float>(index % kItemsInFiller);
                addCell(items[index], notice.left ? width - kCellMargin - across : kCellMargin + across,
                        slot + index / kItemsInFiller);
            }
        }
        // Steps over the fillers and the notice's own row, the same count as `initScrollHeight`
        // uses.
        slot += extra + 1;
    }
}

}  // namespace kyv
