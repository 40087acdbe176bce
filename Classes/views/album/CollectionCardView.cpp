/*
 * Builds the album's grid of cards or residents, with a panel showing the selected entry large.
 * initData and initNpcData fill entries_, size the grid, then add a cell and a touch area per
 * entry; a touch calls select, which moves the highlight and refills the panel. entries_, cells_
 * and the touch areas share one index, so they must be filled in step. The cell class draws round
 * portraits, blacked out for what is not yet collected. PortraitShelf keeps skeletons by id so
 * that returning to an entry shows the one already made.
 */
#include "views/album/CollectionCardView.h"

#include <algorithm>

#include <fmt/format.h>

#include "actors/npc/Npc.h"
#include "core/MainGame.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Sprite.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SpinePosDataProvider.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "views/album/CollectionCardDetailView.h"
#include "views/common/ItemPictures.h"
#include "views/common/RoundPortrait.h"

namespace kyv {
namespace {

// The grid
constexpr int kColumns = 4;
// Columns fall at 106.5, 297.5, 488.5 and 679.5. kRowStep must equal kCellHeight plus kCardRowGap,
// 155 + 20 = 175, or the rows drift from the height worked out in layOutGrid.
constexpr float kFirstColumnX = 106.5f;
constexpr float kCardColumnStep = 191;
constexpr float kRowStep = 175;
constexpr float kCellHeight = 155;
constexpr float kCardRowGap = 20;
// Twenty cells make five full rows and keep the scroll area's existing height; the twenty-first
// opens a sixth row, and the area is resized.
constexpr std::size_t kGrowAt = 21;
constexpr Size kTouchSize{153, 155};

// The panel
constexpr Size kPortraitArea{800, 930};
constexpr Vec2 kPortraitAreaAt{420, 70};
constexpr Color kFade{233, 226, 211, 255};
constexpr Size kFadeSize{770, 200};
constexpr Vec2 kFadeAt{35, 50};
constexpr Vec2 kCardSkeletonAt{430, 35};
constexpr Vec2 kCardPictureAt{-50, 105};
constexpr Vec2 kLockedPictureAt{-130, 120};
constexpr float kLockedPictureScale = 1.2f;
constexpr float kNpcSkeletonX = 430;
constexpr float kNpcSkeletonLift = 20;
constexpr int kBannerNameTag = 1;
constexpr float kNameFontSize = 30;
constexpr Vec2 kNameAt{38, 150};
constexpr int kFavourCap = 500;
constexpr int kFavourStep = 100;
constexpr int kCollectedFavour = 100;
constexpr float kLikeIconScale = 0.5f;
// Matches the 50 per icon and 30 per gap in creatLikeNode's width sum; change them together.
constexpr float kLikeIconStep = 80;
constexpr std::size_t kLikeScrollsAt = 6;

// The cell
constexpr float kPortraitRadius = 67;
constexpr float kNamedScale = 0.7f;
constexpr float kNamelessScale = 0.8f;
constexpr float kNamedLift = 10;
constexpr int kPortraitTag = 1;
// The ground and the clip are both children of the "rarity" widget, so this must differ from
// kPortraitTag or portrait() could pick the ground.
constexpr int kGroundTag = 2;
constexpr Color kGround = Color::hex(0xe8d5a8);

CollectionSystem& codex() { return *CollectionSystem::instance; }

template <class T>
void byRarity(std::vector<T>& list) {
    std::ranges::sort(list, [](const T& a, const T& b) { return a->rarity > b->rarity; });
}

std::string orFallback(const std::string& picture, std::string_view fallback) {
    return frames::find(picture) ? picture : std::string(fallback);
}

/// A portrait fills its square with a ground of its own, so the package draws each figure alone as well
/// ("card_avatar_3" and "card_figure_3"): tinted black, a whole portrait would be a black disc.
std::string figureOf(const std::string& avatar) {
    constexpr std::string_view kAvatar = "_avatar_";
    const std::size_t at = avatar.find(kAvatar);
    if (at == std::string::npos) {
        return avatar;
    }
    std::string figure = avatar;
    figure.replace(at, kAvatar.size(), "_figure_");
    // A name without the marker, or a figure whose frame isn't found, gives back the portrait name
    // itself.
    return frames::find(figure) ? figure : avatar;
}

// The pointer refers into the static map, so it holds as long as that entry does. An unknown id
// gives null, which callers turn into an empty name or an empty list.
const NpcTemplate* npcTemplate(int npcId) {
    const auto found = Npc::npcTemplateMap.find(npcId);
    return found == Npc::npcTemplateMap.end() ? nullptr : &found->second;
}

}  // namespace

// The cell

Ref<CollectionAvatarNode> CollectionAvatarNode::create() {
    return createNode<CollectionAvatarNode>("game/collection/collectionAvatarNode.csb");
}

void CollectionAvatarNode::initUI() {
    for (const char* name : {"rarity", "bg", "name", "nameT"}) {
        widget<Node>(name);
    }
    setShown("new", false);
}

// Goes down two levels, from "rarity" to the clip and from the clip to the image, both looked up
// by kPortraitTag. Null until showPortrait has run.
Node* CollectionAvatarNode::portrait() const {
    Node* clip = findWidget<Node>("rarity") ? findWidget<Node>("rarity")->childByTag(kPortraitTag) : nullptr;
    return clip ? clip->childByTag(kPortraitTag) : nullptr;
}

// The old ground is removed first so that repeated calls don't stack discs. With a name below it,
// the image is smaller, 0.7 against 0.8, and raised by 10. drawPortrait comes last because it
// looks the image up in the tree, and it applies whatever tint black_ already holds.
void CollectionAvatarNode::showPortrait(const std::string& picture, bool named) {
    auto& frame = widget<Node>("rarity");
    const Size size = frame.size();
    avatar_ = picture;
    // Under the clip, and seen only round a figure in black.
    frame.removeChildByTag(kGroundTag);
    ShapeNode& ground = frame.add<ShapeNode>();
    ground.fillCircle(size.center(), kPortraitRadius, kGround);
    ground.setTag(kGroundTag);
    const Ref<ui::Image> image = make<ui::Image>(picture);
    image->setAnchor({0.5f, 0.5f});
    image->setScale(named ? kNamedScale : kNamelessScale);
    image->setPosition({size.width / 2, size.height / 2 + (named ? kNamedLift : 0)});
    image->setTag(kPortraitTag);
    showRoundPortrait(frame, *image, kPortraitRadius);
    setShown("name", named);
    setShown("nameT", named);
    drawPortrait();
}

// Picks the picture and tint together: the lone figure in black, or the full portrait in white,
// which leaves its colours unchanged. Before a portrait exists this does nothing, and black_ waits
// for the next showPortrait.
void CollectionAvatarNode::drawPortrait() {
    if (auto* picture = dynamic_cast<ui::Image*>(portrait())) {
        picture->setPicture(black_ ? figureOf(avatar_) : avatar_);
        picture->setColor(black_ ? kBlack : kWhite);
    }
}

// Missing blacks the portrait and New shows the mark; Seen does neither. Runs after showPortrait
// in the setters, so the tint reaches the new image.
void CollectionAvatarNode::applyType(CollectionItemType type) {
    setBlackColor(type == CollectionItemType::Missing);
    setShown("new", type == CollectionItemType::New);
    isNew = type == CollectionItemType::New;
}

void CollectionAvatarNode::setData(const CharacterCard* card, CollectionItemType type, bool showName) {
    isNew = false;
    entryId = card->id;
    setPicture("rarity", fmt::format("ui/collection/cardRarity{}.png", card->rarity));
    showPortrait(card->avatarFrame, showName);
    if (showName) {
        setText("nameT", card->name);
    }
    applyType(type);
}

void CollectionAvatarNode::setlockData(const CharacterTemplate* cardTemplate, CollectionItemType type, bool showName) {
    isNew = false;
    entryId = cardTemplate->id;
    setPicture("rarity", fmt::format("ui/collection/cardRarity{}.png", cardTemplate->rarity));
    // A template has no frame name read from it here, so one is built from the id; with none
    // loaded for id 12, "card_avatar_1" stands in.
    showPortrait(orFallback(fmt::format("card_avatar_{}", cardTemplate->id), "card_avatar_1"), showName);
    if (showName) {
        setText("nameT", cardTemplate->name);
    }
    applyType(type);
}

void CollectionAvatarNode::setNpcData(const Npc* npc, CollectionItemType type) {
    isNew = false;
    entryId = npc->npcId;
    showPortrait(orFallback(fmt::format("npc_avatar_{}", npc->npcId), "npc_avatar_1"), true);
    const NpcTemplate* row = npcTemplate(npc->npcId);
    setText("nameT", row ? row->name : std::string());
    applyType(type);
}

void CollectionAvatarNode::resetBg(bool selected) {
    setPicture("bg", selected ? "ui/collection/select.png" : "ui/collection/noSelect.png");
}

// The argument is the opposite of the flag: true means read, which hides the mark and clears
// isNew.
void CollectionAvatarNode::setNew(bool read) {
    setShown("new", !read);
    isNew = !read;
}

void CollectionAvatarNode::setBlackColor(bool black) {
    black_ = black;
    drawPortrait();
}

// Turns an existing cell to another card without rebuilding the clip. The tint, the selection
// background, the new mark and the name stay as they were, so the caller must set what differs.
// Without a portrait, just the id and rarity picture change.
void CollectionAvatarNode::resetAvatar(const CharacterCard* card) {
    entryId = card->id;
    setPicture("rarity", fmt::format("ui/collection/cardRarity{}.png", card->rarity));
    if (portrait()) {
        avatar_ = orFallback(fmt::format("card_avatar_{}", card->id), "card_avatar_1");
        drawPortrait();
    }
}

void CollectionAvatarNode::resetAvatar(const CharacterTemplate* cardTemplate) {
    entryId = cardTemplate->id;
    setPicture("rarity", fmt::format("ui/collection/cardRarity{}.png", cardTemplate->rarity));
    if (portrait()) {
        avatar_ = orFallback(fmt::format("card_avatar_{}", cardTemplate->id), "card_avatar_1");
        drawPortrait();
    }
}

// The page

Ref<CollectionCardView> CollectionCardView::create() {
    return createView<CollectionCardView>("game/collection/collectionCardFrame.csb");
}

// Passes the sheet names noted by keep() to dropSheet. Still pictures have no names here and are
// not touched.
PortraitShelf::~PortraitShelf() {
    for (const auto& [id, sheets] : textureKeys) {
        for (const std::string& sheet : sheets) {
            frames::dropSheet(sheet);
        }
    }
}

// Hides the current figure even when it then returns false, so on false the caller is expected to
// make a new one and record it. The key is the bare id, so one shelf must not mix cards with
// residents: resident 3 would bring up card 3.
bool PortraitShelf::showMade(int id) {
    if (shown) {
        shown->setVisible(false);
    }
    const auto cached = made.find(id);
    if (cached == made.end()) {
        return false;
    }
    cached->second->setVisible(true);
    shown = cached->second.get();
    return true;
}

// Records the sheets for the destructor and holds a reference in made, which keeps the bare
// pointer in shown valid. Call it after showMade has returned false for the id, so that the former
// figure is already hidden.
void PortraitShelf::keep(int id, const Ref<Skeleton>& skeleton, Node& parent) {
    const auto sheets = skeleton->sheets();
    textureKeys[id] = {sheets.begin(), sheets.end()};
    made[id] = skeleton;
    shown = skeleton.get();
    parent.addChild(skeleton.get());
}

CollectionCardView::~CollectionCardView() = default;

void CollectionCardView::initUI() {
    frame_ = &widget<Node>("frame");
    widget<Node>("nameFrame");
    scroll_ = &widget<ui::ScrollView>("scroll");
    setShown("loveShowNode", false);
    const Ref<ui::Layout> area = make<ui::Layout>(kPortraitArea);
    area->setClipping(true);
    area->setAnchor({0.5f, 0});
    area->setPosition(kPortraitAreaAt);
    frame_->addChild(area.get());
    portraitLayout = area.get();
    // Both ends of the gradient share one colour and differ in alpha alone. It is added after the
    // portrait area so that it lies over the portraits.
    auto& fade = frame_->add<GradientLayer>(Color{kFade.r, kFade.g, kFade.b, 0}, kFade, Vec2{0, 1});
    fade.setSize(kFadeSize);
    fade.setPosition(kFadeAt);
}

void CollectionCardView::bindEvents() {
    onRelease("love", [this] {
        setShown("loveShowNode", !likePanelShown);
        likePanelShown = !likePanelShown;
    });
    onRelease("detail", [this] {
        // Nothing is selected when the first entry is a locked template and no cell has been
        // touched yet; residents leave both pointers alone.
        if (!currentCard && !currentTemplate) {
            return;
        }
        auto* detail = UIViewMgr::getInstance()->showView<CollectionCardDetailView>(UINAME::CollectionCardDetail);
        if (!detail) {
            return;
        }
        if (currentCard) {
            detail->initData(currentCard);
        } else {
            detail->initData(currentTemplate);
        }
    });
}

bool CollectionCardView::checkCard(const CharacterCard* card) const { return codex().checkNewCard(card->id); }

// Favour below 100 counts as not collected, so 99 gives Missing, while 100 gives New or Seen
// depending on the codex. The int is cast back to the enum in initNpcData.
int CollectionCardView::checkNpc(const Npc* npc) const {
    if (npc->favor < kCollectedFavour) {
        return static_cast<int>(CollectionItemType::Missing);
    }
    return static_cast<int>(codex().checkNewNpc(npc->npcId) ? CollectionItemType::New : CollectionItemType::Seen);
}

// Both cell lists are cleared along with the scroll children, so no later select reaches a removed
// cell. For 21 entries rows is (21 + 3) / 4 = 6 and the height 6 * 155 + 5 * 20 = 1030.
// gridHeight_ is read after the resize because cellAt measures down from it.
void CollectionCardView::layOutGrid(std::size_t count) {
    scroll_->inner().removeAllChildren();
    cells_.clear();
    selectedCells.clear();
    if (count >= kGrowAt) {
        const auto rows = static_cast<float>((count + kColumns - 1) / kColumns);
        scroll_->setInnerSize({scroll_->innerSize().width, rows * kCellHeight + (rows - 1) * kCardRowGap});
    }
    gridHeight_ = scroll_->innerSize().height;
}

// Fills rows from left to right, starting at the top. Index 5 is column 1, row 1: x is 297.5 and y
// is gridHeight_ - 175.
Vec2 CollectionCardView::cellAt(std::size_t index) const {
    return {kFirstColumnX + kCardColumnStep * static_cast<float>(index % kColumns),
            gridHeight_ - kRowStep * static_cast<float>(index / kColumns)};
}

// Added after its cell, at the same point and anchored at the top middle. The captured index is
// the place in cells_ and entries_, so it holds until the grid is laid out again.
void CollectionCardView::addTouchArea(std::size_t index) {
    const Ref<ui::Layout> area = make<ui::Layout>(kTouchSize);
    area->setAnchor({0.5f, 1});
    area->setPosition(cellAt(index));
    area->setName(fmt::format("cell{}", index));
    scroll_->addChild(area.get());
    onRelease(*area, [this, index] { select(index); });
}

void CollectionCardView::initData() {
    residents_ = false;
    std::vector<CharacterCard*> owned = CharacterSystem::instance->getCards();
    byRarity(owned);
    std::vector<const CharacterTemplate*> locked = CharacterSystem::instance->getUnownedCardList();
    byRarity(locked);
    entries_.clear();
    for (const CharacterCard* card : owned) {
        entries_.push_back({.card = card});
    }
    for (const CharacterTemplate* each : locked) {
        entries_.push_back({.cardTemplate = each});
    }
    layOutGrid(entries_.size());
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const Ref<CollectionAvatarNode> cell = CollectionAvatarNode::create();
        // Stopping, rather than skipping the entry, keeps cells_ a matching prefix of entries_;
        // skipping would pair later touches with the wrong cell.
        if (!cell) {
            return;
        }
        const Entry& entry = entries_[k];
        if (entry.card) {
            cell->setData(entry.card, checkCard(entry.card) ? CollectionItemType::New : CollectionItemType::Seen, true);
        } else {
            cell->setlockData(entry.cardTemplate, CollectionItemType::Missing, true);
        }
        cell->setPosition(cellAt(k));
        cell->resetBg(false);
        scroll_->addChild(cell.get());
        cells_.push_back(cell.get());
        // The first owned card starts out selected. currentCard is set before setCurrentCardNode
        // because the liked items are read from it. With no owned cards, nothing is highlighted
        // until a touch.
        if (k == 0 && entry.card) {
            currentCard = entry.card;
            setCurrentCardNode(entry.card);
            cell->resetBg(true);
            selectedCells.push_back(cell.get());
        }
        addTouchArea(k);
    }
}

// Entries hold resident ids rather than pointers, and the resident is looked up again when its
// cell is built or touched. residents_ must be set before the first setCurrentNpcNode, since
// creatLikeNode uses it to pass over the cards.
void CollectionCardView::initNpcData() {
    residents_ = true;
    setShown("detail", false);
    setShown("icon", false);
    entries_.clear();
    for (const Npc* npc : MainGame::instance->getNpcList()) {
        if (npc) {
            entries_.push_back({.npcId = npc->npcId});
        }
    }
    layOutGrid(entries_.size());
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const Npc* npc = MainGame::instance->getNpcById(entries_[k].npcId);
        const Ref<CollectionAvatarNode> cell = CollectionAvatarNode::create();
        if (!cell || !npc) {
            return;
        }
        cell->setNpcData(npc, static_cast<CollectionItemType>(checkNpc(npc)));
        cell->setPosition(cellAt(k));
        cell->resetBg(false);
        scroll_->addChild(cell.get());
        cells_.push_back(cell.get());
        if (k == 0) {
            currentNpc = npc;
            setCurrentNpcNode(npc);
            cell->resetBg(true);
            selectedCells.push_back(cell.get());
        }
        addTouchArea(k);
    }
}

// The index may lie past the cells when building stopped early, hence the bounds check. The old
// cell is popped before the new one is pushed, so selectedCells holds one cell at a time; touching
// the selected cell again goes through the same steps.
void CollectionCardView::select(std::size_t index) {
    if (index >= cells_.size()) {
        return;
    }
    if (CollectionAvatarNode* previous = selectedCell()) {
        previous->resetBg(false);
        // An entry counts as read when the selection leaves it, not when it arrives. entryId is a
        // card id or a resident id depending on the page, so residents_ chooses which record to
        // update, and the event follows that update.
        if (previous->isNew) {
            previous->setNew(true);
            if (residents_) {
                codex().setNpcUnread(previous->entryId, 1);
            } else {
                codex().setCardUnread(previous->entryId, 1);
            }
            postEvent(GameCustomEvent::COLLECTION_BTN_WARNING);
        }
        selectedCells.pop_front();
    }
    cells_[index]->resetBg(true);
    selectedCells.push_back(cells_[index]);
    const Entry& entry = entries_[index];
    if (residents_) {
        // A resident no longer found leaves the panel on the previous one, though the highlight
        // has already moved.
        if (const Npc* npc = MainGame::instance->getNpcById(entry.npcId)) {
            currentNpc = npc;
            setCurrentNpcNode(npc);
        }
    } else if (entry.card) {
        currentCard = entry.card;
        currentTemplate = nullptr;
        setCurrentCardNode(entry.card);
    } else {
        // Both pointers change before the panel is refilled: creatLikeNode tests currentCard
        // first, so a stale one would list the wrong card's items, and the "detail" button would
        // open that card.
        currentTemplate = entry.cardTemplate;
        currentCard = nullptr;
        setCurrentCardNode(entry.cardTemplate);
    }
}

void CollectionCardView::showName(const std::string& name) {
    auto& holder = widget<Node>("nameFrame");
    if (auto* label = holder.childByTag<PLabel>(kBannerNameTag)) {
        label->setString(name);
        return;
    }
    const Ref<PLabel> label = PLabel::create(name, kNameFontSize);
    label->setTag(kBannerNameTag);
    label->setAlignment(HAlign::Left, VAlign::Top);
    // As wide as one character of the font size, so the name is set downward, with the negative
    // spacing closing the lines.
    label->setDimensions(kNameFontSize, 0);
    label->setTextColor(kBlack);
    label->setLineSpacing(-12);
    label->setAnchor({0.5f, 1});
    label->setPosition(kNameAt);
    holder.addChild(label.get());
}

// Each hundred points moves to the next picture: 0 gives Favor_1, 250 gives 250 / 100 + 1 = 3, and
// 499 gives 5. From 500 on, both text and picture stay at the top step, so 620 reads "500".
void CollectionCardView::showFavour(int favour) {
    widget<ui::Text>("favorT").setOutline(kWhite, 1);
    if (favour < kFavourCap) {
        setText("favorT", fmt::format("{}", favour));
        setPicture("favor", fmt::format("ui/collection/Favor_{}.png", favour / kFavourStep + 1));
    } else {
        setText("favorT", "500");
        setPicture("favor", "ui/collection/Favor_6.png");
    }
}

// Expects currentCard to be this card already. The like panel is closed on each change, and
// likePanelShown must be reset with it or the next press of "love" would do nothing visible.
void CollectionCardView::setCurrentCardNode(const CharacterCard* card) {
    setPicture("rarity", fmt::format("ui/collection/cardR{}.png", card->rarity));
    showFavour(card->favour);
    setShown("lock", false);
    showName(card->name);
    showCardPortrait(card->id, true);
    setShown("loveShowNode", false);
    likePanelShown = false;
    creatLikeNode();
}

// A card not owned has no favour to read, so the zero values are written directly.
void CollectionCardView::setCurrentCardNode(const CharacterTemplate* cardTemplate) {
    setPicture("rarity", fmt::format("ui/collection/cardR{}.png", cardTemplate->rarity));
    widget<ui::Text>("favorT").setOutline(kWhite, 1);
    setText("favorT", "0");
    setPicture("favor", "ui/collection/Favor_1.png");
    setShown("lock", true);
    showName(cardTemplate->name);
    showCardPortrait(cardTemplate->id, false);
    setShown("loveShowNode", false);
    likePanelShown = false;
    creatLikeNode();
}

void CollectionCardView::setCurrentNpcNode(const Npc* npc) {
    setShown("rarity", false);
    setShown("lock", false);
    const NpcTemplate* row = npcTemplate(npc->npcId);
    showName(row ? row->name : std::string());
    showFavour(npc->favor);
    showNpcPortrait(npc->npcId, npc->favor);
    setShown("loveShowNode", false);
    likePanelShown = false;
    creatLikeNode();
}

// The tint or idle loop is chosen when a skeleton is first made; a later visit finds it on the
// shelf and returns at once.
void CollectionCardView::showCardPortrait(int id, bool collected) {
    if (portraits.showMade(id)) {
        return;
    }
    const std::string stem = fmt::format("spine/card/spine_card_{}", id);
    if (Skeleton::exists(stem)) {
        const Ref<Skeleton> skeleton = Skeleton::load(stem);
        if (collected) {
            skeleton->play("idle", true);
        } else {
            // A card not yet met stands still, in its rest pose, as a shadow.
            skeleton->setColor(kBlack);
        }
        skeleton->setPosition(kCardSkeletonAt);
        portraits.keep(id, skeleton, *portraitLayout);
        return;
    }
    // Still pictures are made anew each time; the last one stays, hidden.
    auto& picture = frame_->add<Sprite>(collected ? fmt::format("chr_{}_0", id) : std::string("chr_1_0"));
    if (collected) {
        picture.setPosition(kCardPictureAt);
    } else {
        picture.setScale(kLockedPictureScale);
        picture.setColor(kBlack);
        picture.setPosition(kLockedPictureAt);
    }
    // The shelf uses this pointer to hide the picture at the next change, so the sprite has to
    // remain a child of frame_.
    portraits.shown = &picture;
}

// Without a skeleton file nothing replaces the figure showMade has just hidden, and the portrait
// area stays empty.
void CollectionCardView::showNpcPortrait(int npcId, int favour) {
    if (portraits.showMade(npcId)) {
        return;
    }
    const std::string stem = fmt::format("spine/npc/spine_npc_{}", npcId);
    if (!Skeleton::exists(stem)) {
        return;
    }
    const Ref<Skeleton> skeleton = Skeleton::load(stem);
    // Uses the same limit of 100 as checkNpc, so the large figure is black when its grid cell is.
    // Past that limit, a skeleton without "idle" is shown unanimated.
    if (favour < kCollectedFavour) {
        skeleton->setColor(kBlack);
    } else if (skeleton->hasAnimation("idle")) {
        skeleton->play("idle", true);
    }
    const float y =
        SpinePosDataProvider::instance ? SpinePosDataProvider::instance->getPosY(SpineType::Npc, npcId, 2) : 0;
    skeleton->setPosition({kNpcSkeletonX, y + kNpcSkeletonLift});
    portraits.keep(npcId, skeleton, *portraitLayout);
}

// On the residents' page both card branches are passed over, and the list comes from the
// resident's template. With no source, or no template for the resident, the list ends up empty.
void CollectionCardView::creatLikeNode() {
    auto& list = widget<ui::ScrollView>("likescroll");
    list.inner().removeAllChildren();
    std::vector<int> ids;
    if (currentCard && !residents_) {
        ids = currentCard->likedItems;
    } else if (currentTemplate && !residents_) {
        ids = currentTemplate->likedItems;
    } else if (currentNpc) {
        if (const NpcTemplate* row = npcTemplate(currentNpc->npcId)) {
            ids = row->likeItemList;
        }
    }
    const auto n = static_cast<float>(ids.size());
    // Six icons need 50 * 6 + 30 * 5 = 450. Shorter lists leave the inner width as it is.
    if (ids.size() >= kLikeScrollsAt) {
        list.setInnerSize({50 * n + 30 * (n - 1), list.innerSize().height});
    }
    const float middle = list.innerSize().height / 2;
    for (std::size_t j = 0; j < ids.size(); ++j) {
        // An id without a template is logged and skipped, but j still advances, so its place in
        // the row stays blank.
        if (!ItemProvider::instance->getTemplate(ids[j])) {
            log::warning("album: a liked item {} is not in the catalogue", ids[j]);
            continue;
        }
        auto& icon = list.add<ui::Image>(iconOf(ids[j]));
        icon.setScale(kLikeIconScale);
        icon.setAnchor({0, 0.5f});
        icon.setPosition({kLikeIconStep * static_cast<float>(j), middle});
    }
}

}  // namespace kyv
