/*
 * Lays out hanging cells in rows and puts a touch area over each. `showStacks` has `prepare` clear
 * the list and give the top height, then places each cell and its area at the same `point`. The
 * area goes in after the cell, so it lies over it.
 */
#include "views/common/HangingList.h"

#include "foundation/ui/Placing.h"
#include "views/common/cells/RecycleItemNode.h"

namespace kyv {
namespace {

constexpr Vec2 kTopMiddle{0.5f, 1};

}  // namespace

float HangingList::prepare(ui::ScrollView& list, int count) const {
    list.removeAllChildren();
    if (count > fitting) {
        // Rounds up to whole rows: 23 stacks at 5 to a row give (23 + 4) / 5 = 5 rows, so 5 * 165
        // + 4 * 5 = 845.
        const int rows = (count + columns - 1) / columns;
        const float height = static_cast<float>(rows) * cell.height + static_cast<float>(rows - 1) * gap;
        list.setInnerSize({list.innerSize().width, height});
    }
    return list.innerSize().height;
}

void HangingList::addArea(ui::ScrollView& list, int index, float top, std::function<void()> onEnd) const {
    auto& area = addAt<ui::Layout>(list, point(index, top), kTopMiddle);
    area.setName(fmt::format("cell{}", index));
    area.setSize(cell);
    onReleaseOf(area, std::move(onEnd));
}

void showStacks(ui::ScrollView& list, const std::vector<KeptItem>& stacks, const std::function<void(int)>& onTap) {
    const float top = kStackList.prepare(list, static_cast<int>(stacks.size()));
    for (int index = 0; index < std::ssize(stacks); ++index) {
        const Vec2 at = kStackList.point(index, top);
        if (Ref<RecycleItemNode> cell = RecycleItemNode::create()) {
            cell->setBagData(stacks[index].get());
            cell->setPosition(at);
            list.addChild(cell);
        }
        // Each area holds its own copy of `onTap`, so the caller's function need not outlive this
        // call.
        kStackList.addArea(list, index, top, [onTap, index] { onTap(index); });
    }
}

}  // namespace kyv
