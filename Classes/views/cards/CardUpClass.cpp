/*
 * Shows what a card needs for its next class and sends the request to rise. setData works out the
 * need, the button's colour and both skill texts from the card and its template, and remembers the
 * card by id alone. upgrade changes nothing on screen; the redraw comes when
 * UPDATE_CARD_UPCLASS_VIEW fires and the card is looked up again by that id. A tap on the
 * background refreshes the card hub, if it is open, and closes the view.
 */
#include "views/cards/CardUpClass.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "views/cards/NewCardView.h"

namespace kyv {
namespace {

constexpr int kCurrentTag = 1;
constexpr int kNextTag = 2;
constexpr float kTextSize = 30;
constexpr float kTextWidth = 360;
constexpr Size kNextBox{kTextWidth, 210};
constexpr float kBelowTitle = 40;
constexpr float kCurrentSpacing = -5;
constexpr float kNextSpacing = 14;
constexpr Color kNumberColor{174, 77, 77};

/// What the class needs to rise from `stage`; none at the top class or past the template's list.
std::optional<int> fragmentsNeeded(const CharacterTemplate* original, int stage) {
    // Stages count from 1 and the list from 0: with needs of 10 and 20, stage 1 gives 10 and stage
    // 2 gives 20. The bounds are checked before the read, so a stage of 0 or one past the list
    // gives none.
    if (!original || stage < 1 || stage >= NewCardView::kTopStage || stage > std::ssize(original->classUpFragments)) {
        return std::nullopt;
    }
    return original->classUpFragments[stage - 1];
}

}  // namespace

Ref<CardUpClass> CardUpClass::create() { return createView<CardUpClass>("game/vudize/CardUpClass.csb"); }

void CardUpClass::initUI() { adaptiveMaskLayer("layout_bg"); }

void CardUpClass::bindEvents() {
    onRelease("layout_bg", [this] { closeByBackground(); });
    onTap("upClassBtn", [this] { upgrade(); });
    addEvent(GameCustomEvent::UPDATE_CARD_UPCLASS_VIEW, [this] {
        if (const CharacterCard* card = CharacterSystem::instance->getById(cardId_)) {
            setData(*card);
        }
    });
}

void CardUpClass::closeByBackground() {
    auto* hub = UIViewMgr::getInstance()->getView<NewCardView>(UINAME::NewCard);
    // The hub is redrawn before the close, while this view and its card id still exist.
    if (const CharacterCard* card = CharacterSystem::instance->getById(cardId_); hub && card) {
        hub->updateCardUpClass(*card);
        hub->updateCardAccessory(*card);
    }
    // As the older card screen's own child it is not registered, and leaves that screen instead.
    close();
}

void CardUpClass::upgrade() {
    if (canUpgrade_) {
        WSManager::instance->cardUpgrade(cardId_);
    }
}

void CardUpClass::setData(const CharacterCard& card) {
    cardId_ = card.id;
    const CharacterTemplate* original = CharacterSystem::instance->getTemplate(card.id);
    const std::optional<int> need = fragmentsNeeded(original, card.skillLevel);
    // No need means no upgrade and a grey button. With 25 fragments and a need of 20 the text is
    // 25/20 and the button green; without a need, 7 fragments read as 7/7.
    canUpgrade_ = need && card.fragments >= *need;
    setPicture("upClassBtn", canUpgrade_ ? "ui/newCardView/greenBtn.png" : "ui/newCardView/greyBtn.png");
    setText("fragmentT", fmt::format("{}/{}", card.fragments, need.value_or(card.fragments)));
    setText("curTitle", card.skillName);
    setText("nextTitle", card.skillName);
    showCurrentText(original ? formatCharacterSkillDescription(*original, card.skillLevel) : "");
    // The top class has no next one to describe.
    showNextText(original && need ? formatCharacterSkillDescription(*original, card.skillLevel + 1) : "");
}

void CardUpClass::showCurrentText(const std::string& text) {
    // The label is made once and then only given new text, so its place and width are set on the
    // first call alone.
    if (auto* label = dynamic_cast<PLabel*>(childByTag(kCurrentTag))) {
        return label->setString(text);
    }
    const Node& title = widget<Node>("curTitle");
    PLabel& label = addLabel(*this, text, kTextSize, {title.x(), title.y() - kBelowTitle}, {0, 1});
    label.setDimensions(kTextWidth, 0);
    label.setLineSpacing(kCurrentSpacing);
    label.setTag(kCurrentTag);
}

void CardUpClass::showNextText(const std::string& text) {
    // The text is built up run by run, so a new text gets a new node.
    removeChildByTag(kNextTag);
    const Node& title = widget<Node>("nextTitle");
    auto& rich = addAt<ui::RichText>(*this, Vec2{title.x(), title.y() - kBelowTitle}, Vec2{0, 1});
    rich.setSize(kNextBox);
    rich.setLineSpacing(kNextSpacing);
    rich.setTag(kNextTag);
    const std::vector<std::string> segments = cutIntoSegments(text);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const TextStyle style{
            .fontFile = std::string(kGameFont), .fontSize = kTextSize, .color = i % 2 == 0 ? kBlack : kNumberColor};
        rich.addRun(segments[i], style);
    }
}

std::vector<std::string> CardUpClass::cutIntoSegments(std::string_view text) {
    std::vector<std::string> segments;
    // Each number adds a pair, so plain text stays at even places, as showNextText expects when it
    // colours: "Adds 10% and 5%." becomes "Adds ", "10%", " and ", "5%", ".".
    for (std::size_t sign = text.find('%'); sign != std::string_view::npos; sign = text.find('%')) {
        const std::string_view piece = text.substr(0, sign + 1);
        if (const std::size_t digit = piece.find_first_of("0123456789"); digit != std::string_view::npos) {
            segments.emplace_back(piece.substr(0, digit));
            segments.emplace_back(piece.substr(digit));
        }
        text.remove_prefix(piece.size());
    }
    // Added even when empty, so an empty text still gives one segment.
    segments.emplace_back(text);
    return segments;
}

}  // namespace kyv
