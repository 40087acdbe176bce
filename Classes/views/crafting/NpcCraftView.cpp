/*
 * Runs a workshop panel: a grid of recipes, and the picked recipe's costs, count and action
 * button. initData picks the workshop, updateData loads its recipes, and initShopData builds the
 * grid and selects the first. From there setCurrentData is the hub: it looks for a job of the
 * recipe, keeps its task id, sets the button text and turns the frame refresh on or off, then has
 * updateNum redraw costs and count. The button acts on the state of that same job.
 * UPDATE_NPC_CRAFT_VIEW sends the panel through setCurrentData again.
 */
#include "views/crafting/NpcCraftView.h"

#include "core/MainGame.h"
#include "engine/animation/Skeleton.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/crafting/CraftManager.h"
#include "views/album/CollectionDetailNode.h"
#include "views/cards/SquadCardAvatarNode.h"
#include "views/common/ComponentMgr.h"
#include "views/common/ItemPictures.h"
#include "views/crafting/CraftParts.h"
#include "views/crafting/MakeaccelateView.h"
#include "views/crafting/NpcCraftNode.h"
#include "views/crafting/SelectCraftView.h"

namespace kyv {
namespace {

// This NPC keeps the craftNameT text of the scene; initData replaces it for the others.
constexpr int kForgeNpc = 5;
// The two tags can share a value because they are looked up under different parents, the scroll
// area and curFrame.
constexpr int kSelectionTag = 1;
constexpr int kIconTag = 1;
constexpr int kColumns = 4;
constexpr int kRowsInScene = 3;
// Down, the step is the cell height plus kRowGap, 198 + 30 = 228. The two must change together, or
// the rows no longer fit the height worked out in initShopData.
constexpr Vec2 kCellStep{191, 228};
// Cells hang by their top middle, so half of the 167 width puts the left edge of the first at 0.
constexpr float kFirstCellX = 83.5f;
constexpr Size kCellArea{167, 198};
constexpr float kRowGap = 30;
constexpr Vec2 kTopMiddle{0.5f, 1};
constexpr float kCostStep = 99;
constexpr Size kCostArea{79, 79};
constexpr int kMoneyId = -1;
constexpr Vec2 kAnimationAt{0, -375};
constexpr Vec2 kTipAt{0, -30};
constexpr float kIconScale = 0.5f;
constexpr float kCardScale = 0.8f;
constexpr float kAmountGap = 10;

constexpr std::array kWorkshops{
    NpcCraftView::Workshop{5, 18, "锻造工具", "ui/npcCraft/frame_npc_tool.png"},
    NpcCraftView::Workshop{7, 21, "经验石", "ui/npcCraft/frame_npc_tool.png"},
    NpcCraftView::Workshop{13, 20, "书籍", "ui/npcCraft/frame_npc_book.png"},
    NpcCraftView::Workshop{14, 19, "衣服制作", "ui/npcCraft/frame_npc_cloth.png"},
};

// Null once the job has left the queue, so callers keep the task id and test the result each time.
const CraftQueue* jobOf(int taskId) { return CraftManager::instance->getCraftQueueByTaskId(taskId); }

/// A transparent area that takes the touches of what lies under it.
ui::Layout& addTouchArea(Node& parent, Vec2 at, Size size, std::function<void()> onEnd) {
    auto& area = addAt<ui::Layout>(parent, at, kTopMiddle);
    area.setSize(size);
    // A null handler makes a bare area, for a caller that needs the area itself before it can
    // write the handler, as addCostCell does.
    if (onEnd) {
        onReleaseOf(area, std::move(onEnd));
    }
    return area;
}

}  // namespace

// The result points into a table that lives as long as the program, so workshop_ can keep it. An
// NPC without an entry gives null.
const NpcCraftView::Workshop* NpcCraftView::workshopOf(int npcId) {
    const auto found = std::ranges::find(kWorkshops, npcId, &Workshop::npcId);
    return found == kWorkshops.end() ? nullptr : &*found;
}

Ref<NpcCraftView> NpcCraftView::create() {
    // The started tip's pictures lie on the crafting panels' sheet.
    return createView<NpcCraftView>("game/npcShop/npcCraftView.csb", {"plist/npcCraft.plist", "plist/niantulu.plist"});
}

void NpcCraftView::initUI() {
    adaptiveMaskLayer("hidebg");
    widget<ui::Text>("curAmountT").setOutline(kBlack, 2);
    widget<ui::Text>("barT").setOutline(kBlack, 2);
    widget("barFrame").setTouchEnabled(true);
    widget("btn").setTouchEnabled(true);
}

void NpcCraftView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::NpcCraft); });
    onTap("addBtn", [this] {
        if (count_ < kMaxCount) {
            setCount(count_ + 1);
        }
    });
    onTap("subAdd", [this] {
        if (count_ >= 2) {
            setCount(count_ - 1);
        }
    });
    // Moves and the final release both set the count, so it follows a drag and also jumps to a
    // plain touch.
    widget("barFrame").setTouchHandler([this](ui::Widget&, const Touch& touch) {
        if (touch.phase == TouchPhase::Moved) {
            moveBarHandler(touch.position);
        } else if (touch.phase == TouchPhase::Ended) {
            touchBarHandler(touch.position);
        }
    });
    onTap("btn", [this] { recipeLayoutCallBack(); });
    addEvent(GameCustomEvent::UPDATE_NPC_CRAFT_VIEW, [this] {
        // Reset before setCurrentData, which passes through updateNum and so reads the count. A
        // null selection is ignored there.
        count_ = 1;
        setCurrentData(selected_);
    });
}

void NpcCraftView::initData(int npcId) {
    npcId_ = npcId;
    workshop_ = workshopOf(npcId);
    if (!workshop_) {
        return log::warning("NPC {} has no workshop", npcId);
    }
    setText("npcNameT", workshop_->title);
    setPicture("npcFrame", workshop_->frame);
    const std::string skeleton = fmt::format("spine/npc_craft/{}", npcId);
    // The animation is optional: without its skeleton animation_ is not set here, and
    // playAnimation tests it before use.
    if (Skeleton::exists(skeleton)) {
        const Ref<Skeleton> animation = Skeleton::load(skeleton);
        animation->setPosition(kAnimationAt);
        widget<Node>("currentNode").addChild(animation);
        animation_ = animation;
    }
    if (npcId != kForgeNpc) {
        setText("craftNameT", "需要材料");
    }
    updateData();
}

// Looks at the first limit alone; a recipe without limits is open. With a first townLevel of 5,
// town level 4 is locked and 5 is open.
bool NpcCraftView::isLocked(const CraftRecipe& recipe, int townLevel) {
    return !recipe.amountLimitList.empty() && recipe.amountLimitList.front().townLevel > townLevel;
}

// Reads workshop_ without a test, so it must run after initData has found one. The title must be
// set too, as the amount is placed by its width.
void NpcCraftView::updateData() {
    townLevel_ = MainGame::instance->townLevel;
    const CraftManager::Recipes recipes = CraftManager::instance->getRecipeListByType(workshop_->recipeType);
    recipes_.assign(recipes.begin(), recipes.end());
    const auto locked =
        std::ranges::count_if(recipes_, [this](const auto* recipe) { return isLocked(*recipe, townLevel_); });
    const ui::Text& name = widget<ui::Text>("npcNameT");
    ui::Text& amount = widget<ui::Text>("amountT");
    // Open recipes over the total: 10 recipes with 3 locked read 7/10.
    amount.setString(fmt::format("{}/{}", std::ssize(recipes_) - locked, recipes_.size()));
    amount.setPosition({name.position().x + name.size().width + kAmountGap, amount.position().y});

    Node& cardNode = widget<Node>("cardNode");
    cardNode.removeAllChildren();
    if (const Ref<SquadCardAvatarNode> avatar = SquadCardAvatarNode::create()) {
        const CharacterCard* card = CharacterSystem::instance->getCurrentCard();
        avatar->setData(SquadAvatarType::Unselected, -1, card ? card->id : -1);
        avatar->setScale(kCardScale);
        cardNode.addChild(avatar);
    }
    initShopData();
}

void NpcCraftView::initShopData() {
    auto& scroll = widget<ui::ScrollView>("scroll");
    // Takes the selection frame and the touch areas away with the cells. Their handlers hold
    // indexes into recipes_, so a changed list needs this rebuild.
    scroll.removeAllChildren();
    // Rounds up: 13 recipes give 16 / 4 = 4 rows and a height of 4 * 198 + 3 * 30 = 882. The last
    // row then hangs at 882 - 3 * 228 = 198 and ends at 0. Up to three rows leave the inner size
    // as it is.
    const int rows = (static_cast<int>(recipes_.size()) + kColumns - 1) / kColumns;
    if (rows > kRowsInScene) {
        const float height = static_cast<float>(rows) * kCellArea.height + static_cast<float>(rows - 1) * kRowGap;
        scroll.setInnerSize({scroll.innerSize().width, height});
    }
    const float top = scroll.innerSize().height;
    for (int index = 0; index < std::ssize(recipes_); ++index) {
        const Vec2 at{static_cast<float>(index % kColumns) * kCellStep.x + kFirstCellX,
                      top - static_cast<float>(index / kColumns) * kCellStep.y};
        if (const Ref<NpcCraftNode> cell = NpcCraftNode::create()) {
            cell->setData(recipes_[index], isLocked(*recipes_[index], townLevel_));
            cell->setPosition(at);
            scroll.addChild(cell);
        }
        // Added even if the cell could not be created, so the recipe can still be picked.
        addTouchArea(scroll, at, kCellArea, [this, index] { selectCell(index); });
    }
    if (recipes_.empty()) {
        return;
    }
    auto& selection = addAt<ui::Image>(scroll, Vec2{kFirstCellX, top}, kTopMiddle, "ui/npcCraft/selectFrame.png");
    selection.setTag(kSelectionTag);
    count_ = 1;
    setCurrentData(recipes_.front());
}

void NpcCraftView::selectCell(int index) {
    auto& scroll = widget<ui::ScrollView>("scroll");
    // Moves the one selection frame by the same formula that placed the cells; the two must stay
    // alike.
    if (Node* selection = scroll.childByTag(kSelectionTag)) {
        const float top = scroll.innerSize().height;
        selection->setPosition({static_cast<float>(index % kColumns) * kCellStep.x + kFirstCellX,
                                top - static_cast<float>(index / kColumns) * kCellStep.y});
    }
    count_ = 1;
    setCurrentData(recipes_[index]);
}

void NpcCraftView::setCurrentData(const CraftRecipe* recipe) {
    if (!recipe) {
        return;
    }
    selected_ = recipe;
    setText("money", std::to_string(MainGame::instance->getMoney()));
    Node& frame = widget<Node>("curFrame");
    const std::string icon = iconOf(recipe->product.itemId);
    // The icon is made once and then just changes its picture, which keeps its scale and place and
    // avoids stacking icons.
    if (auto* shown = dynamic_cast<ui::Image*>(frame.childByTag(kIconTag))) {
        shown->setPicture(icon);
    } else {
        auto& image = addAt<ui::Image>(frame, frame.size().center(), kCenter, icon);
        image.setScale(kIconScale);
        image.setTag(kIconTag);
    }
    // taskId_ has to be settled before updateNum at the end, which picks the button picture by it.
    taskId_ = CraftManager::instance->checkCraftQueueTaskByRecipeId(recipe->id);
    const CraftQueue* job = jobOf(taskId_);
    if (!job) {
        // -1 marks the recipe as having no job, and that is what lets setCount change the count.
        taskId_ = -1;
        unscheduleUpdate();
        setText("btnName", "开始合成");
        playAnimation(false);
    } else if (job->done) {
        // A finished job needs one more refresh: updateNum below writes the forging time and a
        // picture chosen by the materials, and the next update calls showDone to replace both and
        // stop the refresh.
        scheduleUpdate();
        setText("btnName", "领取");
    } else {
        scheduleUpdate();
        setText("btnName", "加速");
        playAnimation(true);
        createBuildSuccessNode();
    }
    updateNum();
}

void NpcCraftView::createBuildSuccessNode() {
    // The tip of the recipe or job shown before goes first, so tips do not pile up on currentNode.
    if (Node* shown = startedTip_) {
        shown->removeFromParent();
    }
    const CraftQueue* job = jobOf(taskId_);
    if (!job || !selected_) {
        return;
    }
    const Ref<StartedTip> tip = StartedTip::create(iconOf(job->product.itemId), selected_->name, job->count);
    tip->show(0, timeLeftOf(*job));
    tip->setPosition(kTipAt);
    widget<Node>("currentNode").addChild(tip);
    startedTip_ = tip.get();
}

void NpcCraftView::setCount(int count) {
    // The count is frozen while taskId_ holds a job, running or finished, since that job's count
    // was fixed when it started.
    if (taskId_ != -1) {
        return;
    }
    count_ = std::clamp(count, 1, kMaxCount);
    updateNum();
}

void NpcCraftView::updateNum() {
    if (!selected_) {
        return;
    }
    const CraftRecipe& recipe = *selected_;
    setText("curAmountT", std::to_string(count_));
    setText("barT", std::to_string(count_));
    // Recipe times are in milliseconds: 30000 and a count of 3 read 90 seconds. For a running job,
    // update overwrites this with the time left.
    setText("curTimeT", fmt::format("锻造时间{}秒", count_ * (recipe.time / 1000)));

    // The costs are rebuilt for the new count. An open tooltip hangs from one of the touch areas,
    // so it goes with them.
    widget<Node>("recipeNode").removeAllChildren();
    // Copper counts too, so that a craft never leaves the purse below nothing.
    craftable_ = CraftManager::instance->checkRecipeCraftable(recipe.id, count_) &&
                 MainGame::instance->getMoney() >= static_cast<std::int64_t>(recipe.money) * count_;
    const CraftQueue* job = jobOf(taskId_);
    // A running job outranks the costs: its button shows the speed-up picture even when another
    // craft could not be paid for.
    const bool running = job && !job->done;
    setPicture("btn", running ? "ui/npcCraft/gBtn.png" : craftable_ ? "ui/npcCraft/btn.png" : "ui/npcCraft/noBtn.png");

    int index = 0;
    for (const auto& [itemId, amount] : recipe.materials) {
        const Ref<CollectionDetailNode> cell = CollectionDetailNode::create();
        if (cell) {
            cell->setData(itemId, amount * count_);
        }
        addCostCell(index++, itemId, cell);
    }
    // Money takes the place after the last material, and a recipe that costs none gets no cell for
    // it.
    if (recipe.money != 0) {
        const Ref<CollectionDetailNode> cell = CollectionDetailNode::create();
        if (cell) {
            cell->setMoney(recipe.money * count_);
        }
        addCostCell(index, kMoneyId, cell);
    }

    // The knob follows the filled part of the bar: at half of kMaxCount the percent is 50, and on
    // a bar 300 wide the knob stands at 150.
    const float percent = static_cast<float>(count_) * 100 / kMaxCount;
    auto& bar = widget<ui::LoadingBar>("bar");
    bar.setPercent(percent);
    ui::Widget& knob = widget("icon");
    knob.setPosition({percent * bar.size().width / 100, knob.position().y});
}

void NpcCraftView::addCostCell(int index, int itemId, Node* cell) {
    Node& costs = widget<Node>("recipeNode");
    const Vec2 at{static_cast<float>(index) * kCostStep, 0};
    if (cell) {
        cell->setPosition(at);
        costs.addChild(cell);
    }
    // The area owns the handler, so the handler may name the area.
    ui::Layout& area = addTouchArea(costs, at, kCostArea, nullptr);
    // The item id is captured by value; for the money cell it is kMoneyId.
    onReleaseOf(area, [this, itemId, &area] { itemDesHandler(itemId, area, area.position()); });
}

void NpcCraftView::itemDesHandler(int itemId, Node& cell, Vec2) {
    // Works as a toggle for the whole row: with a tooltip open, a touch on another cost closes it
    // and opens nothing until the next touch.
    if (Node* open = tooltip_) {
        open->removeFromParent();
        tooltip_.reset();
        return;
    }
    if (const Ref<Node> tooltip = ComponentMgr::getInstance()->createItemSourceNode(itemId)) {
        tooltip->setPosition({cell.size().width * 0.5f, cell.size().height});
        cell.addChild(tooltip);
        tooltip_ = tooltip.get();
    }
}

void NpcCraftView::moveBarHandler(Vec2 screen) { touchBarHandler(screen); }

void NpcCraftView::touchBarHandler(Vec2 screen) {
    const ui::Widget& frame = widget("barFrame");
    const float width = frame.size().width;
    // A frame without a width would make the division below meaningless, so the touch is dropped.
    if (width <= 0) {
        return;
    }
    const float x = frame.toLocal(screen).x;
    // The share of the width becomes a count, cut to a whole number. A touch at a quarter of the
    // width asks for a quarter of kMaxCount; one at or beyond the left edge gives 0 or less, which
    // setCount raises to 1.
    setCount(static_cast<int>(x / width * kMaxCount));
}

void NpcCraftView::recipeLayoutCallBack() {
    if (!selected_) {
        return;
    }
    // The state is read afresh on the press: no job leads to the worker choice, a finished one is
    // collected and a running one opens the speed-up view.
    const CraftQueue* job = jobOf(taskId_);
    if (!job) {
        // craftable_ is the answer from the last updateNum, the same one that chose the button
        // picture.
        if (!craftable_) {
            return;
        }
        if (auto* workers = UIViewMgr::getInstance()->showView<SelectCraftView>(UINAME::SelectCraft)) {
            workers->setData(CraftManager::instance->getRecipe(selected_->id), FromView::Craft, nullptr, count_);
        }
    } else if (job->done) {
        // Nothing is redrawn here; the panel waits for its update event.
        CraftManager::instance->finishQueue(taskId_);
    } else if (auto* speedUp = UIViewMgr::getInstance()->showView<MakeaccelateView>(UINAME::Makeaccelate)) {
        // The job is handed over first, because initdata starts the refresh that depends on it.
        speedUp->getData(job);
        speedUp->initdata();
    }
}

void NpcCraftView::update(float) {
    const CraftQueue* job = jobOf(taskId_);
    if (!job) {
        // Collected elsewhere: the craft model's event brings the panel up to date.
        return unscheduleUpdate();
    }
    if (job->done) {
        return showDone();
    }
    // Minutes and seconds are joined into seconds: 2 minutes and 5 seconds left read 125.
    setText("curTimeT", fmt::format("锻造时间{}秒", job->minutesLeft * 60 + job->secondsLeft));
}

// Stops the refresh as its last step, so these settings are made once per finished job and not in
// every frame.
void NpcCraftView::showDone() {
    setText("curTimeT", "完成");
    setText("btnName", "领取");
    setPicture("btn", "ui/npcCraft/btn.png");
    playAnimation(false);
    unscheduleUpdate();
}

// Without looping, idle is started once more and not repeated; that is the state when no job is
// running.
void NpcCraftView::playAnimation(bool loop) {
    if (Skeleton* animation = animation_) {
        animation->play("idle", loop);
    }
}

}  // namespace kyv
