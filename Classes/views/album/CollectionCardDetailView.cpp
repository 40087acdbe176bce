/*
 * Shows one card large and lets two buttons walk a joined order: owned cards by falling rarity,
 * then locked templates by falling rarity. Either initData takes both lists, finds the entry's
 * index, builds a strip of up to three cells and fills the page. A button press runs
 * updateAvararNode, which refills the cells where they stand, and then showCurrent, which redraws
 * the page. After initData, currentCard or currentTemplate is set and the other is null;
 * currentLocked and currentIndex must agree with them, since position() works from those two.
 */
#include "views/album/CollectionCardDetailView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/animation/Skeleton.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/Accessory.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"
#include "systems/cards/SpinePosDataProvider.h"
#include "views/album/CollectionCardView.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

// The neighbours' offsets are measured from the middle cell, which sits 77 above the panel's
// centre. updateAvararNode tells the cells apart by height, so both offsets must stay positive.
constexpr float kMiddleLift = 77;
constexpr float kPreviousAbove = 148.6f;
constexpr float kNextBelow = 164;
constexpr float kSideScale = 0.9f;
constexpr int kDetailPictureTag = 1;
// The name label shares standImg with the standing picture, so its tag must differ from
// kDetailPictureTag for childByTag to find the right node.
constexpr int kBigNameTag = 2;
constexpr float kBigNameSize = 200;
constexpr Color kBigNameColor{135, 131, 124, 255};
constexpr Vec2 kBigNameAt{-1100, 30};
constexpr Vec2 kStandAt{0, 50};
constexpr float kSkillFontSize = 30;
constexpr float kSkillWidth = 420;
constexpr Vec2 kSkillAt{0, 250};
constexpr Vec2 kBackgroundAt{-200, 750};
constexpr float kBackgroundScale = 1.9f;
constexpr int kBackgroundOpacity = 127;
constexpr float kSkeletonX = 550;
constexpr float kSkeletonLift = 30;
constexpr Vec2 kStillAt{50, 200};
constexpr float kAccessoryScale = 0.5f;

template <class T>
void rankedByRarity(std::vector<T>& list) {
    std::ranges::sort(list, [](const T& a, const T& b) { return a->rarity > b->rarity; });
}

std::string frameOrFallback(const std::string& picture, std::string_view fallback) {
    return frames::find(picture) ? picture : std::string(fallback);
}

/// The last place in the list of an entry with that one's id, or -1 when there is none or no entry.
template <class Entry>
int lastIndexOf(const std::vector<const Entry*>& list, const Entry* entry) {
    int found = -1;
    // A null entry fails the loop test before its id is read. The scan runs on after a match, so
    // ids 4, 7, 4 searched for 4 give 2.
    for (int i = 0; entry && i < std::ssize(list); ++i) {
        if (list[i]->id == entry->id) {
            found = i;
        }
    }
    return found;
}

}  // namespace

Ref<CollectionCardDetailView> CollectionCardDetailView::create() {
    return createView<CollectionCardDetailView>("game/collection/collectionCardDetail.csb", {"plist/collection.plist"});
}

CollectionCardDetailView::~CollectionCardDetailView() = default;

// panel_ and middle_ are set here and read whenever strip cells are made, so this must run before
// either initData.
void CollectionCardDetailView::initUI() {
    widget<Node>("standImg");
    panel_ = &widget<Node>("cardShowPanel");
    widget<Node>("clip");
    const Size size = panel_->size();
    middle_ = {size.width / 2, size.height / 2 + kMiddleLift};
}

void CollectionCardDetailView::bindEvents() {
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::CollectionCardDetail, true); });
    // Down goes to the entry after the current one, up to the one before. At either end the strip
    // stays as it is and showCurrent redraws the same entry.
    onRelease("downBtn", [this] {
        updateAvararNode(true);
        showCurrent();
    });
    onRelease("upBtn", [this] {
        updateAvararNode(false);
        showCurrent();
    });
}

// The lists hold bare pointers, so the cards and templates must outlive their use here. Sorting
// comes before any index lookup because currentIndex refers to the sorted lists.
void CollectionCardDetailView::takeLists() {
    const CharacterSystem::Cards cards = CharacterSystem::instance->getCards();
    ownedCards.assign(cards.begin(), cards.end());
    rankedByRarity(ownedCards);
    lockedTemplates = CharacterSystem::instance->getUnownedCardList();
    rankedByRarity(lockedTemplates);
}

int CollectionCardDetailView::checkCardIndex(const CharacterCard* card) const { return lastIndexOf(ownedCards, card); }

int CollectionCardDetailView::checkCardIndex(const CharacterTemplate* cardTemplate) const {
    return lastIndexOf(lockedTemplates, cardTemplate);
}

// The template pointer is cleared so that one source remains for the page. The index can be found
// only after takeLists, and createAvatarNode needs it to place the strip. setCurrent works from
// the card itself, so the page fills even at index -1.
void CollectionCardDetailView::initData(const CharacterCard* card) {
    currentCard = card;
    currentTemplate = nullptr;
    currentLocked = false;
    takeLists();
    currentIndex = checkCardIndex(card);
    createAvatarNode();
    setCurrent(card);
}

void CollectionCardDetailView::initData(const CharacterTemplate* cardTemplate) {
    currentTemplate = cardTemplate;
    currentCard = nullptr;
    currentLocked = true;
    takeLists();
    currentIndex = checkCardIndex(cardTemplate);
    createAvatarNode();
    setCurrent(cardTemplate);
}

// With 3 owned and 2 locked entries, locked index 1 is place 4. Valid once createAvatarNode has
// set ownedCount.
int CollectionCardDetailView::position() const {
    if (currentIndex < 0) {
        return -1;
    }
    return currentLocked ? ownedCount + currentIndex : currentIndex;
}

// The inverse of position(): with ownedCount 3, place 2 is owned index 2 and place 3 is locked
// index 0. The range isn't checked here, so callers test the place first, and they fill in the
// cell pointer themselves.
SelectAvatarNode CollectionCardDetailView::record(int place) const {
    const bool locked = place >= ownedCount;
    return {.isLocked = locked, .index = locked ? place - ownedCount : place};
}

// A fresh cell needs its portrait built by setData or setlockData; one already on the strip has
// its pictures swapped by resetAvatar, which leaves the selection background alone.
void CollectionCardDetailView::fillCell(CollectionAvatarNode& cell, int place, bool made) {
    const SelectAvatarNode entry = record(place);
    if (entry.isLocked) {
        if (made) {
            cell.setlockData(lockedTemplates[entry.index], CollectionItemType::Missing, false);
        } else {
            cell.resetAvatar(lockedTemplates[entry.index]);
        }
    } else if (made) {
        cell.setData(ownedCards[entry.index], CollectionItemType::Seen, false);
    } else {
        cell.resetAvatar(ownedCards[entry.index]);
    }
    // resetAvatar keeps the old tint, so it must be set here when a slot passes between an owned
    // and a locked entry.
    cell.setBlackColor(entry.isLocked);
}

Ref<CollectionAvatarNode> CollectionCardDetailView::makeCell(int place, float scale, Vec2 at) {
    Ref<CollectionAvatarNode> cell = CollectionAvatarNode::create();
    if (!cell) {
        return nullptr;
    }
    fillCell(*cell, place, true);
    cell->setScale(scale);
    cell->setPosition(at);
    panel_->addChild(cell.get());
    return cell;
}

// The counts come first because position(), record() and combinedCount() read them. Slots are
// pushed from top to bottom, the order updateAvararNode relies on when it reaches for the slots
// beside the current one.
void CollectionCardDetailView::createAvatarNode() {
    ownedCount = static_cast<int>(ownedCards.size());
    lockedCount = static_cast<int>(lockedTemplates.size());
    strip.clear();
    const int p = position();
    if (p < 0) {
        // A card that has left the lists since the album was built is shown alone.
        const Ref<CollectionAvatarNode> cell = CollectionAvatarNode::create();
        if (!cell) {
            return;
        }
        if (currentCard) {
            cell->setData(currentCard, CollectionItemType::Seen, false);
        } else if (currentTemplate) {
            cell->setlockData(currentTemplate, CollectionItemType::Missing, false);
        }
        cell->resetBg(true);
        cell->setPosition(middle_);
        panel_->addChild(cell.get());
        // currentIndex is -1 here too, so position() is negative and the buttons leave this single
        // cell alone.
        strip.push_back({.cell = cell.get(), .isCurrent = true, .isLocked = currentLocked, .index = -1});
        return;
    }
    if (p > 0) {
        if (const auto cell = makeCell(p - 1, kSideScale, middle_ + Vec2{0, kPreviousAbove})) {
            strip.push_back(record(p - 1));
            strip.back().cell = cell.get();
        }
    }
    if (const auto cell = makeCell(p, 1, middle_)) {
        cell->resetBg(true);
        strip.push_back(record(p));
        strip.back().cell = cell.get();
        strip.back().isCurrent = true;
    }
    if (p + 1 < combinedCount()) {
        if (const auto cell = makeCell(p + 1, kSideScale, middle_ - Vec2{0, kNextBelow})) {
            strip.push_back(record(p + 1));
            strip.back().cell = cell.get();
        }
    }
}

// Moves the selection one place while the marked cell stays in the middle: contents travel, nodes
// don't. Going down from place 1 of 5, the strip 0, 1, 2 becomes 1, 2, 3 by refilling. Near an end
// a cell is made or removed: going down from place 0, the strip 0, 1 gains a cell above and
// becomes 0, 1, 2.
void CollectionCardDetailView::updateAvararNode(bool next) {
    const int p = position();
    const int moved = next ? p + 1 : p - 1;
    if (p < 0 || moved < 0 || moved >= combinedCount()) {
        return;
    }
    const auto middle = std::ranges::find_if(strip, [](const SelectAvatarNode& each) { return each.isCurrent; });
    if (middle == strip.end()) {
        return;
    }
    // Copies isLocked and index alone; assigning the whole record would wipe the slot's cell
    // pointer and its isCurrent mark.
    const auto place = [this](SelectAvatarNode& slot, int entry) {
        fillCell(*slot.cell, entry, false);
        const SelectAvatarNode fresh = record(entry);
        slot.isLocked = fresh.isLocked;
        slot.index = fresh.index;
    };
    // Kept as a number for the neighbour lookups; an insert further down would invalidate the
    // iterator.
    const std::ptrdiff_t at = middle - strip.begin();
    place(strip[at], moved);
    const SelectAvatarNode now = record(moved);
    currentLocked = now.isLocked;
    currentIndex = now.index;
    currentCard = now.isLocked ? nullptr : ownedCards[now.index];
    currentTemplate = now.isLocked ? lockedTemplates[now.index] : nullptr;

    const bool hasBefore = at > 0;
    const bool hasAfter = at + 1 < std::ssize(strip);
    // The slot on the side that was left takes the entry left behind; the far side takes the next one or goes.
    const bool leftSideExists = next ? hasBefore : hasAfter;
    if (leftSideExists) {
        place(strip[next ? at - 1 : at + 1], p);
    } else {
        // The entry left behind was the first or last, so its side has no cell yet. Inserting at
        // the front when moving down keeps the top-to-bottom order.
        const Vec2 where = next ? middle_ + Vec2{0, kPreviousAbove} : middle_ - Vec2{0, kNextBelow};
        if (const auto cell = makeCell(p, kSideScale, where)) {
            SelectAvatarNode slot = record(p);
            slot.cell = cell.get();
            if (next) {
                strip.insert(strip.begin(), slot);
            } else {
                strip.push_back(slot);
            }
        }
    }
    // Searched by height because an insert at the front shifts the indexes.
    const auto far = std::ranges::find_if(strip, [this, next](const SelectAvatarNode& each) {
        const bool above = each.cell->y() > middle_.y;
        const bool below = each.cell->y() < middle_.y;
        return next ? below : above;
    });
    const int beyond = next ? moved + 1 : moved - 1;
    if (far != strip.end()) {
        // With 5 entries, moving down to place 4 makes beyond 5, so the lower cell leaves both the
        // panel and the strip.
        if (beyond >= 0 && beyond < combinedCount()) {
            place(*far, beyond);
        } else {
            far->cell->removeFromParent();
            strip.erase(far);
        }
    }
}

void CollectionCardDetailView::showCurrent() {
    if (currentCard) {
        setCurrent(currentCard);
    } else if (currentTemplate) {
        setCurrent(currentTemplate);
    }
}

void CollectionCardDetailView::showCommon(int rarity, const std::string& name) {
    setPicture("cardR", fmt::format("ui/collection/cardR{}.png", rarity));
    setText("name", name);
    auto& stand = widget<Node>("standImg");
    if (auto* big = stand.childByTag<PLabel>(kBigNameTag)) {
        big->setString(name);
    } else {
        const Ref<PLabel> label = PLabel::create("", kBigNameSize);
        label->setTag(kBigNameTag);
        // The wrap width equals the font size, room for about one full-width character, so the
        // name runs downward; the negative line spacing draws the characters together.
        label->setDimensions(kBigNameSize, 0);
        label->setTextColor(kBigNameColor);
        label->setLineSpacing(-90);
        label->setAnchor({0.5f, 1});
        label->setPosition(kBigNameAt);
        label->setString(name);
        stand.addChild(label.get());
    }
}

void CollectionCardDetailView::showSkill(const std::string& text) {
    auto& scroll = widget<ui::ScrollView>("skillscroll");
    auto* label = scroll.inner().childByTag<PLabel>(kDetailPictureTag);
    if (!label) {
        const Ref<PLabel> made = PLabel::create(text, kSkillFontSize);
        made->setTag(kDetailPictureTag);
        made->setAlignment(HAlign::Left, VAlign::Top);
        made->setDimensions(kSkillWidth, 0);
        made->setTextColor(kBlack);
        scroll.addChild(made.get());
        label = made.get();
    }
    label->setString(text);
    label->setAnchor({0, 1});
    label->setPosition(kSkillAt);
    // Measured after setString, since the height depends on the wrapped text. The inner area is
    // enlarged for a taller text and otherwise left as it is.
    const float height = label->size().height;
    if (height > scroll.innerSize().height) {
        scroll.setInnerSize({scroll.innerSize().width, height});
    }
}

// The background sprite is kept and given a new frame, while the figures go through the shelf:
// showMade hides the previous one and tells whether this id already has a skeleton.
void CollectionCardDetailView::showPortrait(int id) {
    auto& clip = widget<Node>("clip");
    const std::string background = frameOrFallback(fmt::format("chr_{}_0", id), "chr_1_0");
    if (auto* picture = clip.childByTag<Sprite>(kDetailPictureTag)) {
        picture->setFrame(background);
    } else {
        auto& made = clip.add<Sprite>(background);
        made.setPosition(kBackgroundAt);
        made.setAnchor({0.5f, 1});
        made.setScale(kBackgroundScale);
        made.setOpacity(kBackgroundOpacity);
        made.setTag(kDetailPictureTag);
    }
    if (portraits.showMade(id)) {
        return;
    }
    const std::string stem = fmt::format("spine/card/spine_card_{}", id);
    if (Skeleton::exists(stem)) {
        const Ref<Skeleton> skeleton = Skeleton::load(stem);
        if (skeleton->hasAnimation("idle")) {
            skeleton->play("idle", true);
        }
        // The card's own row of the skeleton table.
        const float y =
            SpinePosDataProvider::instance ? SpinePosDataProvider::instance->getPosY(SpineType::Card, id, 2) : 0;
        skeleton->setPosition({kSkeletonX, y + kSkeletonLift});
        portraits.keep(id, skeleton, clip);
        return;
    }
    auto& still = clip.add<Sprite>(fmt::format("chr_{}_0", id));
    still.setPosition(kStillAt);
    // A still has no entry in the shelf's map; noting it as shown lets the next showMade hide it.
    portraits.shown = &still;
}

void CollectionCardDetailView::showValues(const std::string& skillHeading, int build, int craft, int sp, int trade) {
    setText("skillname", skillHeading);
    setText("buildT", fmt::format("{}", build));
    setText("craftT", fmt::format("{}", craft));
    setText("spT", fmt::format("{}", sp));
    setText("tradeT", fmt::format("{}", trade));
}

void CollectionCardDetailView::showStanding(const std::string& picture) {
    auto& stand = widget<Node>("standImg");
    if (auto* shown = stand.childByTag<Sprite>(kDetailPictureTag)) {
        shown->setFrame(picture);
        return;
    }
    auto& made = stand.add<Sprite>(picture);
    made.setAnchor({0.5f, 1});
    made.setPosition(kStandAt);
    made.setTag(kDetailPictureTag);
}

void CollectionCardDetailView::setCurrent(const CharacterCard* card) {
    showCommon(card->rarity, card->name);
    showValues(fmt::format("{}：", card->skillName), card->build, card->craft, card->sp, card->trade);
    showStanding(fmt::format("chr{}_d", card->id));
    // The skill text joins the template with the card's own skillLevel. Without a template the
    // text is empty and a warning is logged, but the rest of the page is still filled.
    const CharacterTemplate* own = CharacterSystem::instance->getTemplate(card->id);
    if (!own) {
        log::warning("album: card {} has no template", card->id);
    }
    showSkill(own ? formatCharacterSkillDescription(*own, card->skillLevel) : std::string());
    showPortrait(card->id);
    auto& slot = widget<Node>("accessoryFrame");
    const Accessory* worn = card->wornAccessory();
    auto* icon = slot.childByTag<Sprite>(kDetailPictureTag);
    // The "accessory" widget and the worn icon take turns. The icon is made on first need and
    // later hidden rather than removed, so it can return with a new frame.
    if (worn) {
        setShown("accessory", false);
        if (icon) {
            icon->setVisible(true);
            icon->setFrame(iconOf(worn->itemId));
        } else {
            auto& made = slot.add<Sprite>(iconOf(worn->itemId));
            made.setScale(kAccessoryScale);
            made.setPosition(slot.size().center());
            made.setTag(kDetailPictureTag);
        }
    } else {
        setShown("accessory", true);
        if (icon) {
            icon->setVisible(false);
        }
    }
}

// A template's stamina goes where a card's sp is shown, and its skill is described at level 1. An
// accessory icon left by an owned card has to be hidden here.
void CollectionCardDetailView::setCurrent(const CharacterTemplate* cardTemplate) {
    showCommon(cardTemplate->rarity, cardTemplate->name);
    showValues(fmt::format("{}:", cardTemplate->skillName), cardTemplate->build, cardTemplate->craft,
               cardTemplate->stamina, cardTemplate->trade);
    showStanding(frameOrFallback(fmt::format("chr{}_d", cardTemplate->id), "chr1_d"));
    showSkill(cardTemplate->skillPairs.empty() ? std::string("卡牌技能为空")
                                               : formatCharacterSkillDescription(*cardTemplate, 1));
    showPortrait(cardTemplate->id);
    setShown("accessory", true);
    if (auto* icon = widget<Node>("accessoryFrame").childByTag(kDetailPictureTag)) {
        icon->setVisible(false);
    }
}

}  // namespace kyv
