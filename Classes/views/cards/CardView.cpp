/*
 * Shows the player's cards as a column of portraits with the details of the one picked. initUI
 * builds the list and picks the first card; after that a tap leads through updateCardInfoCallBack
 * to updateCardInfo, which stores the card's id and redraws the details. Other methods read the
 * card back through selectedCard, so they follow the last pick. Buttons open the house,
 * experience, class and accessory views for it, and two events bring changes of experience and
 * house name back here. Skeletons are kept per card while the screen lives.
 */
#include "views/cards/CardView.h"

#include "engine/core/Utf8.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/CardUpClass.h"
#include "views/cards/CardUpgradeView.h"
#include "views/cards/HouseWindow.h"
#include "views/cards/SlectAccessoryView.h"
#include "views/common/CardFigure.h"
#include "views/common/CardLevel.h"
#include "views/common/ItemPictures.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr float kCellScale = 0.6f;
constexpr float kPressedCellScale = 0.8f;
constexpr float kCellHeight = 104;
constexpr float kCellGap = 10;
constexpr float kCellPitch = 111;
constexpr float kCellLift = 10;
constexpr Vec2 kSelectAnchor{0.42f, 0.49f};
constexpr Size kPortraitArea{800, 700};
constexpr Vec2 kPortraitAreaAt{730, 110};
constexpr Vec2 kSkeletonAt{430, 0};
constexpr Vec2 kPictureAt{230, 105};
constexpr int kPictureTag = -20;
constexpr int kSkillLabelTag = 1;
constexpr float kSkillFontSize = 29;
constexpr float kSkillWidth = 320;
constexpr float kSkillAreaWidth = 330;
constexpr float kSkillFrameLift = 39;
constexpr float kSkillNameLift = 22;
constexpr Vec2 kSkillNameX{63, 0};
constexpr Vec2 kSkillLabelAt{0, 5};
constexpr float kAccessoryScale = 0.5f;
constexpr Vec2 kAccessoryAt{55, 55};

UIViewMgr& views() { return *UIViewMgr::getInstance(); }

bool isMainCharacter(int cardId) { return std::ranges::find(mainChrList, cardId) != mainChrList.end(); }

std::string houseName(const CharacterCard& card) {
    // A card without a house, or a house without an item template, reads as "-".
    const Building* house = card.getHouseBuilding();
    const Item* item = house ? ItemProvider::instance->getTemplate(house->buildingId) : nullptr;
    return item ? item->name : "-";
}

/// The fragments that lead out of a class, or none past the table.
std::optional<int> fragmentsToLeave(const CharacterCard& card) {
    const CharacterTemplate* shape = CharacterSystem::instance->getTemplate(card.id);
    const int stage = card.skillLevel;
    // Stages count from 1: with needs of 10, 20 and 30, stage 2 gives 20. A stage of 0 or past the
    // list gives none instead of reading outside it.
    if (!shape || stage < 1 || stage > std::ssize(shape->classUpFragments)) {
        return std::nullopt;
    }
    return shape->classUpFragments[stage - 1];
}

}  // namespace

Ref<CardView> CardView::create() {
    return createView<CardView>("game/vudize/vudizeView.csb", {"plist/vudizeUI.plist"});
}

CardView::~CardView() {
    log::info("~CardView");
    // updateCardPaint noted these sheets when it built each skeleton. They are kept through
    // changes of card, as a skeleton may be shown again.
    for (const auto& [id, sheets] : textures_) {
        for (const std::string& sheet : sheets) {
            frames::dropSheet(sheet);
        }
    }
}

void CardView::initUI() {
    adaptiveMaskLayer("panel_box");
    widget("frame").setSwallowsTouches(true);
    auto& list = widget<ui::ScrollView>("scroll");
    auto& mark = list.add<ui::Image>("ui/vudizeUI/select_card.png");
    mark.setAnchor(kSelectAnchor);
    selectFrame_ = &mark;
    auto& area = widget("Image_2").add<ui::Layout>();
    area.setSize(kPortraitArea);
    area.setAnchor({0.5f, 0});
    area.setPosition(kPortraitAreaAt);
    area.setClipping(true);
    area.setZ(0);
    portraitArea_ = &area;
    initSwitch();
    initSkillLevelImg();
    // The order matters from here: the ids give the list its height, the height places the cells,
    // and the first card can be shown only when its cell, the mark and the portrait area exist.
    init_cardList();
    set_scroll();
    init_card_btn();
    updateCardInfo(0);
}

void CardView::bindEvents() {
    onRelease("panel_box", [] { views().hideView(UINAME::Card); });
    onRelease("panel_house", [this] { houseBtnCallBack(); });
    onRelease("panel_cardUp", [this] { cardAddExpCallBack(); });
    onTap("upjie_btn", [this] { cardUpClassCallBack(); });
    onRelease("frame_baoju", [this] { clickShowSelectAccessoryView(); });
    addEvent(GameCustomEvent::UPDATE_CARD_EXP, [this] { updateCardExp(selectedCard()); });
    houseListener_ = EventMgr::getInstance()->bindEvent(GameCustomEvent::UPDATE_HOUSE_BTN,
                                                        [this](const Event&) { updateHouseName(); });
}

void CardView::initSwitch() {
    // Counts up until a number is missing, so the scene has to number these images from 1 without
    // a gap. The new name is one lower: img_switch_1 becomes 0.
    for (int n = 1;; ++n) {
        auto* image = findWidget<ui::Widget>(fmt::format("img_switch_{}", n));
        if (!image) {
            break;
        }
        image->setName(std::to_string(n - 1));
        image->setVisible(false);
        onRelease(*image, [this] { switchCallBack(); });
        switches_.push_back(image);
    }
}

void CardView::initSkillLevelImg() {
    for (int n = 1;; ++n) {
        Node* leaf = findWidget<Node>(fmt::format("yezi_{}", n));
        if (!leaf) {
            break;
        }
        leaves_.push_back(leaf);
    }
}

void CardView::init_cardList() {
    cardList_.clear();
    for (const CharacterCard* card : CharacterSystem::instance->getCards()) {
        cardList_.push_back(card->id);
    }
    const CharacterCard* current = CharacterSystem::instance->getCurrentCard();
    if (!current || cardList_.empty()) {
        return;
    }
    // The current card trades places with the first: 1, 4, 7, 9 with 7 as current becomes 7, 4, 1,
    // 9. The search starts at the second entry, since a card already in front needs no move; the
    // check for an empty list above keeps begin() + 1 valid.
    if (const auto found = std::find(cardList_.begin() + 1, cardList_.end(), current->id); found != cardList_.end()) {
        std::iter_swap(cardList_.begin(), found);
    }
}

void CardView::set_scroll() {
    auto& list = widget<ui::ScrollView>("scroll");
    // Ten cards need 1140; a list that is already taller keeps its height.
    const float needed = (kCellHeight + kCellGap) * static_cast<float>(cardList_.size());
    list.setInnerSize({list.innerSize().width, std::max(list.innerSize().height, needed)});
}

void CardView::init_card_btn() {
    auto& list = widget<ui::ScrollView>("scroll");
    // Only the old cells go, because the selection mark lives in the same list and has to stay.
    for (const CardHourseVo& row : cellList_) {
        row.cell->removeFromParent();
    }
    cellList_.clear();
    const Size content = list.innerSize();
    for (std::size_t i = 0; i < cardList_.size(); ++i) {
        const CharacterCard* card = CharacterSystem::instance->getById(cardList_[i]);
        auto& cell = list.add<ui::Image>(card ? card->avatarFrame : std::string());
        cell.setScale(kCellScale);
        cell.setAnchor({0.5f, 0.5f});
        // Placed down from the top, 111 apart: in content 1000 high, cells 160 high have their
        // middles at 930, 819 and 708.
        cell.setPosition({content.width * 0.5f,
                          content.height - cell.size().height * 0.5f + kCellLift - kCellPitch * static_cast<float>(i)});
        // The name carries the row, which updateCardInfoCallBack turns back into a number.
        cell.setName(std::to_string(i));
        cell.setTouchEnabled(true);
        cell.setTouchHandler([this](ui::Widget& target, const Touch& touch) { updateCardInfoCallBack(target, touch); });
        cellList_.push_back({cardList_[i], &cell});
    }
}

void CardView::updateCardInfoCallBack(ui::Widget& cell, const Touch& touch) {
    // The cell grows while pressed and goes back at the first move or the release; the release
    // alone picks the card.
    if (touch.phase == TouchPhase::Began) {
        cell.setScale(kPressedCellScale);
    } else if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Ended) {
        cell.setScale(kCellScale);
    }
    if (touch.phase == TouchPhase::Ended) {
        updateCardInfo(std::stoi(cell.name()));
    }
}

CharacterCard* CardView::selectedCard() const {
    // An id of 0 stands for no pick. The card is looked up anew on each call, so no pointer to it
    // is kept.
    return selectedId_ != 0 ? CharacterSystem::instance->getById(selectedId_) : nullptr;
}

void CardView::updateCardInfo(int index) {
    // An index outside the cells leaves the screen as it was, so updateCardInfo(0) changes nothing
    // when there are no cards.
    if (index < 0 || index >= std::ssize(cellList_)) {
        return;
    }
    CharacterCard* card = CharacterSystem::instance->getById(cellList_[index].cardId);
    if (!card) {
        return;
    }
    // Set first, because updateCardExp and updateSkill below read the card through it.
    selectedId_ = card->id;
    setText("text_name", card->name);
    setText("text_houseName", houseName(*card));
    setText("text_level", fmt::format("{}级", card->level));
    setText("text_build", std::to_string(card->build));
    setText("text_craft", std::to_string(card->craft));
    setText("text_stamina", std::to_string(card->stamina));
    setText("text_trade", std::to_string(card->trade));
    if (ui::Image* mark = selectFrame_.get()) {
        mark->setPosition(cellList_[index].cell->position());
    }
    updateCardExp(card);
    updateSkill();
    updateCardPaint(*card);
    updateCardUpClass(*card);
    updateCardAccessor(*card);
}

void CardView::updateCardInfoByCard(const CharacterCard* card) {
    // Turns the card into its row and then goes the same way as a tap; a null card or one without
    // a cell changes nothing.
    const auto found = std::ranges::find(cellList_, card ? card->id : 0, &CardHourseVo::cardId);
    if (card && found != cellList_.end()) {
        updateCardInfo(static_cast<int>(found - cellList_.begin()));
    }
}

void CardView::updateCardExp(const CharacterCard* /*card*/) {
    // The bar follows the selected card, whichever card the caller passes.
    const CharacterCard* shown = selectedCard();
    if (!shown) {
        return;
    }
    showCardLevel(*shown, nullptr, widget<ui::Text>("text_exp"), widget<ui::LoadingBar>("loading_bar"));
}

void CardView::updateSkill() {
    const CharacterCard* card = selectedCard();
    const CharacterTemplate* shape = card ? CharacterSystem::instance->getTemplate(card->id) : nullptr;
    if (!card) {
        return;
    }
    auto& area = widget<ui::ScrollView>("scroll_skill");
    auto* label = dynamic_cast<PLabel*>(area.childByTag(kSkillLabelTag));
    if (!label) {
        const Ref<PLabel> made = PLabel::create("", kSkillFontSize);
        made->setTag(kSkillLabelTag);
        area.addChild(made);
        label = made;
    }
    setText("text_skillName", card->skillName);
    label->setString(shape ? formatCharacterSkillDescription(*shape, card->skillLevel) : "");
    label->setDimensions(kSkillWidth, 0);
    label->setTextColor(kBlack);
    label->setAnchor({0, 0});
    label->setPosition(kSkillLabelAt);
    // Read after text and width are set, since both decide it. The name and frame are then lifted
    // over the text: a height of 100 puts the name at 122 and the frame at 139, and makes the
    // content 139 high.
    const float height = label->size().height;
    widget<Node>("ui_vudizeUI_frame_skill_27").setPosition({0, height + kSkillFrameLift});
    widget<Node>("text_skillName").setPosition({kSkillNameX.x, height + kSkillNameLift});
    area.setInnerSize({kSkillAreaWidth, height + kSkillFrameLift});
}

void CardView::updateCardPaint(const CharacterCard& card) {
    // Hidden rather than removed, as a skeleton is shown again from skeletons_ when its card
    // returns.
    if (Node* shown = currentPortrait_.get()) {
        shown->setVisible(false);
    }
    if (const auto cached = skeletons_.find(card.id); cached != skeletons_.end()) {
        cached->second->setVisible(true);
        currentPortrait_ = cached->second.get();
        return;
    }
    // A card that has a skeleton is drawn with it, inside the clipped portrait area; the others
    // fall through to the plain picture below.
    if (const Ref<Skeleton> skeleton = makeCardSkeleton(card.id, 1, true)) {
        skeleton->setPosition(kSkeletonAt);
        portraitArea_->addChild(skeleton);
        const auto sheets = skeleton->sheets();
        textures_[card.id] = {sheets.begin(), sheets.end()};
        skeletons_[card.id] = skeleton;
        currentPortrait_ = skeleton.get();
        return;
    }
    // Pictures are made anew each time; the last one stays, hidden.
    auto& picture = widget("Image_2").add<Sprite>(cardPicture(card.id));
    picture.setTag(kPictureTag);
    picture.setPosition(kPictureAt);
    picture.setZ(0);
    currentPortrait_ = &picture;
}

void CardView::updateCardUpClass(const CharacterCard& card) {
    // At the top class, or past the table, there is no need to show, so the count stands against
    // itself: 7 fragments read as 7/7.
    const std::optional<int> need = card.skillLevel < kTopStage ? fragmentsToLeave(card) : std::nullopt;
    setText("text_suipianNum", fmt::format("{}/{}", card.fragments, need.value_or(card.fragments)));
    for (std::size_t i = 0; i < leaves_.size(); ++i) {
        // Class 2 shows leaves 0 and 1. cmp_less compares the unsigned index with the signed level
        // by value, so a negative level would show none.
        leaves_[i]->setVisible(std::cmp_less(i, card.skillLevel));
    }
}

void CardView::updateCardAccessor(const CharacterCard& card) {
    auto& slot = widget<ui::Widget>("frame_baoju");
    slot.removeAllChildren();
    const Item* accessory = card.accessory.get();
    // An empty slot takes the tap itself and opens the picker; a filled one leaves it to the icon,
    // which calls clickShowAccessoryView.
    slot.setTouchEnabled(!accessory);
    if (!accessory) {
        return;
    }
    auto& icon = slot.add<ui::Image>(iconOf(accessory->itemId));
    icon.setScale(kAccessoryScale);
    icon.setPosition(kAccessoryAt);
    icon.setTag(accessory->itemId);
    onRelease(icon, [this] { clickShowAccessoryView(); });
}

void CardView::updateHouseName() {
    if (const CharacterCard* card = selectedCard()) {
        setText("text_houseName", houseName(*card));
    }
}

void CardView::houseBtnCallBack() {
    CharacterCard* card = selectedCard();
    if (!card) {
        return;
    }
    if (isMainCharacter(card->id)) {
        MsgMgr::getInstance()->showMsg("无法更换自宅！");
        return;
    }
    // This screen is hidden only once the house window is there, so a window that does not open
    // leaves the player here.
    if (auto* living = views().showView<HouseWindow>(UINAME::HouseWindow)) {
        living->setCurrCard(card);
        views().hideView(UINAME::Card, false);
    }
}

void CardView::cardAddExpCallBack() {
    CharacterCard* card = selectedCard();
    if (auto* upgrade = views().showView<CardUpgradeView>(UINAME::CardUpgrade); upgrade && card) {
        upgrade->initData(card);
    }
}

void CardView::cardUpClassCallBack() {
    const CharacterCard* card = selectedCard();
    if (!card || card->skillLevel >= kTopStage) {
        return;
    }
    // Made here rather than through the view manager, so it is this screen's child and closes itself.
    if (const Ref<CardUpClass> classUp = CardUpClass::create()) {
        classUp->setData(*card);
        addChild(classUp);
    }
}

void CardView::clickShowSelectAccessoryView() {
    const CharacterCard* card = selectedCard();
    if (auto* picker = views().showView<SlectAccessoryView>(UINAME::SlectAccessory); picker && card) {
        picker->getData(card->id);
    }
}

ui::Image* CardView::scrolltoQuickBagByItemType() {
    if (cellList_.empty()) {
        return nullptr;
    }
    // Wanted is the first card that still needs a house; main characters are passed over, as
    // houseBtnCallBack refuses them. If there is none, the first cell is taken.
    const auto wanted = [](const CardHourseVo& row) {
        const CharacterCard* card = CharacterSystem::instance->getById(row.cardId);
        return card && !card->hasHouse() && !isMainCharacter(card->id);
    };
    const auto found = std::ranges::find_if(cellList_, wanted);
    ui::Image* cell = (found != cellList_.end() ? *found : cellList_.front()).cell;
    auto& list = widget<ui::ScrollView>("scroll");
    const float height = list.innerSize().height;
    // The share of the content above the cell's position: y 300 in content 1000 high gives 70.
    list.scrollToPercentVertical((height - cell->y()) * 100 / height);
    return cell;
}

std::string CardView::setStringPunctuation(const std::string& text) {
    static const std::u32string kPunctuation = U"，。！？、；：,.!?;:…“”‘’（）()《》";
    constexpr std::array kBreaks{12, 21, 32, 42};
    std::u32string wide = utf8::decode(text);
    // If the 12th character is punctuation, a line break goes in before the 11th, so the mark and
    // the character ahead of it move to the next line together. Later places count the breaks
    // already put in, and a text too short for a place skips it. The text is decoded first so that
    // a Chinese character counts as one.
    for (const int at : kBreaks) {
        if (at <= std::ssize(wide) && kPunctuation.find(wide[at - 1]) != std::u32string::npos) {
            wide.insert(wide.begin() + (at - 2), U'\n');
        }
    }
    return utf8::encode(wide);
}

}  // namespace kyv
