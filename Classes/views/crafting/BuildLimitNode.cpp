/*
 * Builds a frame of a given size and writes the limits into it, one text line under another. The
 * caller gets a fitting size from `sizeFor` and passes it to `create`, then calls `showLimits`.
 */
#include "views/crafting/BuildLimitNode.h"

#include "foundation/ui/Placing.h"

namespace kyv {
namespace {

constexpr float kWidth = 327;
constexpr float kLine = 35;
constexpr float kFontSize = 24;
constexpr Size kLineBox{345, 85};
constexpr Vec2 kFirstLine{-140, 80};

}  // namespace

Ref<BuildLimitNode> BuildLimitNode::create(Size size) {
    Ref<BuildLimitNode> node = make<BuildLimitNode>();
    // Returns null when the layout does not load, so callers must check.
    if (!node->init("game/buildView/buildLimitNode.csb", {})) {
        return nullptr;
    }
    node->initUI(size);
    node->bindEvents();
    return node;
}

// Three entries need 35 * 3 + 35 = 140.
Size BuildLimitNode::sizeFor(std::size_t entries) { return {kWidth, kLine * static_cast<float>(entries) + kLine}; }

void BuildLimitNode::initUI(Size size) { widget("kuang").setSize(size); }

void BuildLimitNode::showLimits(const std::vector<CraftRecipe::AmountLimit>& limits) {
    for (std::size_t index = 0; index < limits.size(); ++index) {
        const auto& [townLevel, count] = limits[index];
        // Lines go down by 35 from 80, so the third one, at index 2, starts at 80 - 70 = 10.
        const Vec2 at = kFirstLine - Vec2{0, kLine * static_cast<float>(index)};
        auto& line = addAt<ui::Text>(*this, at, Vec2{0, 1}, fmt::format("等级达到{}可建造{}个", townLevel, count),
                                     kGameFont, kFontSize);
        line.setBox(kLineBox);
        line.setTextColor(kBlack);
    }
}

}  // namespace kyv
