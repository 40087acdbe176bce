// The board's detail panels: who placed the selected order, what it pays, and what it asks for against what the
// player holds.

#include "core/MainGame.h"
#include "engine/animation/Skeleton.h"
#include "engine/scene/Layers.h"
#include "foundation/ui/Placing.h"
#include "systems/trade/DispatchCenterModel.h"
#include "views/common/ComponentMgr.h"
#include "views/common/ItemPictures.h"
#include "views/trade/DispatchCenterView.h"
#include "views/trade/DispatchItem.h"

namespace kyv {
namespace {

// Reward frames stand in one row, at x 0, 110, 220 and so on.
constexpr float kRewardStep = 110;
constexpr float kRewardLabelDrop = 40;
constexpr Vec2 kCopperNudge{-2, 0};
constexpr float kRewardGoodsScale = 0.4f;
constexpr float kNeedGoodsScale = 0.5f;
constexpr Size kNeedStep{130, 200};
constexpr float kNeedLineDrop = 63;
constexpr Color kShortColor{203, 75, 64, 255};
constexpr Color kEnoughColor{225, 169, 54, 255};
constexpr Color kNeedOutline{251, 247, 238, 255};
constexpr Color kFadeColor{233, 226, 211, 255};
// Puts the portrait's origin 200 below the bottom edge of its panel.
constexpr float kPortraitLift = -200;
constexpr float kPortraitShift = 80;
constexpr float kFadeHeight = 80;

/// Nearer than the pictures and labels of the cells that follow.
constexpr float kTipZ = -5;

// In the node's own coordinates, because the tip is added as a child of that node.
Vec2 topOf(const Node& node) { return {node.size().width * 0.5f, node.size().height}; }

// One thing the order asks for. tipId is the item's id for goods, -1 for money and -2 for the
// rechargeable coin; itemDesHandler gets it when the cell is touched.
struct NeedCell {
    std::string picture;
    int needed = 0;
    int held = 0;
    int tipId = 0;
    bool isGoods = false;
};

std::vector<NeedCell> needCells(const ReWard& need, const std::map<int, int>& totals) {
    const MainGame& game = *MainGame::instance;
    std::vector<NeedCell> cells;
    // Money and coins get a cell only when the order asks for them, ahead of the goods.
    if (need.money != 0) {
        cells.push_back({"common/item_common_money.png", need.money, game.getMoney(), -1});
    }
    if (need.rechargeableCoin != 0) {
        cells.push_back({"common/item_common_baoyu.png", need.rechargeableCoin, game.diamond, -2});
    }
    for (const idAndAmount& line : need.itemList) {
        const auto held = totals.find(line.id);
        // Goods missing from the tally count as 0 held, so their cell still appears.
        cells.push_back({iconOf(line.id), line.amount, held == totals.end() ? 0 : held->second, line.id, true});
    }
    return cells;
}

// Anchored at its left middle, so that two numbers can be joined end to end by their widths.
ui::Text& addNumber(Node& parent, const std::string& text, Color color) {
    auto& label = addAt<ui::Text>(parent, {}, kLeftMiddle, text, kGameFont, 22.0f);
    label.setTextColor(color);
    label.setOutline(kNeedOutline, 2);
    return label;
}

void addPortrait(Node& clip, const DispatchEntrust& entrust) {
    const std::string stem = entrust.cardId != 0 ? fmt::format("spine/card/spine_card_{}", entrust.cardId)
                                                 : fmt::format("spine/npc/spine_npc_{}", entrust.npcId);
    // Without a skeleton file the panel stays empty, with no fade either.
    if (!Skeleton::exists(stem)) {
        return;
    }
    const float width = clip.size().width;
    const Ref<Skeleton> portrait = Skeleton::load(stem);
    portrait->play("idle", true);
    portrait->setPosition({width * 0.5f + kPortraitShift, kPortraitLift});
    clip.addChild(portrait);
    // Runs from opaque at the bottom to clear at the top, and is added after the portrait so that
    // it covers the lower part. The clear end keeps the same red, green and blue, so only the
    // opacity changes.
    auto& fade = clip.add<GradientLayer>(kFadeColor, Color{kFadeColor.r, kFadeColor.g, kFadeColor.b, 0}, Vec2{0, 1});
    fade.setSize({width, kFadeHeight});
    fade.setPosition({0, 0});
}

}  // namespace

// Rebuilds all three panels from the selected order. goodsTotals_ must be filled beforehand, since
// the held numbers come from it.
void DispatchCenterView::currentNeed() {
    Node& rewards = widget<Node>("rewardNode");
    Node& needs = widget<Node>("needNode");
    Node& clip = widget<Node>("layoutClip");
    rewards.removeAllChildren();
    needs.removeAllChildren();
    // An open tip is a child of one of the pictures just removed, so the pointer must not outlive
    // them.
    openTip_ = nullptr;
    clip.removeAllChildren();
    const DispatchEntrust* entrust = selectedEntrust();
    if (!entrust) {
        return;
    }
    addPortrait(clip, *entrust);

    float slot = 0;
    for (const RewardPart& part : rewardParts(entrust->reward)) {
        const Vec2 at{kRewardStep * slot++, 0};
        auto& frame = addAt<ui::Image>(rewards, at, kCenter, "common/box_workshop_1.png");
        const bool copper = part.tipId == -1 && !part.isGoods;
        auto& picture = addAt<ui::Image>(rewards, copper ? kCopperNudge : at, kCenter, part.picture);
        picture.setScale(part.isGoods ? kRewardGoodsScale : 1.0f);
        auto& amount = addAt<ui::Text>(rewards, at - Vec2{0, kRewardLabelDrop}, kCenter,
                                       fmt::format("X{}", part.amount), kGameFont, 28.0f);
        amount.setTextColor(kBlack);
        amount.setOutline(kWhite, 2);
        const int tipId = part.tipId;
        onReleaseOf(frame, [this, &frame, tipId] { itemDesHandler(tipId, frame, topOf(frame)); });
    }

    int index = 0;
    for (const NeedCell& cell : needCells(entrust->require, goodsTotals_)) {
        // Cells fill a row from left to right; the cell with index kColumns starts the second row,
        // 200 lower.
        const Vec2 at{static_cast<float>(index % kColumns) * kNeedStep.width,
                      -static_cast<float>(index / kColumns) * kNeedStep.height};
        ++index;
        auto& background = addAt<ui::Image>(needs, at, kCenter, "ui/dispatchCenter/needBg.png");
        auto& picture = addAt<ui::Image>(needs, at, kCenter, cell.picture);
        if (cell.isGoods) {
            picture.setScale(kNeedGoodsScale);
        }
        // Goods answer a touch on their picture, money and coins on the background behind it.
        ui::Image& target = cell.isGoods ? picture : background;
        // The handler needs its own copy of the id, because the list of cells is destroyed when
        // the loop ends.
        const int tipId = cell.tipId;
        onReleaseOf(target, [this, &target, tipId] { itemDesHandler(tipId, target, topOf(target)); });

        Node& line = needs.add<Node>();
        // Holding exactly the needed number counts as enough: 9/10 is red, 10/10 is not.
        ui::Text& held =
            addNumber(line, std::to_string(cell.held), cell.held < cell.needed ? kShortColor : kEnoughColor);
        ui::Text& needed = addNumber(line, fmt::format("/{}", cell.needed), kBlack);
        needed.setPosition({held.size().width, 0});
        // Centres the pair under the cell: with widths of 30 and 40 the line starts 35 to the left
        // of the middle.
        line.setPosition({at.x - (held.size().width + needed.size().width) * 0.5f, at.y - kNeedLineDrop});
    }
}

void DispatchCenterView::itemDesHandler(int itemId, Node& parent, Vec2 at) {
    // While a tip is open, a touch on any cell only closes it, even if the cell is a different
    // one; the next touch opens a new tip.
    if (Node* open = openTip_) {
        open->removeFromParent();
        openTip_ = nullptr;
        return;
    }
    if (const Ref<Node> tip = ComponentMgr::getInstance()->createItemSourceNode(itemId)) {
        tip->setPosition(at);
        tip->setZ(kTipZ);
        parent.addChild(tip);
        // The parent owns the tip and this is a plain pointer, so code that removes the parent has
        // to clear it too.
        openTip_ = tip.get();
    }
}

}  // namespace kyv
