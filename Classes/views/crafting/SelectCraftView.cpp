/*
 * Lists the workers who can take a job as tiles and sends the chosen one to a craft, a building
 * upgrade or a pier visit. `setData` fixes origin and target, `initData` collects the ids of the
 * cards available for that work, and `createCardView` turns them into tiles. `selectTile` keeps
 * the pick in `selected_`, which `confirm` reads to call the matching action, with a null card for
 * the tool worker. The origin decides the work kind, the value shown and the action, so it has to
 * be set before `initData` runs. Each action first asks `freeCurrentCard` whether the player's own
 * card can be spared.
 */
#include "views/crafting/SelectCraftView.h"

#include "core/MainGame.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/RunOnce.h"
#include "foundation/events/EventMgr.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/visits/VisitSystem.h"
#include "views/cards/TipErrorView.h"
#include "views/common/CellGrid.h"
#include "views/common/RoundPortrait.h"
#include "views/crafting/BulidUpgradeView.h"
#include "views/social/PierVisitView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr Size kWorkerTile{350, 160};
// The step is larger than the tile, which leaves gaps of 15 between columns and 10 between rows.
constexpr GridShape kTiles{
    .columns = 3, .step = {365, 170}, .margin = {67, 13}, .cellSize = kWorkerTile, .anchor = {0, 1}};
constexpr float kRowHeight = 200;
constexpr Vec2 kPortraitAt{82, 80};
constexpr float kPortraitRadius = 67;
constexpr float kCardPortraitScale = 0.8f;
constexpr float kTitleSize = 30;
constexpr float kDetailSize = 26;
/// A value of 50 saves 1 percent of the time, and fills 1 percent of the bar.
constexpr int kValuePerPercent = 50;
constexpr int kMaxVisits = 2;

/// Town beauty from which each further cardless job may run at once.
constexpr std::array kBeautySteps{50, 200, 500, 2000, 5000};

ui::Text& addTileText(Node& tile, std::string_view text, float fontSize, Vec2 at) {
    auto& label = addAt<ui::Text>(tile, at, kLeftMiddle, text, kGameFont, fontSize);
    label.setTextColor(kBlack);
    label.setOutline(kWhite, 2);
    return label;
}

std::string_view selectionPicture(bool selected) {
    return selected ? "ui/select_card/select.png" : "ui/select_card/noSelect.png";
}

/// The squad whose members may take over from the avatar: the guest squad during a visit.
const Squad* workingSquad() {
    const CharacterSystem& cards = *CharacterSystem::instance;
    if (cards.isVisiting()) {
        // On a visit the first squad is the one that counts. With no squads at all the result is
        // null, and then nobody can take over from the current card.
        const std::vector<Squad*> squads = cards.getAllSquads();
        return squads.empty() ? nullptr : squads.front();
    }
    return cards.getActiveSquad();
}

// False for a null card, so sending the tool worker never counts as a change to the squad.
bool inWorkingSquad(const CharacterCard* card) {
    const Squad* squad = workingSquad();
    return card && squad && std::ranges::find(squad->cards, card) != squad->cards.end();
}

// A craft without a building falls to the last case together with the building upgrade: both ask
// for builders, and only a craft inside a building asks for crafters.
WorkKind workKindOf(int origin) {
    return origin == static_cast<int>(FromView::PierVisit)         ? WorkKind::Trade
           : origin == static_cast<int>(FromView::CraftInBuilding) ? WorkKind::Craft
                                                                   : WorkKind::Build;
}

BulidUpgradeView* upgradePanel() { return UIViewMgr::getInstance()->getView<BulidUpgradeView>(UINAME::BulidUpgrade); }

}  // namespace

SelectCraftView::SelectCraftView(void* target, FromView origin, Building* building, int count)
    : building_(building), origin_(static_cast<int>(origin)), target_(target), count_(count) {}

SelectCraftView::~SelectCraftView() { log::info("~SelectCraftView()"); }

Ref<SelectCraftView> SelectCraftView::create() {
    return createView<SelectCraftView>("game/buildView/selectCraftView.csb", {"plist/selectCardUI.plist"});
}

Ref<SelectCraftView> SelectCraftView::create(void* target, FromView origin, Building* building, int count) {
    Ref<SelectCraftView> view = createView<SelectCraftView>(
        "game/buildView/selectCraftView.csb", {"plist/selectCardUI.plist"}, target, origin, building, count);
    if (view) {
        view->initData();
    }
    return view;
}

void SelectCraftView::initUI() {
    adaptiveMaskLayer("panel_box");
    widget("img_frame").setTouchEnabled(true);
    scroll_ = &widget<ui::ScrollView>("scroll");
}

void SelectCraftView::bindEvents() {
    onRelease("panel_box", [this] { close(); });
    addClickTouchEventListener(&widget("yes"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            confirm();
        }
    });
    addClickTouchEventListener(&widget("no"), [this](ui::Widget&, TouchPhase phase) {
        if (phase == TouchPhase::Ended) {
            // Cancelling runs the confirm hook as well, so a tutorial step waiting on it goes on
            // whichever of the two buttons is pressed.
            runOnce(confirmCallBack);
            close();
        }
    });
}

void SelectCraftView::setData(void* target, FromView origin, Building* building, int count) {
    target_ = target;
    // `hasBuilding` looks at the origin and not at `building_`, so the building case has to be
    // folded into the origin here, before `initData` picks the work kind by it.
    origin_ = static_cast<int>(origin == FromView::Craft && building ? FromView::CraftInBuilding : origin);
    building_ = building;
    count_ = count;
    initData();
}

void SelectCraftView::initData() {
    const CharacterCard* current = CharacterSystem::instance->getCurrentCard();
    // Remembers who was current when the panel was filled; `freeCurrentCard` compares the chosen
    // card with this id. 0 stands for nobody.
    currentCardId_ = current ? current->id : 0;
    // The range test relies on `Craft` being the lowest and `CraftInBuilding` the highest value of
    // `FromView`. An origin of -1 fails it, and `cards_` stays as it was.
    if (origin_ >= static_cast<int>(FromView::Craft) && origin_ <= static_cast<int>(FromView::CraftInBuilding)) {
        cards_.clear();
        for (const CharacterCard* card : CharacterSystem::instance->getCardsAvailableForWork(workKindOf(origin_))) {
            cards_.push_back(card->id);
        }
    }
    createCardView();
}

// Redraws from the ids already kept, without asking again which cards are available; `initData`
// does both.
void SelectCraftView::initCards() { createCardView(); }

// Counts the steps reached, the exact value included: a beauty of 600 passes 50, 200 and 500 and
// gives 3, while 49 gives 0.
int SelectCraftView::getCanPaQinCount(int beauty) {
    return static_cast<int>(std::ranges::count_if(kBeautySteps, [beauty](int step) { return beauty >= step; }));
}

int SelectCraftView::runningToolWorkers() {
    return static_cast<int>(
        std::ranges::count_if(CraftManager::instance->getQueueList(), [](const auto& job) { return !job->card(); }));
}

Node* SelectCraftView::scrolltoQuickBagByItemType() {
    // Tiles are added in grid order, so the front child is the tool worker's tile, or the first
    // card's on a visit.
    const auto& tiles = widget<ui::ScrollView>("scrollList").inner().children();
    return tiles.empty() ? nullptr : tiles.front().get();
}

// The grid

void SelectCraftView::createCardView() {
    const bool crafting = hasBuilding();
    std::vector<const CharacterCard*> cards;
    for (const int id : cards_) {
        // An id that no longer resolves to a card is dropped here, so the grid may hold fewer
        // tiles than `cards_` has entries.
        if (const CharacterCard* card = CharacterSystem::instance->getById(id)) {
            cards.push_back(card);
        }
    }
    std::ranges::sort(cards, std::greater{},
                      [crafting](const CharacterCard* card) { return crafting ? card->craft : card->build; });

    ui::ScrollView& list = widget<ui::ScrollView>("scrollList");
    list.inner().removeAllChildren();
    const auto listed = static_cast<float>(cards.size());
    // The added 1 is the tool worker's tile. Four cards make 5 tiles: floor(5 / 3) + 1 = 2 rows, a
    // height of 400. Five cards make 6 tiles and get 3 rows, one more than they fill. A row counts
    // for 200 here although tiles step by 170, so some room stays below the last one.
    const float height = (std::floor((listed + 1) / 3) + 1) * kRowHeight;
    list.setInnerSize({list.innerSize().width, height});
    list.scrollToTop();
    // The list is never lower than it shows, and the rows hang from its top.
    const float top = list.innerSize().height;

    const bool visit = isFrom(FromView::PierVisit);
    int index = 0;
    // Forgets the old choice, since its tile is gone. `addToolWorkerTile` or the first card of a
    // visit sets a new one; a visit without cards leaves -1.
    selected_ = -1;
    if (!visit) {
        addToolWorkerTile(kTiles.position(index++, top));
    }
    for (const CharacterCard* card : cards) {
        const bool first = visit && index == 0;
        addCardTile(kTiles.position(index++, top), *card, first);
        if (first) {
            selected_ = card->id;
        }
    }
}

void SelectCraftView::addToolWorkerTile(Vec2 at) {
    ui::Widget& tile =
        addAt<ui::Image>(widget<ui::ScrollView>("scrollList"), at, Vec2{0, 1}, "ui/select_card/common_bg.png");
    tile.setTag(kToolWorkerTag);
    addAt<ui::Image>(tile, kWorkerTile.center(), kCenter, selectionPicture(true)).setName("select");
    auto& frame = addAt<ui::Image>(tile, kPortraitAt, kCenter, "ui/select_card/cardRarity0.png");
    showRoundPortrait(frame, "ui/select_card/gongJuRen.png", kPortraitRadius, 1);
    addTileText(tile, "派遣工具人", kTitleSize, {170, 125});
    addAt<ui::Image>(tile, Vec2{186, 80}, kCenter, "ui/select_card/bea_icon.png");
    addTileText(tile, std::to_string(MainGame::instance->beauty), kDetailSize, {210, 80});
    // With a beauty of 600 and one cardless job running this shows 3 - 1 = 2. The clamp keeps the
    // number from going negative when more jobs run than the beauty allows.
    const int left = std::max(getCanPaQinCount(MainGame::instance->beauty) - runningToolWorkers(), 0);
    addTileText(tile, fmt::format("{}次", left), kDetailSize, {170, 36}).setName("left");
    onRelease(tile, [this] { selectTile(kToolWorkerTag); });

    // This tile is drawn as selected above, so the choice has to match it, and confirming is
    // blocked at once when no run is left.
    selected_ = kToolWorkerTag;
    if (left == 0) {
        enableYes(false);
    }
}

void SelectCraftView::addCardTile(Vec2 at, const CharacterCard& card, bool selected) {
    ui::Widget& tile =
        addAt<ui::Image>(widget<ui::ScrollView>("scrollList"), at, Vec2{0, 1}, "ui/select_card/common_bg.png");
    tile.setTag(card.id);
    addAt<ui::Image>(tile, kWorkerTile.center(), kCenter, selectionPicture(selected)).setName("select");
    auto& frame =
        addAt<ui::Image>(tile, kPortraitAt, kCenter, fmt::format("ui/select_card/cardRarity{}.png", card.rarity));
    // A card whose avatar frame is not loaded gets a stock portrait instead.
    const std::string portrait = frames::find(card.avatarFrame) ? card.avatarFrame : "card_avatar_1";
    showRoundPortrait(frame, portrait, kPortraitRadius, kCardPortraitScale);
    addTileText(tile, card.name, kTitleSize, {164, 128});

    const int value = hasBuilding() ? card.craft : card.build;
    addTileText(tile, (hasBuilding() ? "生产" : "营造") + std::to_string(value), kTitleSize, {164, 90});
    addAt<ui::Image>(tile, Vec2{175, 52}, kCenter, "ui/select_card/cao.png");
    // Whole-number division drops the rest: a value of 149 reads as 2 percent, and one below 50 as
    // 0.
    const int saved = (isFrom(FromView::PierVisit) ? card.trade : value) / kValuePerPercent;
    addTileText(tile, fmt::format("时间减少{}%", saved), kDetailSize, {188, 52});
    addAt<ui::Image>(tile, Vec2{164, 20}, kLeftMiddle, "ui/select_card/barBg.png");
    const auto percent = static_cast<float>(value / kValuePerPercent);
    addAt<ui::LoadingBar>(tile, Vec2{164, 20}, kLeftMiddle, "ui/select_card/trueBar.png", percent).setName("bar");
    // The handler captures the id and not the card, because the card object may be replaced while
    // the tile is still on screen.
    const int cardId = card.id;
    onRelease(tile, [this, cardId] { selectTile(cardId); });
}

// Choosing

void SelectCraftView::selectTile(int tag) {
    ui::ScrollView& list = widget<ui::ScrollView>("scrollList");
    // Visits the old tile and then the new one, and marks whichever carries `tag`. Going from 999
    // to card 12 clears 999 and marks 12; pressing the chosen tile again leaves it marked.
    for (const int each : {selected_, tag}) {
        if (Node* tile = list.inner().childByTag(each)) {
            tile->childByName<ui::Image>("select")->setPicture(selectionPicture(each == tag));
        }
    }
    selected_ = tag;
    if (tag != kToolWorkerTag) {
        runOnce(selectCallBack);
        return enableYes(true);
    }
    if (runningToolWorkers() >= getCanPaQinCount(MainGame::instance->beauty)) {
        enableYes(false);
    }
    runOnce(selectCallBack);
}

void SelectCraftView::enableYes(bool enabled) {
    auto& yes = widget<ui::Button>("yes");
    // The name carries the button's state, and `confirm` reads it back. Both rely on
    // `widget("yes")` still returning this button after it has been renamed.
    yes.setName(enabled ? "yes" : "no");
    yes.setPicture(enabled ? "ui/select_card/yes.png" : "ui/select_card/no_yes.png");
}

void SelectCraftView::confirm() {
    if (widget("yes").name() == "no") {
        return;
    }
    // Runs before the job starts and before any refusal below, so the hook can't take it as proof
    // that work has begun.
    runOnce(confirmCallBack);
    if (selected_ != kToolWorkerTag) {
        // With no card listed for a visit there is nobody to send, and the panel waits for the player to cancel.
        if (CharacterCard* card = CharacterSystem::instance->getById(selected_)) {
            cardToWork(card);
        }
        return;
    }
    // Counted again because the number of running jobs may have changed since the tile was chosen.
    // A refusal leaves the panel open.
    if (runningToolWorkers() >= getCanPaQinCount(MainGame::instance->beauty)) {
        return showToast("派遣工具人超过最大次数！");
    }
    // The tool worker has no branch for a pier visit, just as a visit's grid has no tile for him.
    if (isFrom(FromView::Craft) || hasBuilding()) {
        buildForCard(nullptr);
    } else if (isFrom(FromView::BuildingUpgrade)) {
        cardToBulidingupgrade(nullptr);
    }
}

void SelectCraftView::cardToWork(CharacterCard* card) {
    switch (origin_) {
        case static_cast<int>(FromView::Craft):
        case static_cast<int>(FromView::CraftInBuilding): return buildForCard(card);
        case static_cast<int>(FromView::PierVisit): return cardToVisit(card);
        case static_cast<int>(FromView::BuildingUpgrade): return cardToBulidingupgrade(card);
        default: return;
    }
}

void SelectCraftView::cardLayoutCallBack(ui::Widget& sender, TouchPhase phase) {
    if (phase == TouchPhase::Ended) {
        cardToWork(CharacterSystem::instance->getById(sender.tag()));
    }
}

// The three actions

bool SelectCraftView::freeCurrentCard(const CharacterCard* card) {
    if (!card || card->id != currentCardId_) {
        return true;
    }
    // The first slot that the chosen card does not fill and where no job runs decides; an empty one can take over
    // from nobody.
    if (const Squad* squad = workingSquad()) {
        // Example: card A is current in a squad of A, B and C, and B has a job. A is skipped as
        // the chosen card, B as busy, and C becomes current, which frees A to work.
        const auto free = [card](const CharacterCard* member) {
            return member != card && (!member || member->job.expired());
        };
        const auto slot = std::ranges::find_if(squad->cards, free);
        if (slot != squad->cards.end() && *slot) {
            CharacterSystem::instance->setCurrent((*slot)->id, true);
            return true;
        }
    }
    addChild(TipErrorView::create("当前人物不能工作！"));
    return false;
}

void SelectCraftView::tellSquad(const CharacterCard* card) const {
    if (inWorkingSquad(card)) {
        postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW, 1);
    }
}

CraftRecipe* SelectCraftView::recipe() const {
    // `target_` is untyped and holds a recipe for these two origins alone, so the cast must stay
    // behind this test. For the others the result is null, and `buildForCard` then does nothing.
    const bool craft = isFrom(FromView::Craft) || hasBuilding();
    return craft ? static_cast<CraftRecipe*>(target_) : nullptr;
}

void SelectCraftView::buildForCard(CharacterCard* card) {
    CraftRecipe* const made = recipe();
    if (!made || !freeCurrentCard(card)) {
        return;
    }
    Building* building = building_;
    if (!building) {
        // This changes the recipe object itself, not a copy, so it has to happen before `craft` is
        // called, and other holders of the pointer see it too.
        made->require_id.clear();
    }
    const bool started = CraftManager::instance->craft(made->id, count_, card, building);
    tellSquad(card);
    // A craft that the model refused has not begun: the panels must not show it as started.
    if (started && building) {
        postEvent(GameCustomEvent::UPDATE_MAKING_TIME);
    } else if (started) {
        postEvent(GameCustomEvent::UPDATE_BUILD_INFO, made->id);
        postEvent(GameCustomEvent::UPDATE_WORKING_TABLE_VIEW);
    }
    close();
}

void SelectCraftView::cardToVisit(CharacterCard* card) {
    if (!freeCurrentCard(card)) {
        return;
    }
    tellSquad(card);
    // Two running visits already refuse a third. The return skips `close`, so the panel stays
    // open.
    if (std::ssize(VisitSystem::instance->getTaskList()) >= kMaxVisits) {
        return showToast("同时探访不能超过两处。");
    }
    if (auto* pier = UIViewMgr::getInstance()->getView<PierVisitView>(UINAME::PierVisit)) {
        // The pier panel needs the card before either call below. A target mode of -1 starts a
        // visit to a random place; any other goes on to choosing a friend.
        pier->getCurrentcard(card);
        if (pier->targetMode() == -1) {
            pier->setStartRandVisit();
        } else {
            pier->selectFriend();
        }
    }
    close();
}

void SelectCraftView::cardToBulidingupgrade(CharacterCard* card) {
    if (!freeCurrentCard(card)) {
        return;
    }
    tellSquad(card);
    // The upgrade is finished by the panel that asked for it, which is given the worker first,
    // null meaning the tool worker. If that panel is gone, nothing is started and this one just
    // closes.
    if (BulidUpgradeView* upgrade = upgradePanel()) {
        upgrade->getCurrentCard(card);
        upgrade->finishBulid();
    }
    close();
}

}  // namespace kyv
