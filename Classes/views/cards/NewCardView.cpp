/*
 * Shows a list of the owned cards beside the details of one, and leads from it to the views for
 * level, class, house and accessory. initData sorts the cards, builds the cells with their touch
 * areas, and selects the first. A touch or an arrow goes through select, which moves the
 * highlight, stores the card's id and has setCurrentCard redraw the details. The actions work on
 * currentCard(), looked up from the stored id at the time of the tap, and kAbilityRows ties each
 * ability's widgets, values and switch together.
 */
#include "views/cards/NewCardView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/animation/Skeleton.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/AccessoryView.h"
#include "views/cards/CardAvatarNode.h"
#include "views/cards/CardUpClass.h"
#include "views/cards/NewCardUpgradeView.h"
#include "views/cards/NewHouseView.h"
#include "views/common/CardFigure.h"
#include "views/common/CardLevel.h"
#include "views/common/ItemPictures.h"
#include "views/common/RoundPortrait.h"
#include "views/hud/MainView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr float kCellHeight = 141;
// One cell of 141 plus the gap of 10 that initData counts between cells.
constexpr float kCellStep = 151;
constexpr Size kCellArea{142, 141};
constexpr int kDesignedCells = 5;
constexpr int kGuideCardId = 10;
constexpr float kArrowX = 170;
// Half a cell's height: cells are placed by their top edge, so this much lower is a cell's middle.
constexpr float kArrowLift = 70.5f;
constexpr int kPictureTag = 1;
constexpr float kPortraitScale = 0.7f;
constexpr float kPortraitRadius = 58;
constexpr int kFavourCap = 500;
constexpr int kFavourStep = 100;
constexpr Color kFadeColor{233, 226, 211};
constexpr float kFigureFade = 100;
constexpr float kSkillWidth = 490;
constexpr float kSkillTop = 120;
constexpr float kTextSize = 30;
constexpr Color kBonusColor{155, 159, 124};
constexpr float kHouseScale = 0.5f;
constexpr float kHousePictureX = 250;
constexpr float kAccessoryScale = 0.5f;
constexpr const char* kModeCaption = "设置禁用";
constexpr const char* kModeDoneCaption = "确定";

/// The four abilities as the hub shows them, with the index of each one's work switch.
struct AbilityRow {
    const char* stem;
    int Abilities::*value;
    int Abilities::*maximum;
    std::size_t switchIndex;
};
// switchIndex is both the index into workSwitches and the number that flipSwitch casts to
// WorkKind, so it must agree with both. The value pointer is applied to cards and to accessories
// alike.
constexpr std::array<AbilityRow, 4> kAbilityRows = {{
    {"build", &Abilities::build, &Abilities::buildMax, 0},
    {"stamina", &Abilities::stamina, &Abilities::staminaMax, 1},
    {"trade", &Abilities::trade, &Abilities::tradeMax, 2},
    {"craft", &Abilities::craft, &Abilities::craftMax, 3},
}};

std::string widgetOf(const AbilityRow& row, std::string_view part) { return fmt::format("{}{}", row.stem, part); }

}  // namespace

Ref<NewCardView> NewCardView::create() {
    return createView<NewCardView>("game/vudize/newCardView.csb", {"plist/newCardView.plist"});
}

int NewCardView::checkMaxNumber(int maximum) {
    constexpr int kFine = 1000;
    constexpr int kRare = 2000;
    constexpr int kPast = 2500;
    if (maximum >= kFine && maximum < kRare) {
        return 1;
    }
    return maximum >= kRare && maximum < kPast ? 2 : 0;
}

std::string NewCardView::stageName(int stage) {
    return stage >= 1 && stage <= kTopStage ? kStageNames.at(stage - 1) : "";
}

CharacterCard* NewCardView::currentCard() const { return CharacterSystem::instance->getById(currentCardId_); }

// An index outside the list gives null, so select and touchCell can pass the -1 that means no
// selection.
CardAvatarNode* NewCardView::avatarNode(int index) const {
    return index >= 0 && index < std::ssize(avatarNodes_) ? avatarNodes_[index].get() : nullptr;
}

void NewCardView::initUI() {
    adaptiveMaskLayer("layout_bg");
    setShown("promptNode", false);
    for (const AbilityRow& row : kAbilityRows) {
        widget<ui::Text>(widgetOf(row, "Add")).setTextColor(kBonusColor);
        widget<ui::Text>(widgetOf(row, "Add")).setOutline(kBlack, 2);
    }
    widget<ui::Text>("favorT").setOutline(kWhite, 2);
    updeteCardProperty(false);
}

void NewCardView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    onRelease("frame", [this] { setShown("promptNode", false); });
    onRelease("houseTouch", [this] { selectHouse(); });
    onRelease("levelArea", [this] { openUpgrade(); });
    onRelease("accessoryFrame", [this] { openAccessory(); });
    onTap("upClassBtn", [this] { openUpClass(); });
    onTap("modeBtn", [this] { toggleDisableMode(); });
    onTap("arrowLeft", [this] { moveBy(-1); });
    onTap("arrowRight", [this] { moveBy(1); });
    for (const AbilityRow& row : kAbilityRows) {
        onRelease(widgetOf(row, "Switch"), [this, kind = row.switchIndex] { flipSwitch(kind); });
    }
    addEvent(GameCustomEvent::UPDATE_CARD_ACCESSORY_VIEW, [this] {
        if (const CharacterCard* card = currentCard()) {
            updateCardAccessory(*card);
        }
    });
}

// Removing the children takes the cells, the touch areas and the arrow. selectedIndex_ goes to -1
// so that the next select does not unmark a cell of the new list. Cached figures stay, as they
// hang in figureClip.
void NewCardView::clearList() {
    widget<ui::ScrollView>("avatarScroll").inner().removeAllChildren();
    avatarNodes_.clear();
    guideCell = nullptr;
    cardIds_.clear();
    selectedIndex_ = -1;
}

void NewCardView::initData() {
    clearList();
    CharacterSystem::Cards cards = CharacterSystem::instance->getCards();
    std::ranges::stable_sort(cards, std::greater{}, &CharacterCard::level);
    std::ranges::transform(cards, std::back_inserter(cardIds_), &CharacterCard::id);

    auto& scroll = widget<ui::ScrollView>("avatarScroll");
    const int count = std::ssize(cardIds_);
    if (count > kDesignedCells) {
        // Seven cards need 7 * 141 + 6 * 10 = 1047; the last cell's top is then 1047 - 6 * 151 =
        // 141, so it ends exactly at the bottom.
        scroll.setInnerSize({scroll.innerSize().width, count * kCellHeight + static_cast<float>(count - 1) * 10});
    }
    for (int i = 0; i < count; ++i) {
        addCell(i, scroll.innerSize());
    }
    if (count > 0) {
        // The arrow must be there before select, which moves it by its name.
        Sprite& arrow = addAt<Sprite>(scroll.inner(), {kArrowX, scroll.innerSize().height - kArrowLift}, kLeftMiddle,
                                      "ui/newCardView/selectIcon.png");
        arrow.setName("icon");
        arrow.setTag(1);
        select(0);
    }
}

void NewCardView::addCell(int index, Size content) {
    // The id was just taken from the same system by initData, so the lookup is dereferenced
    // without a null check.
    const CharacterCard& card = *CharacterSystem::instance->getById(cardIds_[index]);
    const float top = content.height - kCellStep * static_cast<float>(index);
    Ref<CardAvatarNode> cell = CardAvatarNode::create();
    if (!cell) {
        return;
    }
    auto& inner = widget<ui::ScrollView>("avatarScroll").inner();
    cell->setPosition({content.width / 2, top});
    cell->setData(card, CollectionSystem::instance->checkNewCollection(UnReadType::CardDetail, card.id));
    cell->resetBg(false);
    inner.addChild(cell);
    avatarNodes_.push_back(cell);

    auto& area = addAt<ui::Layout>(inner, {content.width / 2 - 5, top}, {0.5f, 1});
    area.setSize(kCellArea);
    if (card.id == kGuideCardId && !guideCell) {
        area.setName("guideBtn");
        guideCell = &area;
    }
    onRelease(area, [this, index] { touchCell(index); });
}

void NewCardView::select(int index) {
    if (CardAvatarNode* old = avatarNode(selectedIndex_)) {
        old->resetBg(false);
    }
    CardAvatarNode* cell = avatarNode(index);
    const CharacterCard* card = cell ? CharacterSystem::instance->getById(cardIds_[index]) : nullptr;
    if (!card) {
        return;
    }
    cell->resetBg(true);
    selectedIndex_ = index;
    // The id is stored before the details are drawn, since updeteCardProperty, called from
    // setCurrentCard, reads the switches through currentCard().
    currentCardId_ = card->id;
    updateIconPos(cell->y());
    setCurrentCard(*card);
}

void NewCardView::touchCell(int index) {
    if (CardAvatarNode* old = avatarNode(selectedIndex_); old && old->isNew) {
        old->setNew(true);
        CollectionSystem::instance->setVudIzeCardUnread(old->shownCardId, 1);
    }
    select(index);
    const ui::Layout* touched = guideCell.get();
    // If card 10 is not in the list, find gives the end position, which no cell's index equals.
    // The callback is emptied before it runs, so it fires once and may set a new one itself. It
    // runs after select, with the touched card already current.
    if (guideCardCallback && touched && index == std::ranges::find(cardIds_, kGuideCardId) - cardIds_.begin()) {
        std::exchange(guideCardCallback, nullptr)();
    }
}

void NewCardView::moveBy(int step) {
    const int count = std::ssize(cardIds_);
    if (count > 0) {
        // The remainder of a negative number is negative or zero in C++, so count is added before
        // the second remainder: in a list of 5, stepping back from 0 gives (-1 + 5) % 5 = 4, and
        // stepping on from 4 gives 0.
        select(((selectedIndex_ + step) % count + count) % count);
    }
}

void NewCardView::updateIconPos(float y) {
    if (Node* arrow = widget<ui::ScrollView>("avatarScroll").inner().childByName("icon")) {
        arrow->setY(y - kArrowLift);
    }
}

void NewCardView::setCurrentCard(const CharacterCard& card) {
    setPicture("cardR", fmt::format("ui/newCardView/cardR{}.png", card.rarity));
    showFavour(card);
    setText("nameT", card.name);
    setShown("leaveMark", card.taskKind == CardTaskKind::Sleeping || card.leavesSquad);
    showVerticalName(card);
    updateCardExp(card);
    updateCardUpClass(card);
    auto& portrait = widget<ui::Image>("portrait");
    portrait.setPicture(fmt::format("ui/newCardView/rarity{}.png", card.rarity));
    // The square portrait is cut to the ring of its frame, as in the list, or its corners would cover the ring.
    showRoundPortrait(portrait, card.avatarFrame, kPortraitRadius, kPortraitScale);
    setText("skillNameT", card.skillName);
    showGrades(card);
    showFigure(card);
    updateCardHouse(card);
    updateCardAccessory(card);
    // A newly shown card starts outside the disabling mode: switches hidden, caption reset and
    // flag cleared together, so that the next tap on modeBtn turns the mode on.
    updeteCardProperty(false);
    widget<ui::Button>("modeBtn").setTitle(kModeCaption);
    disableMode_ = false;
}

void NewCardView::showFavour(const CharacterCard& card) {
    const bool capped = card.favour >= kFavourCap;
    setText("favorT", std::to_string(capped ? kFavourCap : card.favour));
    // Favour below 0 counts as 0 for the picture. 250 gives 250 / 100 + 1 = 3, 499 gives 5, and
    // 500 or more gives 6, with the number shown as 500.
    const int picture = capped ? 6 : std::max(card.favour, 0) / kFavourStep + 1;
    setPicture("favorImg", fmt::format("ui/newCardView/Favor_{}.png", picture));
}

void NewCardView::showVerticalName(const CharacterCard& card) {
    Node& frame = widget<Node>("nameFrame");
    // The label is made at the first card and found by its tag afterwards, so later names replace
    // the text instead of piling up.
    if (auto* name = dynamic_cast<PLabel*>(frame.childByTag(kPictureTag))) {
        return name->setString(card.name);
    }
    PLabel& name = addLabel(frame, card.name, kTextSize, frame.size().center());
    name.enableVertical(true);
    name.setTag(kPictureTag);
}

void NewCardView::showGrades(const CharacterCard& card) {
    for (const AbilityRow& row : kAbilityRows) {
        const int grade = checkMaxNumber(card.*row.maximum);
        setPicture(widgetOf(row, "Limit"), fmt::format("ui/newCardView/limit{}.png", grade));
    }
}

void NewCardView::showFigure(const CharacterCard& card) {
    if (Node* shown = currentFigure_.get()) {
        shown->setVisible(false);
    }
    auto& clip = widget<ui::Layout>("figureClip");
    // Skeletons are hidden rather than removed and kept by card id, so coming back to a card only
    // makes its skeleton visible again.
    if (const auto cached = figureCache_.find(card.id); cached != figureCache_.end()) {
        cached->second->setVisible(true);
        currentFigure_ = cached->second;
    } else {
        const CardFigurePlace place{.skeletonAt = {clip.size().width / 2, 35}, .pictureAt = {-50, 105}};
        Node& figure = addCardFigure(clip, card.id, place);
        if (dynamic_cast<Skeleton*>(&figure)) {
            figureCache_[card.id] = &figure;
        }
        currentFigure_ = &figure;
    }
    if (!clip.childByTag(kPictureTag)) {
        auto& fade =
            clip.add<GradientLayer>(kFadeColor, Color{kFadeColor.r, kFadeColor.g, kFadeColor.b, 0}, Vec2{0, 1});
        fade.setSize({clip.size().width, kFigureFade});
        fade.setTag(kPictureTag);
        // The fade is made once, while figures for other cards join the clip later; the higher
        // order keeps it drawn above them.
        fade.setLocalOrder(1);
    }
}

void NewCardView::updateCardExp(const CharacterCard& card) {
    showCardLevel(card, &widget<ui::Text>("levelT"), widget<ui::Text>("expT"), widget<ui::LoadingBar>("expBar"));
}

void NewCardView::showSkillText(const std::string& text) {
    auto& scroll = widget<ui::ScrollView>("skillScroll");
    auto* label = dynamic_cast<PLabel*>(scroll.inner().childByTag(kPictureTag));
    if (!label) {
        label = &addLabel(scroll.inner(), text, kTextSize, {0, kSkillTop}, {0, 1});
        label->setDimensions(kSkillWidth, 0);
        label->setTag(kPictureTag);
    }
    label->setString(text);
    // The height is known only after the text is set and wrapped at 490. A text 200 high in a
    // content of 120 grows the content to 200, and the label hangs from y = 200.
    const float height = label->size().height;
    if (height > scroll.innerSize().height) {
        scroll.setInnerSize({scroll.innerSize().width, height});
    }
    // The label hangs from the top of the content, which may have grown for it.
    label->setY(std::max(kSkillTop, scroll.innerSize().height));
}

void NewCardView::updateCardUpClass(const CharacterCard& card) {
    const CharacterTemplate* original = CharacterSystem::instance->getTemplate(card.id);
    showSkillText(original ? formatCharacterSkillDescription(*original, card.skillLevel) : "");
    const int stage = card.skillLevel;
    const std::vector<int> needs = original ? original->classUpFragments : std::vector<int>{};
    // Stages count from 1 and the table from 0, so stage 2 reads needs[1]: with 7 fragments and a
    // need of 20 the text is 7/20. At the top stage, or without an entry, the card's own count
    // stands on both sides, as 7/7.
    const bool known = stage >= 1 && stage < kTopStage && stage <= std::ssize(needs);
    const int need = known ? needs[stage - 1] : card.fragments;
    setText("fragmentT", fmt::format("{}/{}", card.fragments, need));
    if (stage >= 1 && stage <= kTopStage) {
        setPicture("stageImg", fmt::format("ui/newCardView/stage{}.png", stage));
    }
    setText("stageT", stageName(stage));
}

void NewCardView::updateCardHouse(const CharacterCard& card) {
    const Building* house = card.getHouseBuilding();
    // The item is null both for a card without a house and for a house whose id has no template;
    // either way the name becomes a dash and an existing picture is hidden.
    const Item* item = house ? ItemProvider::instance->getTemplate(house->buildingId) : nullptr;
    setText("houseT", item ? item->name : "-");
    Node& node = widget<Node>("houseNode");
    if (auto* picture = dynamic_cast<ui::Image*>(node.childByTag(kPictureTag))) {
        picture->setVisible(item != nullptr);
        if (item) {
            picture->setPicture(iconOf(item->itemId));
        }
    } else if (item) {
        const Vec2 at{kHousePictureX, widget<Node>("houseT").y()};
        ui::Image& created = addAt<ui::Image>(node, at, kLeftMiddle, iconOf(item->itemId));
        created.setScale(kHouseScale);
        created.setTag(kPictureTag);
    }
}

void NewCardView::updateCardAccessory(const CharacterCard& card) {
    // The bonuses are hidden first and only positive ones shown again below, so none stays from
    // the card shown before.
    for (const AbilityRow& row : kAbilityRows) {
        setShown(widgetOf(row, "Add"), false);
    }
    // The card's record supplies the icon, and the lookup by portalId the bonuses. If the lookup
    // finds nothing, the icon still appears and the abilities are shown whole.
    const Accessory* worn = card.accessory ? AccessoriesManager::instance->getById(card.accessory->portalId) : nullptr;
    Node& frame = widget<Node>("accessoryFrame");
    setShown("addImg", card.accessory == nullptr);
    if (!card.accessory) {
        frame.removeAllChildren();
    } else {
        showIcon(frame, iconOf(card.accessory->itemId), kAccessoryScale);
    }
    for (const AbilityRow& row : kAbilityRows) {
        const int bonus = worn ? worn->*row.value : 0;
        if (bonus > 0) {
            setText(widgetOf(row, "Add"), fmt::format("+{}", bonus));
            setShown(widgetOf(row, "Add"), true);
        }
        // The card's value is treated as including the bonus, so the two are shown apart: 130 with
        // a bonus of 30 reads 100 and +30. A negative bonus is not split off, and the value stays
        // whole.
        setText(widgetOf(row, "T"), std::to_string(card.*row.value - std::max(bonus, 0)));
    }
}

void NewCardView::updeteCardProperty(bool shown) {
    const CharacterCard* card = currentCard();
    for (const AbilityRow& row : kAbilityRows) {
        auto& button = widget<ui::Image>(widgetOf(row, "Switch"));
        button.setVisible(shown);
        // A switch reading 1 bars the work and gets the openBtn picture; without a card all four
        // get closeBtn, as when initUI calls this before a card is chosen.
        const bool barred = card && card->workSwitches.at(row.switchIndex) == 1;
        button.setPicture(barred ? "ui/newCardView/openBtn.png" : "ui/newCardView/closeBtn.png");
    }
}

void NewCardView::toggleDisableMode() {
    disableMode_ = !disableMode_;
    widget<ui::Button>("modeBtn").setTitle(disableMode_ ? kModeDoneCaption : kModeCaption);
    updeteCardProperty(disableMode_);
}

void NewCardView::flipSwitch(std::size_t kind) {
    CharacterCard* card = currentCard();
    if (!card) {
        return;
    }
    const bool barred = card->workSwitches.at(kind) != 1;
    switch (static_cast<WorkKind>(kind)) {
        case WorkKind::Build: card->setBuildable(barred); break;
        case WorkKind::Stamina: card->setStaminadable(barred); break;
        case WorkKind::Trade: card->setTradeadable(barred); break;
        case WorkKind::Craft: card->setCraftadable(barred); break;
    }
    updeteCardProperty(true);
}

void NewCardView::selectHouse() {
    CharacterCard* card = currentCard();
    if (!card) {
        return;
    }
    // Cards on mainChrList keep their house: the player gets a message and no view opens.
    if (std::ranges::find(mainChrList, card->id) != mainChrList.end()) {
        return MsgMgr::getInstance()->showMsg("无法更换自己的小屋。");
    }
    UIViewMgr& views = *UIViewMgr::getInstance();
    if (auto* houses = views.showView<NewHouseView>(UINAME::NewHouse)) {
        houses->initData(card);
    }
    views.hideView(UINAME::NewCard, false);
    // Runs after the house view has been asked for and the hub hidden; the callback is emptied
    // first, so it fires once.
    if (guideHouseCallback) {
        std::exchange(guideHouseCallback, nullptr)();
    }
}

void NewCardView::openUpgrade() {
    if (CharacterCard* card = currentCard()) {
        if (auto* upgrade = UIViewMgr::getInstance()->showView<NewCardUpgradeView>(UINAME::NewCardUpgrade)) {
            upgrade->initData(*card);
        }
    }
}

void NewCardView::openUpClass() {
    const CharacterCard* card = currentCard();
    if (!card || card->skillLevel >= kTopStage) {
        return;
    }
    if (auto* upClass = UIViewMgr::getInstance()->showView<CardUpClass>(UINAME::CardUpClass)) {
        upClass->setData(*card);
    }
}

void NewCardView::openAccessory() {
    // Accessories listed with cards count as well as those in the backpack; the prompt appears
    // only when both lists are empty or the card has gone.
    const bool none = CharacterSystem::instance->getAccessoryListWithCards().empty() &&
                      Backpack::instance->getItemListByTypeId(ItemType::Accessory).empty();
    CharacterCard* card = currentCard();
    if (none || !card) {
        return setShown("promptNode", true);
    }
    if (auto* accessories = UIViewMgr::getInstance()->showView<AccessoryView>(UINAME::Accessory)) {
        accessories->getData(card, false);
    }
    Backpack::instance->addItemAccessoriesList();
}

void NewCardView::close() {
    // The main view may not exist, so its red points are updated only when it is found; the hub is
    // hidden in either case.
    if (auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
        hud->setTownRedPointInfo(TownSubBtn::Cards, false, true);
        hud->redPoint_vudize(false);
    }
    UIViewMgr::getInstance()->hideView(UINAME::NewCard, true);
}

}  // namespace kyv
