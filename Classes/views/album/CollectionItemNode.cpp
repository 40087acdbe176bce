/*
 * Shows one album entry as a cell: an item as a still picture, a pet or animal as a looping
 * skeleton. The data setters put that figure into `frame` under one common tag, then pass it with
 * the collected count to `showState`, which sets the tint, frame, count and new mark. A pet's gift
 * bypasses the state step and shows no count.
 */
#include "views/album/CollectionItemNode.h"

#include "engine/animation/Skeleton.h"
#include "foundation/ui/Placing.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/PetProvider.h"
#include "world/objects/animals/AnimalProvider.h"

namespace kyv {
namespace {

constexpr int kCellPictureTag = 1;
constexpr float kCellItemScale = 0.8f;
constexpr float kGiftScale = 0.5f;
constexpr float kPetScale = 0.85f;
constexpr float kAnimalScale = 0.95f;
constexpr float kLargeAnimalScale = 0.65f;
constexpr int kLargeAnimalId = 2002;
constexpr Color kLockedTint{135, 131, 124};
constexpr std::string_view kNormalFrame = "ui/collection/itemNormal.png";
constexpr std::string_view kSelectedFrame = "ui/collection/itemSelect.png";
constexpr std::string_view kNewFrame = "ui/collection/itemNew.png";

// Looks up with `find` on both levels, so asking about an entry never collected gives 0 and adds
// nothing to the collections.
int collected(CollectionType type, int id) {
    const auto& sets = CollectionSystem::instance->collections;
    const auto set = sets.find(type);
    if (set == sets.end()) {
        return 0;
    }
    const auto found = set->second.find(id);
    return found == set->second.end() ? 0 : found->second;
}

}  // namespace

Ref<CollectionItemNode> CollectionItemNode::create() {
    return createNode<CollectionItemNode>("game/collection/collectionItemNode.csb");
}

void CollectionItemNode::initUI() {
    // The layout's own frame serves as the locked look. Its name must be saved before any state
    // replaces the picture, or `showState` could not bring it back.
    if (const SpriteFrame* frame = widget<ui::Image>("frame").frame()) {
        lockedFrame_ = frame->name;
    }
}

void CollectionItemNode::setData(State state, int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    entryId = itemId;
    if (!item) {
        log::warning("album: a set asks for the unknown item {}", itemId);
    }
    setText("name", item ? item->name : "");
    ui::Widget& frame = widget("frame");
    Node* picture = frame.childByTag(kCellPictureTag);
    // A picture already in the cell is kept as it is, unlike a creature, which is replaced. A cell
    // that is filled again must therefore get the same item.
    if (!picture && item) {
        auto& icon = addAt<ui::Image>(frame, frame.size().center() + Vec2{0, 5}, kCenter, item->frameName);
        icon.setScale(kCellItemScale);
        icon.setTag(kCellPictureTag);
        picture = &icon;
    }
    showState(state, collected(CollectionType::Item, itemId), picture);
}

void CollectionItemNode::setPetData(State state, int petId) {
    const PetData* pet = PetProvider::getInstance()->getById(petId);
    entryId = petId;
    // An unknown pet gets a warning and a blank name, but its figure is still looked for by id.
    if (!pet) {
        log::warning("album: a set asks for the unknown pet {}", petId);
    }
    setText("name", pet ? pet->name : "");
    showCreature(fmt::format("spine/pet/{}", petId), kPetScale, {widget("frame").size().width / 2, 20}, "idle_front");
    showState(state, collected(CollectionType::Pet, petId), widget("frame").childByTag(kCellPictureTag));
}

void CollectionItemNode::setAnimalData(State state, int animalId) {
    // Set before `showCreature`, whose warning names the entry by this field.
    entryId = animalId;
    setText("name", AnimalProvider::instance->getAnimalData(animalId).name);
    // One animal is drawn at 0.65 instead of 0.95.
    const float scale = animalId == kLargeAnimalId ? kLargeAnimalScale : kAnimalScale;
    showCreature(fmt::format("spine/domestic/{}_1", animalId), scale, {widget("frame").size().width / 2, 30},
                 "idle_left");
    showState(state, collected(CollectionType::Animal, animalId), widget("frame").childByTag(kCellPictureTag));
}

// The icon lies inside the frame and both are scaled by 0.5, so it appears at a quarter of its
// size.
void CollectionItemNode::setPetGift(int itemId) {
    ui::Widget& frame = widget("frame");
    frame.setScale(kGiftScale);
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    entryId = itemId;
    ui::Text& name = widget<ui::Text>("name");
    name.setString(item ? item->name : "");
    // The shift starts from the present position, so a second call would move the name by another
    // 90; fill a gift cell once.
    name.setPosition(name.position() + Vec2{0, 90});
    name.setFontSize(25);
    if (item) {
        auto& icon = addAt<ui::Image>(frame, frame.size().center() + Vec2{0, 5}, kCenter, item->frameName);
        icon.setScale(kGiftScale);
        icon.setTag(kCellPictureTag);
    }
    setShown("amount", false);
}

void CollectionItemNode::resetBg(bool selected) { setPicture("frame", selected ? kSelectedFrame : kNormalFrame); }

// Changes the mark alone; `isNew` and the frame keep their values.
void CollectionItemNode::setNewBg(bool read) { setShown("new", !read); }

void CollectionItemNode::showCreature(const std::string& stem, float scale, Vec2 position, std::string_view animation) {
    ui::Widget& frame = widget("frame");
    // The old figure goes before the check, so a missing skeleton leaves the cell without a
    // picture and the caller's lookup by tag then finds none.
    frame.removeChildByTag(kCellPictureTag);
    if (!Skeleton::exists(stem)) {
        log::warning("album: no figure {} for entry {}", stem, entryId);
        return;
    }
    const Ref<Skeleton> creature = Skeleton::load(stem);
    creature->setAnchor(kCenter);
    creature->setScale(scale);
    creature->setPosition(position);
    creature->play(animation, true);
    // The caller finds the creature by this tag to hand it to `showState` for tinting.
    creature->setTag(kCellPictureTag);
    frame.addChild(creature);
}

// Each state sets every part of the look, since a cached cell comes back from another opening with the last one's.
void CollectionItemNode::showState(State state, int count, Node* picture) {
    entryState = state;
    ui::Text& amount = widget<ui::Text>("amount");
    amount.setString(fmt::format("{}", count));
    amount.setVisible(state != State::Missing);
    // Null when the item is unknown or the skeleton is missing; the rest of the look is still set.
    if (picture) {
        picture->setColor(state == State::Missing ? kLockedTint : kWhite);
    }
    setShown("new", state == State::New);
    switch (state) {
        case State::Missing: setPicture("frame", lockedFrame_); break;
        case State::New:
            setPicture("frame", kNewFrame);
            isNew = true;
            break;
        case State::Seen: setPicture("frame", kNormalFrame); break;
    }
}

}  // namespace kyv
