/*
 * Shows an item's details with one action button and, for bait, a list of tools to attach it to.
 * show() fills the panel and prepares the list in advance; act() then sends the press down one
 * path: bait reveals the list, an accessory goes to the current card, a destroyable item opens the
 * question view, and the rest is used directly. In the list, the press remembers a tool and the
 * lift passes it to attachTo(). Tools are held as KeptItem and asked for again at the lift,
 * because the backpack can change while the panel is open.
 */
#include "views/bag/BagItemPop.h"

#include "core/MainGame.h"
#include "foundation/RunOnce.h"
#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "views/bag/BagDestoryItemView.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

// Anchored at the top left corner, so a cell's y is its top edge, which the arithmetic of
// scrolltoQuickBagByItemType() relies on.
constexpr GridShape kToolList{.step = {115, 78}, .margin = {}, .anchor = {0, 1}};

bool isBait(const Item& item) { return item.attachable() || item.type == ItemType::HuntingBait; }

bool isDestroyable(const Item& item) { return contains(destroyList, item.itemId); }

// Decides whether the button shows at all, so a kind of item given a new path in act() must pass
// here too.
bool hasAction(const Item& item) {
    return contains(directUseItems, item.type) || isBait(item) || isDestroyable(item) ||
           item.type == ItemType::Blueprint || item.type == ItemType::FireStarter;
}

// listTools() and scrolltoQuickBagByItemType() both use this list, so a position in it is also the
// cell's index while fishing tools are shown.
std::vector<Item*> fishingTools() {
    return Backpack::instance->getItemListByTypeIdMulti({ItemType::FishingRod, ItemType::CrabCage});
}

/// None for a type that keeps the scene's colour.
std::optional<Color> effectColor(ItemType type) {
    switch (type) {
        using enum ItemType;
        case Building:
        case Decoration:
        case Book:
        case IndoorBuilding:
        case Treasure:
        case Clothing:
        case UpgradeStone:
        case Accessory: return Color{125, 151, 160};
        case Seed:
        case Sapling:
        case Fish:
        case Shellfish:
        case Bait:
        case HuntingBait: return Color{213, 156, 83};
        case Fruit:
        case Dish:
        case Medicine: return Color{141, 148, 87};
        default: return std::nullopt;
    }
}

void drawTool(Node& cell, const Item& tool) {
    constexpr Vec2 kMiddle{37.5f, 39};
    constexpr float kFontSize = 18;
    // Two full-width characters of 18 px take about 36 and fit; a third would need 54 and wraps.
    constexpr float kNameWidth = 38;
    cell.removeAllChildren();
    ui::Image& ground = addAt<ui::Image>(cell, kMiddle, kCenter, "bag/select_bg.png");
    showIcon(ground, tool.frameName, 0.33f);
    showAmount(addAt<ui::Text>(ground, {ground.size().width - 3, 5}, {1, 0}, "", kGameFont, kFontSize), tool.amount);
    // The same flag makes attachTo() refuse the tool.
    if (tool.locked) {
        addAt<ui::Image>(cell, {45, 47}, {0.622f, 0.65f}, "bag/use1.png").setScale(0.3f);
    }
    // Two characters to a line beside the picture, so that a name of four reads in two lines.
    PLabel& name = addLabel(cell, tool.name, kFontSize, {94, 39});
    name.setMaxLineWidth(kNameWidth);
    name.setAlignment(HAlign::Center, VAlign::Center);
}

}  // namespace

BagItemPop::BagItemPop() : toolList_(kToolList) {}

Ref<BagItemPop> BagItemPop::create() { return createView<BagItemPop>("game/bag/BagItemPop.csb"); }

void BagItemPop::initUI() {
    toolList_.bind(widget<ui::ScrollView>("ScrollView_dy"));
    showToolList(false);
}

void BagItemPop::bindEvents() {
    ItemDetailsView::bindEvents();
    onTap("Image_use", [this] { act(); });
    toolList_.onTouch = [this](int index, const Touch& touch) {
        if (touch.phase == TouchPhase::Began) {
            // Remembered as the item rather than the index, so a list rebuilt before the lift
            // cannot swap in another tool.
            pressedTool_ = tools_[index];
        } else if (touch.phase == TouchPhase::Ended) {
            attachTo(pressedTool_);
        }
    };
}

void BagItemPop::show(const Item& item) {
    showAmount(widget<ui::Text>("Text_num"), item.amount);
    showEffect(item);
    if (isDestroyable(item)) {
        setText("btnName", "销毁");
    }
    setShown("Image_use", hasAction(item));
    listTools(item);
}

void BagItemPop::showEffect(const Item& item) {
    ui::Text& line = widget<ui::Text>("valueT");
    const std::string effect = item.getEffectText();
    line.setVisible(!effect.empty());
    if (effect.empty()) {
        return line.setTextColor(kBlack);
    }
    if (const std::optional<Color> color = effectColor(item.type)) {
        line.setTextColor(*color);
    }
    line.setString(effect);
}

// Runs for whatever item is shown, bait or not; the list stays hidden until act() opens it.
// Hunting bait gets the traps, anything else the rods and crab cages.
void BagItemPop::listTools(const Item& bait) {
    const std::vector<Item*> tools = bait.type == ItemType::HuntingBait
                                         ? Backpack::instance->getItemListByTypeId(ItemType::HuntingTrap)
                                         : fishingTools();
    toolList_.resize(static_cast<int>(tools.size()));
    tools_.clear();
    // tools_ and the cells are filled in the same order, so the touched index finds its tool.
    for (int index = 0; index < toolList_.count(); ++index) {
        drawTool(*toolList_.area(index), *tools[index]);
        tools_.emplace_back(tools[index]);
    }
    setShown("noTools", tools.empty());
}

void BagItemPop::showToolList(bool shown) {
    setShown("Image_pop", shown);
    setShown("ScrollView_dy", shown);
}

void BagItemPop::act() {
    // Comes before the checks, so a press that they then refuse has passed here too.
    runOnce(useGuideCallBack);
    Item* item = itemOrClose();
    if (!item) {
        return;
    }
    // Bait leaves before the level check, so the town's level does not hold it back.
    if (isBait(*item)) {
        return showToolList(true);
    }
    if (MainGame::instance->townLevel < item->level) {
        return showToast("城镇等级未到物品使用等级。");
    }
    // equip() closes the panel itself, and only when the accessory was put on.
    if (item->type == ItemType::Accessory) {
        return equip(*item);
    }
    if (!isDestroyable(*item)) {
        Backpack::instance->use(item);
    } else if (auto* question = UIViewMgr::getInstance()->showView<BagDestoryItemView>(UINAME::BagDestoryItem)) {
        question->getData(item->itemId, item->uniqueId);
        question->initData();
    }
    close();
}

void BagItemPop::equip(Item& accessory) {
    CharacterCard* card = CharacterSystem::instance->getCurrentCard();
    if (!card) {
        return;
    }
    // A card holds one accessory; when the place is taken the panel stays open and nothing is
    // replaced.
    if (card->accessory) {
        return showToast("当前卡牌已有宝具。");
    }
    card->equipAccessory(&accessory);
    close();
}

// Attaches the item shown to the tool. The tool comes as a copy, apart from pressedTool_, and may
// have left the backpack since the press, in which case nothing happens.
void BagItemPop::attachTo(KeptItem tool) {
    if (!tool.get()) {
        return;
    }
    if (tool.get()->locked) {
        return showToast("已在使用中。");
    }
    // Placed after both checks, so a missing or busy tool does not trigger the callback.
    runOnce(attachGuideCallBack);
    if (Item* bait = itemOrClose()) {
        bait->attachTo(tool.get());
        postEvent(GameCustomEvent::UPDATE_BACK_PACK);
        close();
    }
}

ui::Widget* BagItemPop::scrolltoQuickBagByItemType(ItemType type) {
    const std::vector<Item*> tools = fishingTools();
    const auto found = std::ranges::find(tools, type, &Item::type);
    // A type that is not in the backpack falls back to the first cell; with no cells there is
    // nothing to scroll to and the result is null.
    ui::Widget* cell = toolList_.area(found == tools.end() ? 0 : static_cast<int>(found - tools.begin()));
    if (cell) {
        // The percentage counts from the top while y grows upwards: with a height of 390 and a
        // cell at y = 234, the cell lies 156 below the top, which gives 40.
        const float height = toolList_.height();
        widget<ui::ScrollView>("ScrollView_dy").scrollToPercentVertical((height - cell->y()) * 100 / height);
    }
    return cell;
}

}  // namespace kyv
