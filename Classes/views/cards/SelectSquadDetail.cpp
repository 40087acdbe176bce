// The squad card picker's detail panel and what "sure" writes.

#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "views/cards/NewSquadView.h"
#include "views/cards/SelectSquadView.h"
#include "views/cards/SlectAccessoryView.h"
#include "views/cards/SquadCardAvatarNode.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

// One tag serves the portrait, the skill text and the accessory picture, since each has a
// different parent. Finding the node by tag lets a later card reuse it instead of stacking a
// second one on top.
constexpr int kShownTag = 1;
constexpr Vec2 kPortraitAt{220, -205};
constexpr float kSkillFontSize = 26;
constexpr float kSkillWidth = 350;
constexpr Vec2 kSkillAt{0, 160};
constexpr float kAccessoryScale = 0.5f;

constexpr const char* kGreen = "ui/newSquad/greenBtn.png";
constexpr const char* kGrey = "ui/newSquad/greyBtn.png";

void toast(const std::string& text) { MsgMgr::getInstance()->showMsg(text); }

// checkSquad returns a number, and a result of 1 alone counts as being in the squad.
bool holds(const Squad& squad, int cardId) { return NewSquadView::checkSquad(cardId, &squad) == 1; }

// Empty slots are null pointers and are not counted.
int cardsIn(const Squad& squad) {
    return static_cast<int>(std::ranges::count_if(squad.cards, [](const CharacterCard* card) { return card; }));
}

/// The first card of the active squad that is free becomes the avatar; with none, the avatar stays.
void makeFirstIdleCurrent(const Squad& squad) {
    for (const CharacterCard* card : squad.cards) {
        if (card && !card->isBusy()) {
            return CharacterSystem::instance->setCurrent(card->id, true);
        }
    }
}

/// The standing frame of the card's figure set.
std::string standingFrame(int cardId) { return fmt::format("chr{}_d", cardId); }

}  // namespace

// Redraws the whole detail panel for one card. Callers set detailCardId_ first, because setBtnName
// compares it with slotCardId_ to choose the button's text.
void SelectSquadView::setCurrentCardNode(const CharacterCard& card) {
    setBtnName(card);
    setPicture("cardRarity", fmt::format("ui/newSquad/cardR{}.png", card.rarity));
    setText("cardName", card.name);
    setText("skillNameT", fmt::format("{}：", card.skillName));
    setText("levelT", fmt::format("等级 {}", card.level));
    setText("buildT", std::to_string(card.build));
    setText("craftT", std::to_string(card.craft));
    setText("spT", std::to_string(card.sp));
    setText("tradeT", std::to_string(card.trade));
    Node& detail = widget<Node>("detail");
    if (auto* portrait = detail.childByTag<ui::Image>(kShownTag)) {
        portrait->setPicture(standingFrame(card.id));
    } else {
        addAt<ui::Image>(detail, kPortraitAt, kCenter, standingFrame(card.id)).setTag(kShownTag);
    }
    showSkill(card);
    showAccessory(card);
}

void SelectSquadView::showSkill(const CharacterCard& card) {
    const CharacterTemplate* original = CharacterSystem::instance->getTemplate(card.id);
    const std::string text = original ? formatCharacterSkillDescription(*original, card.skillLevel) : "";
    auto& scroll = widget<ui::ScrollView>("skillscroll");
    auto* label = scroll.inner().childByTag<PLabel>(kShownTag);
    if (label) {
        label->setString(text);
    } else {
        const Ref<PLabel> made = PLabel::create(text, kSkillFontSize);
        // The width is fixed and the height left open, so the label's height follows the wrapped
        // text; the scroll size below is worked out from it.
        made->setDimensions(kSkillWidth, 0);
        made->setTextColor(kBlack);
        made->setTag(kShownTag);
        scroll.addChild(made);
        label = made.get();
    }
    // The content grows for a long text and never shrinks; the text hangs from its top, so that it can all be
    // scrolled into view.
    if (const float height = label->size().height; height > scroll.innerSize().height) {
        scroll.setInnerSize({scroll.innerSize().width, height});
    }
    label->setAnchor({0, 1});
    // With an inner height of 200, a text 300 high raises it to 300 and hangs from 300. A text 50
    // high shown next still hangs from 300, at the top of the content.
    label->setPosition({kSkillAt.x, std::max(kSkillAt.y, scroll.innerSize().height)});
}

void SelectSquadView::showAccessory(const CharacterCard& card) {
    Node& frame = widget<Node>("accessoryFrame");
    auto* picture = frame.childByTag<ui::Image>(kShownTag);
    // This widget stands in for a missing accessory, so it shows exactly when the picture does
    // not.
    setShown("accessory", !card.accessory);
    if (!card.accessory) {
        if (picture) {
            // The picture is hidden and kept, ready for the next card that has an accessory.
            picture->setVisible(false);
        }
        return;
    }
    if (!picture) {
        picture = &addAt<ui::Image>(frame, frame.size().center(), kCenter, iconOf(card.accessory->itemId));
        picture->setScale(kAccessoryScale);
        picture->setTag(kShownTag);
    }
    picture->setPicture(iconOf(card.accessory->itemId));
    picture->setVisible(true);
}

// Sets the text and colour of the "sure" button in single-slot mode; in multi-select it leaves
// them alone. The grey looks match the cases that confirmSingleSlot turns down.
void SelectSquadView::setBtnName(const CharacterCard& card) {
    if (multiSelect_) {
        return;
    }
    const Squad* squad = targetSquad();
    std::pair<const char*, const char*> look{"加入", kGreen};
    if (squad && holds(*squad, card.id)) {
        // A card of this squad can be taken off from its own slot only. Seen from another slot, it
        // shows as already in the team.
        look = detailCardId_ == slotCardId_ ? std::pair{"换下", kGreen} : std::pair{"已在队伍", kGrey};
    }
    // Checked last so that it overrides the looks above: a busy card can neither join nor leave.
    if (card.isBusy()) {
        look = {card.taskKind == CardTaskKind::Sleeping ? "休息中" : "工作中", kGrey};
    }
    setText("btnName", look.first);
    setPicture("sure", look.second);
}

void SelectSquadView::selectAccessory() {
    if (detailCardId_ == 0) {
        return;
    }
    if (auto* accessories = UIViewMgr::getInstance()->showView<SlectAccessoryView>(UINAME::SlectAccessory)) {
        accessories->getData(detailCardId_);
    }
}

// Confirms the choice, and closes the view when the squad was written. A refused choice keeps the
// view open for another pick.
void SelectSquadView::sure() {
    // While the tutorial still waits for a card tap, "sure" just asks for that tap.
    if (cardTapCallback) {
        return toast("请先选择卡牌");
    }
    if (sureCallback) {
        // The exchange empties the member before the call, so the callback runs once and may set a
        // new one itself.
        std::exchange(sureCallback, nullptr)();
    }
    Squad* squad = targetSquad();
    if (!squad || !(multiSelect_ ? confirmMultiSelect(*squad) : confirmSingleSlot(*squad))) {
        return;
    }
    // The squad screen is refilled after the write, so it shows the new line-up.
    if (auto* squads = UIViewMgr::getInstance()->getView<NewSquadView>(UINAME::NewSquad)) {
        squads->initData(squadIndex_);
    }
    UIViewMgr::getInstance()->hideView(UINAME::SelectSquad);
}

bool SelectSquadView::confirmMultiSelect(Squad& squad) {
    // The active squad needs at least one card; other squads may be saved empty.
    if (squad.active && chosenCells_.empty()) {
        toast("主队不可为空!");
        return false;
    }
    // Slots follow the number on each avatar, not the position in chosenCells_. If the card
    // numbered 0 was dropped and those numbered 1 and 2 remain, slot 0 is saved empty and the
    // others keep their places.
    std::array<CharacterCard*, Squad::kSize> slots{};
    for (const int cell : chosenCells_) {
        if (const int order = node(cell).orderIndex; order >= 0 && order < Squad::kSize) {
            slots[order] = CharacterSystem::instance->getById(node(cell).avatarCardId);
        }
    }
    squad.cards = slots;
    CharacterSystem::instance->saveSquadList();
    if (squad.active) {
        // Runs after the new slots are in place, so the avatar is picked from the new line-up.
        makeFirstIdleCurrent(squad);
    }
    return true;
}

// Takes off the slot's own card when that card is in detail, and otherwise puts the card in detail
// into the slot.
bool SelectSquadView::confirmSingleSlot(Squad& squad) {
    CharacterCard* card = CharacterSystem::instance->getById(detailCardId_);
    if (!card) {
        return false;
    }
    if (holds(squad, card->id)) {
        // This keeps a card from holding two slots of one squad: a card from another slot is
        // turned down instead of being moved.
        if (card->id != slotCardId_ || card->isBusy()) {
            return false;
        }
        // Taking off the last card would leave the active squad empty.
        if (squad.active && cardsIn(squad) == 1) {
            toast("当前所选的队伍不能没有空闲的人物!");
            return false;
        }
        takeOff(squad);
        return true;
    }
    if (card->isBusy()) {
        return false;
    }
    join(squad, *card);
    return true;
}

void SelectSquadView::takeOff(Squad& squad) {
    // Cleared before the next avatar is chosen, or the card just taken off could be picked again.
    squad.cards[slotIndex_] = nullptr;
    if (squad.active) {
        makeFirstIdleCurrent(squad);
    }
    CharacterSystem::instance->saveSquadList();
}

void SelectSquadView::join(Squad& squad, CharacterCard& card) {
    // The exchange writes the new card and hands back the old one, which is null for an empty
    // slot.
    const CharacterCard* replaced = std::exchange(squad.cards[slotIndex_], &card);
    CharacterSystem::instance->saveSquadList();
    const CharacterCard* current = CharacterSystem::instance->getCurrentCard();
    // The avatar passes to the new card only when it was the replaced card; otherwise the player
    // keeps the current one.
    if (squad.active && replaced && current && replaced->id == current->id) {
        CharacterSystem::instance->setCurrent(card.id, true);
    }
}

}  // namespace kyv
