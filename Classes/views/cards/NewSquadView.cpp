/*
 * Shows one squad at a time and lets the player browse, add, break up and activate squads. Nearly
 * all of it turns on shownIndex_: show clamps and stores the index, then redraws numerals, name,
 * buttons and slots from it. The squads belong to CharacterSystem and are fetched again on each
 * use, so no squad pointer is kept between calls. Choosing cards and confirming a deletion are
 * left to other views, which receive the index. The numerals are rebuilt by initData without an
 * argument and by addSquad; other moves restyle the existing ones.
 */
#include "views/cards/NewSquadView.h"

#include <array>

#include "engine/scene/Layers.h"
#include "engine/scene/Sprite.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/DelSquadView.h"
#include "views/cards/SelectSquadView.h"
#include "views/cards/SquadCardNode.h"

namespace kyv {
namespace {

constexpr std::array kSquadNumerals = {"壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖", "拾"};
constexpr std::array kSquadNames = {"第一支队伍", "第二支队伍", "第三支队伍", "第四支队伍", "第五支队伍",
                                    "第六支队伍", "第七支队伍", "第八支队伍", "第九支队伍", "第十支队伍"};
// Both tables are indexed by squad up to kMaxSquads, so raising that limit without extending them
// stops the build here.
static_assert(kSquadNumerals.size() == NewSquadView::kMaxSquads && kSquadNames.size() == NewSquadView::kMaxSquads);

// The two tags may be equal because their nodes have different parents: the pointer sits in
// "frame", the highlight in "squadIndex".
constexpr int kPointerTag = 1;
constexpr int kHighlightTag = 1;
// Slot centres stand at x = 320, 800 and 1280. The pointer has a smaller step of its own and goes
// to 180, 590 and 1000.
constexpr float kSlotStep = 480;
constexpr float kFirstSlotX = 320;
constexpr Size kSlotTouch{300, 600};
constexpr float kSlotTouchY = 490;
constexpr float kFilledSlotY = 300;
constexpr float kEmptySlotY = 540;
constexpr float kPointerStep = 410;
constexpr Vec2 kFirstPointer{180, 820};

struct NumeralLook {
    float size;
    Color color;
};
constexpr NumeralLook kNumeral{18, kBlack};
constexpr NumeralLook kShownNumeral{26, kWhite};

struct RowLook {
    float size;
    Color color;
};
constexpr RowLook kNameRow{20, {150, 130, 93}};
constexpr RowLook kShownNameRow{24, {62, 50, 27}};

/// Squads past the tenth have neither.
std::string nameOf(int index) { return index >= 0 && index < NewSquadView::kMaxSquads ? kSquadNames[index] : ""; }

std::vector<Squad*> squads() { return CharacterSystem::instance->getAllSquads(); }

int squadCount() { return static_cast<int>(squads().size()); }

/// The squads that have a numeral and a name.
int namedCount() { return std::min(squadCount(), NewSquadView::kMaxSquads); }

// The first card in slot order that is present and not busy, or null when there is none.
const CharacterCard* firstIdle(const Squad& squad) {
    const auto idle =
        std::ranges::find_if(squad.cards, [](const CharacterCard* card) { return card && !card->isBusy(); });
    return idle == squad.cards.end() ? nullptr : *idle;
}

void toast(const std::string& text) { MsgMgr::getInstance()->showMsg(text); }

}  // namespace

Ref<NewSquadView> NewSquadView::create() {
    return createView<NewSquadView>("game/squad/newCardSquadView.csb", {"plist/newSquad.plist"});
}

void NewSquadView::initUI() {
    adaptiveMaskLayer("hidebg");
    widget<Node>("frame");
    widget("squadName");
    widget<Node>("squadIndex");
}

void NewSquadView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::NewSquad); });
    onTap("addSquad", [this] { addSquad(); });
    onTap("deleted", [this] { deleteSquad(); });
    onTap("fastBtn", [this] { fast(); });
    onTap("setCurrent", [this] { setCurrent(); });
    onTap("leftBtn", [this] { leftBtn(); });
    onTap("rightBtn", [this] { rightBtn(); });
    onTap("renameFrame", [this] { renameBtn(); });
}

// A null squad gives 2, and empty slots are passed over.
int NewSquadView::checkSquad(int cardId, const Squad* squad) {
    const bool holds = squad && std::ranges::any_of(squad->cards, [cardId](const CharacterCard* card) {
                           return card && card->id == cardId;
                       });
    return holds ? 1 : 2;
}

Squad* NewSquadView::shownSquad() const {
    const std::vector<Squad*> all = squads();
    return shownIndex_ >= 0 && shownIndex_ < std::ssize(all) ? all[shownIndex_] : nullptr;
}

// Also true when there is no squad to show. Callers that stop on true can therefore use
// shownSquad() afterwards without a null check.
bool NewSquadView::isShownActive() const {
    const Squad* squad = shownSquad();
    return !squad || squad->active || CharacterSystem::instance->isVisiting();
}

void NewSquadView::initData() {
    const CharacterSystem& cards = *CharacterSystem::instance;
    // During a visit the guest squad is the only one.
    const std::vector<Squad*> all = squads();
    const auto active = std::ranges::find(all, cards.isVisiting() ? all.front() : cards.getActiveSquad());
    // Falls back to the first squad when the active one is not in the list.
    show(active == all.end() ? 0 : static_cast<int>(active - all.begin()), true);
}

// Keeps the numerals as they are, so it suits moves between existing squads; after a change in
// their number the numerals have to be rebuilt first, as addSquad does.
void NewSquadView::initData(int squadIndex) { show(squadIndex, false); }

void NewSquadView::show(int index, bool rebuildNumerals) {
    // With 3 squads an index of 7 becomes 2; with none the inner max keeps the upper bound at 0.
    // The index is stored first because the buttons and slots below are drawn from it.
    shownIndex_ = std::clamp(index, 0, std::max(squadCount() - 1, 0));
    if (rebuildNumerals) {
        createSquadIndexText(shownIndex_);
    } else {
        updateSquadIndexText(shownIndex_);
    }
    setText("squadName", nameOf(shownIndex_));
    updateBtn();
    showSlots();
}

void NewSquadView::showSlots() {
    highlighted_ = nullptr;
    Node& frame = widget<Node>("frame");
    // Takes away the pointer and the fade together with the panels, as all are children of
    // "frame"; the pointer comes back through createSelectNode and the fade through createMask.
    frame.removeAllChildren();
    const Squad* squad = shownSquad();
    for (int slot = 0; squad && slot < Squad::kSize; ++slot) {
        const float x = kFirstSlotX + kSlotStep * static_cast<float>(slot);
        ui::Layout& touch = addAt<ui::Layout>(frame, {x, kSlotTouchY}, kCenter, kSlotTouch);
        const Ref<SquadCardNode> panel = SquadCardNode::create();
        if (!panel) {
            continue;
        }
        const CharacterCard* card = squad->cards[slot];
        panel->setData(card ? SquadCardType::Card : SquadCardType::Empty, card);
        panel->setPosition({x, card ? kFilledSlotY : kEmptySlotY});
        frame.addChild(panel);
        // Runs for each filled slot in turn, so the last one stays highlighted: with cards in
        // slots 0 and 2 the pointer is made at slot 0 and then moved to slot 2. An empty squad
        // gets no pointer until a slot is tapped.
        if (card) {
            createSelectNode(*panel, slot);
        }
        // The panel is captured weakly, so the handler does not keep it alive after the slots are
        // rebuilt.
        onRelease(touch, [this, slot, weak = Weak<SquadCardNode>(panel)] {
            if (SquadCardNode* tapped = weak.get()) {
                createSelectNode(*tapped, slot);
            }
            openPicker(slot);
        });
    }
    createMask();
}

void NewSquadView::openPicker(int slot) {
    const Squad* squad = shownSquad();
    auto* picker = UIViewMgr::getInstance()->showView<SelectSquadView>(UINAME::SelectSquad);
    if (squad && picker) {
        picker->initData(squad->cards[slot] ? SquadCardType::Card : SquadCardType::Empty, slot, shownIndex_, 0);
    }
}

void NewSquadView::createSelectNode(SquadCardNode& panel, int slot) {
    // Switching the old panel off before the new one on matters when both are the same: a second
    // tap on a panel leaves it animated.
    if (SquadCardNode* previous = highlighted_.get()) {
        previous->setAnimation(false);
    }
    panel.setAnimation(true);
    highlighted_ = &panel;
    updateSelectIcon(slot);
}

void NewSquadView::updateSelectIcon(int slot) {
    Node& frame = widget<Node>("frame");
    const Vec2 at{kFirstPointer.x + kPointerStep * static_cast<float>(slot), kFirstPointer.y};
    // A pointer already in the frame is moved; a new one is made for the first highlight after the
    // slots were rebuilt.
    if (Node* pointer = frame.childByTag(kPointerTag)) {
        pointer->setPosition(at);
        return;
    }
    addAt<Sprite>(frame, at, {0.5f, 1}, "ui/newSquad/currentIcon.png").setTag(kPointerTag);
}

void NewSquadView::createMask() {
    auto& fade =
        widget<Node>("frame").add<GradientLayer>(Color{233, 226, 211, 255}, Color{233, 226, 211, 0}, Vec2{0, 1});
    fade.setSize({1490, 100});
    fade.setAnchor({0.5f, 0});
    fade.setPosition({35, 80});
}

void NewSquadView::createSquadIndexText(int index) {
    Node& row = widget<Node>("squadIndex");
    row.removeAllChildren();
    numerals_.clear();
    // Added ahead of the numerals and found again by its tag when updateSquadIndexText moves it.
    addAt<Sprite>(row, {}, kCenter, "ui/newSquad/squadIndex.png").setTag(kHighlightTag);
    const float middle = static_cast<float>(namedCount() - 1) / 2;
    for (int i = 0; i < namedCount(); ++i) {
        // Centres the row on x = 40 with steps of 40: three squads stand at 0, 40 and 80, four at
        // -20, 20, 60 and 100.
        const Vec2 at{40 + 40 * (static_cast<float>(i) - middle), 0};
        numerals_.emplace_back(&addAt<ui::Text>(row, at, kCenter, kSquadNumerals[i], kGameFont));
    }
    updateSquadIndexText(index);
}

void NewSquadView::updateSquadIndexText(int index) {
    Node* highlight = widget<Node>("squadIndex").childByTag(kHighlightTag);
    for (int i = 0; i < std::ssize(numerals_); ++i) {
        const NumeralLook& look = i == index ? kShownNumeral : kNumeral;
        numerals_[i]->setFontSize(look.size);
        numerals_[i]->setTextColor(look.color);
        if (i == index && highlight) {
            highlight->setPosition(numerals_[i]->position());
        }
    }
    if (highlight) {
        // A squad past the tenth has no numeral to mark: at index 10 with ten numerals the loop
        // matches none and the highlight is hidden.
        highlight->setVisible(index < std::ssize(numerals_));
    }
}

void NewSquadView::updateBtn() {
    const bool active = isShownActive();
    // The test for active comes first, so the squad is non-null when its cards are checked.
    const bool ready = !active && CharacterSystem::instance->checkSquadHaveCardsWithBusy(shownSquad());
    // The button has three states but two pictures: it is green when the squad can be made active,
    // and grey both when it already counts as active and when its cards do not qualify.
    setText("currentBtnName", active ? "已是主队" : ready ? "设为主队" : "条件不满足");
    setPicture("setCurrent", ready ? "ui/newSquad/greenBtn.png" : "ui/newSquad/greyBtn.png");
    setText("deleteBtnName", active ? "不能解散" : "解散队伍");
    setPicture("deleted", active ? "ui/newSquad/greyBtn.png" : "ui/newSquad/greenBtn.png");
}

void NewSquadView::addSquad() {
    if (CharacterSystem::instance->isVisiting()) {
        return;
    }
    if (squadCount() >= kMaxSquads) {
        return toast("队伍已达上限！");
    }
    CharacterSystem::instance->addSquad();
    // The numerals are rebuilt before the new squad is shown, because initData with an index only
    // restyles them. The new squad is taken to be the last: going from 3 to 4 squads shows index
    // 3.
    createSquadIndexText(squadCount() - 1);
    initData(squadCount() - 1);
}

// Removes nothing itself; it asks through DelSquadView and leaves it the index of the squad in
// question.
void NewSquadView::deleteSquad() {
    if (isShownActive()) {
        return;
    }
    if (auto* question = UIViewMgr::getInstance()->showView<DelSquadView>(UINAME::DelSquad)) {
        question->pendingDeleteIndex = shownIndex_;
    }
}

void NewSquadView::fast() {
    auto* picker = UIViewMgr::getInstance()->showView<SelectSquadView>(UINAME::SelectSquad);
    if (picker && shownSquad()) {
        picker->initData(shownIndex_, 0);
    }
}

void NewSquadView::setCurrent() {
    Squad* squad = shownSquad();
    // isShownActive also covers a missing squad and a visit, which is why squad can be
    // dereferenced below.
    if (isShownActive() || !CharacterSystem::instance->checkSquadHaveCardsWithBusy(squad)) {
        return;
    }
    CharacterSystem& cards = *CharacterSystem::instance;
    cards.setActiveSquad(shownIndex_);
    // The current card moves to the first idle one of the new squad; if all are busy it stays as
    // it was. Saving comes after both changes.
    if (const CharacterCard* idle = firstIdle(*squad)) {
        cards.setCurrent(idle->id, true);
    }
    cards.saveSquadList();
    initData();
}

// Wraps around: with 3 squads, left from index 0 leads to 2, and right from 2 leads to 0. With
// fewer than two squads both buttons do nothing.
void NewSquadView::leftBtn() {
    if (squadCount() >= 2) {
        initData(shownIndex_ == 0 ? squadCount() - 1 : shownIndex_ - 1);
    }
}

void NewSquadView::rightBtn() {
    if (squadCount() >= 2) {
        initData(shownIndex_ + 1 >= squadCount() ? 0 : shownIndex_ + 1);
    }
}

// Changes no name: it toggles a list from which a squad is picked by its name.
void NewSquadView::renameBtn() {
    if (dropDownOpen_) {
        return closeDropDownList();
    }
    dropDownOpen_ = true;
    setText("squadName", nameOf(shownIndex_));
    setShown("dropDownImg", true);
    setShown("dropDownBg", true);
    widget<Node>("dropdownBtn").setRotation(180);
    const int count = namedCount();
    // The background fits three names unscaled and grows by 0.3 for each further one, so 5 squads
    // give 1.6 and 10 give 3.1.
    widget<Node>("dropDownImg").setScaleY(count <= 3 ? 1 : 1 + 0.3f * static_cast<float>(count - 3));
    Node& rows = widget<Node>("dropDownBg");
    for (int i = 0; i < count; ++i) {
        const auto y = static_cast<float>(27 * i);
        // The touch area hangs from its top edge and is 20 high, so its middle at 230 - 10 = 220
        // meets the name's line. Rows follow each other every 27.
        ui::Layout& row = addAt<ui::Layout>(rows, {125, 230 - y}, {0.5f, 1}, Size{250, 20});
        const RowLook& look = i == shownIndex_ ? kShownNameRow : kNameRow;
        auto& name = addAt<ui::Text>(rows, {65, 220 - y}, kLeftMiddle, kSquadNames[i], kGameFont);
        name.setFontSize(look.size);
        name.setTextColor(look.color);
        onRelease(row, [this, i] {
            closeDropDownList();
            initData(i);
        });
    }
}

void NewSquadView::closeDropDownList() {
    dropDownOpen_ = false;
    // The names are built anew at each opening, so those left here would pile up under the next
    // ones.
    widget<Node>("dropDownBg").removeAllChildren();
    setShown("dropDownBg", false);
    setShown("dropDownImg", false);
    widget<Node>("dropdownBtn").setRotation(0);
}

}  // namespace kyv
