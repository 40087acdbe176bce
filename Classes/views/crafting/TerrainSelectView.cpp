/*
 * Shows the things of one kind that can be placed as a grid of cells and posts the chosen one as a
 * number. `setData` stores the kind and calls `updateScrollData`, which rebuilds `choices_` and
 * the cells together, so a cell's index stays valid for `choose`. A cell's parts are spread over
 * several sibling layers that share one coordinate system.
 */
#include "views/crafting/TerrainSelectView.h"

#include <array>

#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/Backpack.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

using Kind = TerrainSelectData::Kind;

// Indexed by kind minus 1. Its length is also the upper limit for a valid kind in `choicesOf` and
// `setData`.
constexpr std::array<std::string_view, 4> kTitles{"室外", "室内", "地板", "植物"};
// Half of the 155 by 180 cell.
constexpr Vec2 kMiddle{77.5f, 90};
constexpr float kIconScale = 0.5f;
/// Maps below this id lie outdoors.
constexpr int kFirstIndoorMapId = 100;
constexpr std::array<std::string_view, 4> kLayers{"Panel_scrollother", "Panel_scrollImgbg", "Panel_scrollImgitem",
                                                  "Panel_scrollImgicon"};

std::vector<Item*> stacksOf(Kind kind) {
    const Backpack& backpack = *Backpack::instance;
    switch (kind) {
        case Kind::Outdoor: return backpack.getOutdoorBuildings();
        case Kind::Indoor: return backpack.getIndoorBuildings();
        case Kind::Plant: return backpack.getTrees();
        // Ground does not come from the backpack, so it has no stacks; `choicesOf` reads it from
        // the table instead.
        case Kind::Ground: break;
    }
    return {};
}

/// The entries of a kind, each as the HUD takes it.
std::vector<TerrainSelectData> choicesOf(int kind) {
    std::vector<TerrainSelectData> choices;
    if (kind == static_cast<int>(Kind::Ground)) {
        for (int index = 0; index < std::ssize(terrainModifierList); ++index) {
            // For ground the number is a position in `terrainModifierList`, for the other kinds a
            // stack's unique id. Whoever reads it has to look at the kind first.
            choices.push_back({Kind::Ground, index});
        }
    } else if (kind >= 1 && kind <= static_cast<int>(kTitles.size())) {
        for (const Item* stack : stacksOf(static_cast<Kind>(kind))) {
            choices.push_back({static_cast<Kind>(kind), stack->uniqueId});
        }
    }
    return choices;
}

bool onOutdoorMap() {
    const GameMap* map = MainGame::instance->currentMap.get();
    // Having no map counts as outdoors. Map 99 is still outdoors, 100 is the first indoor one.
    return !map || map->mapId < kFirstIndoorMapId;
}

}  // namespace

Ref<TerrainSelectView> TerrainSelectView::create() {
    return createView<TerrainSelectView>("game/main/TerrainSelectView.csb");
}

void TerrainSelectView::initUI() {
    adaptiveMaskLayer("layout_bg");
    // The engine's scroll views draw no bar, so there is none to turn off.
    keptInnerSize_ = widget<ui::ScrollView>("ScrollView_bg").innerSize();
}

void TerrainSelectView::bindEvents() {
    onRelease("layout_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::TerrainSelect); });
}

void TerrainSelectView::setData(int kind) {
    kind_ = kind;
    const bool known = kind >= 1 && kind <= static_cast<int>(kTitles.size());
    setText("Text_title", known ? kTitles[kind - 1] : "");
    updateScrollData();
}

void TerrainSelectView::updateScrollData() {
    for (std::string_view layer : kLayers) {
        widget<Node>(layer).removeAllChildren();
    }
    choices_ = choicesOf(kind_);
    // Rounds up to full rows: 15 choices give (15 + 6) / 7 = 3 rows, 540 high, and 14 give 2. An
    // empty list gives 0 rows, and the kept height applies.
    const auto rows = static_cast<float>((std::ssize(choices_) + kColumns - 1) / kColumns);
    const float height = std::max(keptInnerSize_.height, rows * kCellSize.height);
    widget<ui::ScrollView>("ScrollView_bg").setInnerSize({keptInnerSize_.width, height});
    for (int index = 0; index < std::ssize(choices_); ++index) {
        addCell(index, choices_[index], height);
    }
}

void TerrainSelectView::addCell(int index, const TerrainSelectData& choice, float height) {
    // The cell's top left corner, counted down from the top of the area. Index 8 at a height of
    // 360 is column 1, row 1, so its corner is (155, 180).
    const Vec2 corner{static_cast<float>(index % kColumns) * kCellSize.width,
                      height - static_cast<float>(index / kColumns) * kCellSize.height};
    auto& cell = addAt<ui::Layout>(widget<Node>(kLayers[0]), corner, Vec2{0, 1}, kCellSize);
    Ref<TerrainSelecttem> item = TerrainSelecttem::create();
    std::string icon;
    if (choice.kind == Kind::Ground) {
        const TerrainModifier& ground = terrainModifierList[choice.index];
        icon = ground.layerKey;
        if (item) {
            item->setData(&ground);
        }
    } else if (const Item* stack = Backpack::instance->at(choice.index)) {
        // The stack is looked up again by its id. If it is not found, the cell is still added, but
        // its amount and name are not filled in.
        icon = stack->frameName;
        if (item) {
            item->setData(stack);
        }
    }
    if (item) {
        item->setPosition(kMiddle);
        cell.addChild(item);
    }
    // The corner is at the top and y grows upwards, hence the minus: a corner of (155, 180) gives
    // a middle of (232.5, 90).
    const Vec2 middle = corner + Vec2{kMiddle.x, -kMiddle.y};
    addAt<ui::Image>(widget<Node>(kLayers[1]), middle, kCenter, "mainUI/frame_item.png");
    addAt<ui::Image>(widget<Node>(kLayers[2]), middle, kCenter, icon).setScale(kIconScale);
    onRelease(cell, [this, index] { choose(choices_.at(index)); });
}

void TerrainSelectView::choose(const TerrainSelectData& choice) {
    // Only indoor buildings are tied to a place. The refusal leaves the picker open for another
    // choice.
    if (choice.kind == Kind::Indoor && onOutdoorMap()) {
        return showToast("在室外不能使用室内建筑。");
    }
    // Taken before hiding, because `choice` refers into `choices_`, which lives no longer than
    // this view. Nothing after `hideView` touches a member.
    const int chosen = choice.toNumber();
    UIViewMgr::getInstance()->hideView(UINAME::TerrainSelect);
    postEvent(GameCustomEvent::UPDATE_TERRAIN_SELECT_ID, chosen);
}

Ref<TerrainSelecttem> TerrainSelecttem::create() {
    return createNode<TerrainSelecttem>("game/main/TerrainSelecttem.csb");
}

void TerrainSelecttem::setData(const Item* item) {
    if (!item) {
        return;
    }
    // Keeps the bare pointer without owning the item. Amount and name are copied into the labels
    // now and do not follow later changes.
    item_ = item;
    setText("Text_num", std::to_string(item->amount));
    setText("Text_name", item->name);
}

void TerrainSelecttem::setData(const TerrainModifier* ground) {
    if (!ground) {
        return;
    }
    // The other overload does not show the amount again, so a cell used for ground cannot be
    // reused for an item; `updateScrollData` creates new cells each time.
    setShown("Text_num", false);
    setText("Text_name", ground->label);
}

}  // namespace kyv
