/*
 * Shows a building beside the one it would become, with the copper, materials and time the change
 * takes, and starts that craft once a worker is chosen. `getCraftRecipe` has to run before
 * `initdata`, because the drawing steps read the recipe and product that it stores. `setGroupItem`
 * compares the costs with the backpack tally and leaves the verdict in a flag, which `bulidUp`
 * tests on a tap. That tap opens the worker choice and takes nothing yet; `finishBulid` starts the
 * craft after asking the craft manager anew, since holdings may have changed meanwhile.
 */
#include "views/crafting/BulidUpgradeView.h"

#include "core/MainGame.h"
#include "engine/ui/Controls.h"
#include "foundation/Tables.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ComponentMgr.h"
#include "views/common/ItemPictures.h"
#include "views/crafting/CraftParts.h"
#include "views/crafting/SelectCraftView.h"
#include "views/guides/GuideSystemController.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Bed.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr std::string_view kTitleFont = "fonts/SiYuanSongTi.otf";
constexpr float kNameSize = 30;
constexpr float kBuildingIconScale = 1.2f;
constexpr Vec2 kNowAt{350, 318};
constexpr Vec2 kThenAt{855, 318};
/// The icon hangs from just below the name, so that a tall building neither covers the name nor reaches the cost row.
constexpr float kIconDrop = 22;
constexpr float kCostX = 103;
constexpr float kCostStep = 110;
constexpr float kCostY = 138;
constexpr Vec2 kTimeAt{43.7f, 15.2f};
constexpr Color kTimeOutline{254, 247, 235, 255};
constexpr int kStartGuide = 0;
constexpr float kTipZ = -5;

void addBuilding(Node& frame, const Item& item, Vec2 at) {
    auto& name = addAt<ui::Text>(frame, at, kCenter, item.name, kGameFont, kNameSize);
    name.setTextColor(kBlack);
    // The anchor is the middle of the top edge, so scaling leaves that edge in place: for `kNowAt`
    // it stays at y 318 - 22 = 296, and a taller picture reaches further down.
    auto& icon = addAt<ui::Image>(frame, at - Vec2{0, kIconDrop}, Vec2{0.5f, 1}, iconOf(item.itemId));
    icon.setScale(kBuildingIconScale);
}

ui::Text& addCaption(Node& parent, std::string_view text, std::string_view font, float size, Vec2 at) {
    auto& caption = addAt<ui::Text>(parent, at, kCenter, text, font, size);
    caption.setTextColor(kBlack);
    return caption;
}

}  // namespace

BulidUpgradeView::~BulidUpgradeView() = default;

Ref<BulidUpgradeView> BulidUpgradeView::create() {
    return createView<BulidUpgradeView>(
        "game/buildingToCraft/buildingUpgrade.csb",
        {"plist/buildingUpgrade.plist", "plist/selectCardUI.plist", "plist/buildUI.plist", "plist/niantulu.plist"});
}

void BulidUpgradeView::initUI() {
    adaptiveMaskLayer("hide_bg");
    frame_ = &widget("frame");
    const Size size = frame_->size();
    addCaption(*frame_, "建筑信息", kTitleFont, 45, {size.width / 2, size.height - 48});
    auto& heading = addCaption(*frame_, "升级材料", kTitleFont, 35, {kCostX - 43, 222});
    heading.setAnchor(kLeftMiddle);
    ui::Widget& upgrade = widget("upgrade");
    // `updataBuildBtn` finds this text again by the name "caption".
    addCaption(upgrade, "升级", kGameFont, 28, upgrade.size().center()).setName("caption");
}

void BulidUpgradeView::bindEvents() {
    onRelease("hide_bg", [this] { close(); });
    addClickTouchEventListener(&widget("upgrade"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            bulidUp();
        }
    });
}

void BulidUpgradeView::getCraftRecipe(const CraftRecipe* recipe, Building* target) {
    recipe_ = recipe;
    // Without a recipe the product is an empty item, and both `initBuilding` and `setGroupItem`
    // return before drawing.
    product_ = recipe ? recipe->product : Item{};
    building = target;
}

void BulidUpgradeView::initdata() {
    initBuilding();
    // The tally must come before `setGroupItem`, which would otherwise find no materials and mark
    // them all as short.
    initbackpack();
    setGroupItem();
}

void BulidUpgradeView::initBuilding() {
    if (!recipe_) {
        return;
    }
    // The first required id stands for the building being replaced. If the list is empty or the id
    // has no template, the left side stays blank and the result is still drawn.
    const Item* now =
        recipe_->require_id.empty() ? nullptr : ItemProvider::instance->getTemplate(recipe_->require_id[0]);
    if (!now) {
        log::warning("upgrade recipe {} names no known building to upgrade", recipe_->id);
    } else {
        addBuilding(*frame_, *now, kNowAt);
    }
    addBuilding(*frame_, product_, kThenAt);
}

void BulidUpgradeView::initbackpack() { backpackTotals_ = backpackTally(); }

// Adds its cells and the time text without removing earlier ones, so it expects to run once per
// opened view.
void BulidUpgradeView::setGroupItem() {
    if (!recipe_) {
        return;
    }
    const CostLayers layers{frame_, frame_, frame_};
    // Cells run to the right in one row: slot 2 stands at x 103 + 2 * 110 = 323.
    const auto slotAt = [](int slot) { return Vec2{kCostX + kCostStep * static_cast<float>(slot), kCostY}; };
    int slot = 0;
    const int copper = MainGame::instance->money;
    // A price of 0 still gets a copper cell. With a negative price there is none, and the
    // materials start at slot 0.
    if (recipe_->money >= 0) {
        const CostLook look{.background = "ui/buildUI/needBg.png", .iconScale = 0.5f, .fontSize = 28, .labelDrop = 40};
        showCost(*addCostCell(layers, slotAt(slot++), "ui/buildUI/money.png", look).label, recipe_->money,
                 copper < recipe_->money);
    }
    bool ok = recipe_->money <= copper;
    for (const auto& [itemId, amount] : recipe_->materials) {
        const CostCell cell = addCostCell(layers, slotAt(slot++), iconOf(itemId));
        const auto held = backpackTotals_.find(itemId);
        // An item missing from the tally counts as short; holding exactly the amount is enough.
        const bool shortOf = held == backpackTotals_.end() || held->second < amount;
        showCost(*cell.label, amount, shortOf);
        cell.label->setTag(itemId);
        ok = ok && !shortOf;
        ui::Image& background = *cell.background;
        // The handler keeps a reference to the background, which therefore has to live as long as
        // the icon that is tapped.
        onReleaseOf(*cell.icon, [this, &background, itemId] { tapMaterial(background, itemId); });
    }
    updataBuildBtn(ok);

    auto& time = addAt<ui::Text>(widget("Image_1"), kTimeAt, kLeftMiddle,
                                 fmt::format("{}分钟", recipe_->time / 1000 / 60), kGameFont, 28.0f);
    time.setTextColor(kBlack);
    time.setOutline(kTimeOutline, 2);
    time.setName("time");
}

void BulidUpgradeView::updataBuildBtn(bool resourcesOk) {
    resourcesOk_ = resourcesOk;
    auto& upgrade = widget<ui::Button>("upgrade");
    // The picture is all that changes here; a tap still reaches `bulidUp`, which then says why the
    // upgrade is refused.
    upgrade.setPicture(resourcesOk ? "common/btn_common_b1.png" : "common/btn_common_m3.png");
    if (Node* caption = upgrade.childByName("caption")) {
        // The centre depends on the button's size, which may follow the new picture, so the
        // caption is placed again after the change.
        caption->setPosition(upgrade.size().center());
    }
}

void BulidUpgradeView::tapMaterial(ui::Image& background, int itemId) {
    // One tip is open at a time. A tap while it is open just closes it, even on another material,
    // whose own tip takes a second tap.
    if (Node* open = openTip_) {
        open->removeFromParent();
        openTip_ = nullptr;
        return;
    }
    if (const Ref<Node> tip = ComponentMgr::getInstance()->createItemSourceNode(itemId)) {
        tip->setPosition({background.size().width / 2, background.size().height});
        // Nearer than the icons and labels of the cells that follow.
        tip->setZ(kTipZ);
        tip->setName("sourceTip");
        background.addChild(tip);
        openTip_ = tip.get();
    }
}

// Follows the building's portal to the map inside it and looks through the buildings there. If the
// portal or the map is missing, no bed can be found and the answer is false.
bool BulidUpgradeView::bedInUse() const {
    const Building* home = building;
    if (!home || !(contains(mansionList, home->buildingId) || contains(homeBuildingList, home->buildingId))) {
        return false;
    }
    const Portal* door = home->inPortalId >= 1 ? MainGame::instance->getPortal(home->inPortalId) : nullptr;
    const GameMap* inside = door ? MainGame::instance->getMapById(door->mapId) : nullptr;
    if (!inside) {
        return false;
    }
    return std::ranges::any_of(inside->getBuildingList(), [](const Building* each) {
        // The cast gives null for anything that is not a bed, which ends the test before the bed's
        // own members are read.
        const auto* bed = dynamic_cast<const Bed*>(each);
        return bed && contains(bedList, bed->buildingId) && bed->checkSleepCard();
    });
}

void BulidUpgradeView::bulidUp() {
    // The guide hears of the tap before the checks, so it is told even when the upgrade is then
    // refused.
    runGuideButtonCallBack();
    if (bedInUse()) {
        return showToast("宅屋的床正在被使用，请先唤醒。");
    }
    if (!resourcesOk_) {
        return showToast("资源不足！");
    }
    if (auto* choice = UIViewMgr::getInstance()->showView<SelectCraftView>(UINAME::SelectCraft)) {
        choice->setData(CharacterSystem::instance->getById(chosenCardId_), FromView::BuildingUpgrade, nullptr, 1);
    }
}

void BulidUpgradeView::getCurrentCard(CharacterCard* card) { chosenCardId_ = card ? card->id : 0; }

void BulidUpgradeView::finishBulid() {
    // The target is held weakly and may be gone by the time a worker is chosen; it then reads as
    // null and the craft is not tried.
    Building* target = building;
    CharacterCard* card = CharacterSystem::instance->getById(chosenCardId_);
    // The order matters: `craft` is the last operand, so it runs after the recipe, the target and
    // the manager's check have all passed.
    const bool started = recipe_ && target && CraftManager::instance->checkRecipeCraftable(recipe_->id, 1) &&
                         CraftManager::instance->craft(recipe_->id, 1, card, target);
    if (started) {
        const Item* now = ItemProvider::instance->getTemplate(target->buildingId);
        showToast(now && now->type == ItemType::RepairBuilding ? "开始修复！" : "开始升级！");
        guideBuildStartHandle();
    } else {
        showToast("无法升级！");
    }
    // The panel closes whether or not the craft started.
    close();
}

void BulidUpgradeView::guideBuildStartHandle() {
    if (GuideSystemController* guides = GuideSystemController::getInstance(true)) {
        guides->guideChecker(kStartGuide, false);
    }
}

bool BulidUpgradeView::findstring(std::string_view text) { return checkStringLenth(text, 11); }

}  // namespace kyv
