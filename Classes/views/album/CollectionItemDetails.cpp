// The head of the shown entry: name, banner, description, level, stamina, picture, seasons and prices.

#include "engine/animation/Skeleton.h"
#include "engine/core/Utf8.h"
#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/PetProvider.h"
#include "views/album/CollectionItemView.h"
#include "world/objects/animals/AnimalData.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {
namespace {

// Tags count among the children of one parent, so `kNameTag` can mark both the name in
// `itemDetail_` and the label inside the banner.
constexpr int kNameTag = 1;
constexpr int kStaminaTag = 2;
constexpr int kDescriptionTag = 3;
constexpr int kLevelTag = 4;
constexpr int kKindPictureTag = 1;
constexpr int kFoodTag = 1;
constexpr int kFoodNameTag = 2;
constexpr int kPetTypeTag = 3;
// Compared with an item's `type`, not with its id.
constexpr int kClothesItemId = 41;
constexpr Vec2 kPicturePosition{225, 130};

// Finds the picture by its tag or makes it. The position counts only when the picture is made; a
// reused one gets the new frame and keeps its place and scale, so a caller that varies those must
// set them afterwards.
ui::Image& pictureAt(Node& parent, int tag, Vec2 position, std::string_view frame) {
    if (auto* picture = parent.childByTag<ui::Image>(tag)) {
        picture->setPicture(frame);
        return *picture;
    }
    auto& picture = addAt<ui::Image>(parent, position, kCenter, frame);
    picture.setTag(tag);
    return picture;
}

std::string iconOf(int itemId) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    return item ? item->frameName : fmt::format("item_{}", itemId);
}

bool contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Counts characters, so 1000 gives 4; a minus sign would count too.
int digits(int value) { return static_cast<int>(std::to_string(value).size()); }

}  // namespace

// Writes the name twice, beside the description and on the banner. It only reads `item` during the
// call, which lets the animal and pet pages pass a temporary one.
void CollectionItemView::setCurrentItem(Item* item) {
    taggedText(*itemDetail_, kNameTag, 36, {0, 0}, {20, -300}).setString(item->name);

    // The banner grows by a tenth for each letter past five, and the letters keep their size.
    ui::Widget& banner = widget("nameImg");
    // The cast keeps the difference signed for short names: three letters give 1 + 0.1 × (3 - 5) =
    // 0.8, seven give 1.2.
    const float stretch = 1 + 0.1f * static_cast<float>(static_cast<int>(utf8::length(item->name)) - 5);
    banner.setScaleY(stretch);
    auto* label = banner.childByTag<PLabel>(kNameTag);
    if (!label) {
        label = &addLabel(banner, "", 30, {35.5f, banner.size().height / 2});
        label->setDimensions(30, 0);
        label->setLineSpacing(-12);
        label->setTag(kNameTag);
    }
    label->setString(item->name);
    // The label is a child of the banner and takes on its scale, so the inverse cancels it: 1.2 ×
    // 1/1.2 = 1.
    label->setScaleY(stretch > 0 ? 1 / stretch : 1);

    auto& description = taggedText(*itemDetail_, kDescriptionTag, 28, {0, 1}, {20, -305});
    description.setBox({480, 100});
    description.setString(item->description);
    // The plant page gets no big picture here; the animal and pet methods borrow that page kind to
    // skip it as well.
    if (pageKind_ != CollectionChildType::Plant) {
        setCurrentDetailImg(item);
    }
}

// Clothes are drawn in two layers, a common base picture with the garment's front as its child.
// Other items show their own frame directly.
void CollectionItemView::setCurrentDetailImg(Item* item) {
    ui::Widget& kindPicture = widget("childTag");
    const bool clothes = static_cast<int>(item->type) == kClothesItemId;
    const std::string base = clothes ? "item_36224" : item->frameName;
    auto* picture = kindPicture.childByTag<ui::Image>(kKindPictureTag);
    if (picture) {
        picture->setPicture(base);
        // The picture is reused between entries, so a garment left from the last one would hang
        // over this item. From clothes to clothes the garment stays and only its frame changes.
        if (!clothes) {
            picture->removeAllChildren();
        }
    } else {
        picture = &pictureAt(kindPicture, kKindPictureTag, kPicturePosition, base);
    }
    if (clothes) {
        const std::string garment = fmt::format("clothes_{}_front", item->itemId);
        ui::Image& hung = pictureAt(*picture, kKindPictureTag, {84, 5}, garment);
        hung.setScale(0.7f);
    }
}

void CollectionItemView::setCurrentDetailImg(const std::string& frame, float scale, float y) {
    ui::Widget& kindPicture = widget("childTag");
    ui::Image& picture = pictureAt(kindPicture, kKindPictureTag, {225, y}, frame);
    picture.setScale(scale);
    // `pictureAt` places only a new picture, so a reused one needs its `y` set here.
    picture.setPosition({225, y});
}

void CollectionItemView::setLevelLock(const Item* item) {
    // Products are gated by `level`, items of the other pages by `purchaseLevel`. The overloads
    // for animals and pets write to the same tagged label.
    const int level = pageKind_ == CollectionChildType::Product ? item->level : item->purchaseLevel;
    auto& text = taggedText(*itemDetail_, kLevelTag, 26, {1, 1}, {450, -20});
    text.setOutline(kWhite, 2);
    text.setString(fmt::format(" {}级", level));
}

void CollectionItemView::setLevelLock(const AnimalData* animal) {
    auto& text = taggedText(*itemDetail_, kLevelTag, 26, {1, 1}, {450, -20});
    text.setOutline(kWhite, 2);
    text.setString(fmt::format(" {}级", animal->level));
}

void CollectionItemView::setLevelLock(const PetData* pet) {
    auto& text = taggedText(*itemDetail_, kLevelTag, 26, {1, 1}, {450, -20});
    text.setOutline(kWhite, 2);
    text.setString(fmt::format(" {}级", pet->levelLimit));
}

// Call after `setCurrentItem`: the text is placed by the width of the name label, which must
// already hold this item's name. Only the first of the item's values is shown, and an item without
// values gets a blank.
void CollectionItemView::setItemSpT(const Item* item) {
    const Node* name = itemDetail_->childByTag(kNameTag);
    auto& text = taggedText(*itemDetail_, kStaminaTag, 28, {0, 0}, {});
    text.setTextColor({156, 160, 125});
    text.setString(item->values.empty() ? std::string(" ") : fmt::format(" +{}体力", item->values.front()));
    // The name starts at x = 20, so a name 120 wide puts this text at 140, right behind it.
    text.setPosition({(name ? name->size().width : 0) + 20, -300});
}

void CollectionItemView::setSeason(const Item* seed) {
    // Cleared before the checks, so that an entry of another type, or one without crop data, shows
    // no seasons from the entry before.
    seasonNode_->removeAllChildren();
    const int type = static_cast<int>(seed->type);
    if (type != 8 && type != 9 && type != 18 && type != 34) {
        return;
    }
    const CropData* crop = CropDataProvider::instance->getById(seed->itemId);
    if (!crop) {
        return;
    }
    for (std::size_t i = 0; i < crop->seasons.size(); ++i) {
        // Icons stack downwards at y = 0, -30, -60, in the order of the crop's list.
        addAt<ui::Image>(*seasonNode_, {-15, -30 * static_cast<float>(i)}, {1, 1},
                         fmt::format("ui/collection/season{}.png", crop->seasons[i]));
    }
}

// Works as a toggle: `shown` is the state before the call, so true closes the panel and false
// fills and opens it.
void CollectionItemView::setPriceNode(bool shown) {
    if (shown) {
        priceNode_->setVisible(false);
        pricePanelShown_ = false;
        return;
    }
    int highest = 0;
    auto coin = [this](int tag, Vec2 position) {
        // Refilling the panel must not pile up coins, so each tag is added once; the position
        // counts only then.
        if (!priceNode_->childByTag(tag)) {
            auto& picture = addAt<ui::Image>(*priceNode_, position, kCenter, "iap_2");
            picture.setScale(0.25f);
            picture.setTag(tag);
        }
    };
    // Items have a buying and a selling price. The page kind is checked too, so an item still set
    // does not take over on the pet and livestock pages.
    if (currentItem_ && pageKind_ != CollectionChildType::Pet && pageKind_ != CollectionChildType::Livestock) {
        setText("priceT", fmt::format("×{}", currentItem_->price.money));
        setText("sellT", fmt::format("×{}", currentItem_->sellPrice.money));
        coin(0, {-70, 66.48f});
        coin(1, {-70, 35.48f});
        highest = std::max(currentItem_->price.money, currentItem_->sellPrice.money);
    } else if (currentPet_ || currentAnimal_) {
        const int price = currentPet_ ? currentPet_->price : currentAnimal_->price;
        // Pets and animals have one price, so the selling row is hidden and the other moves to y =
        // 50, about midway between the two rows of an item.
        setShown("sellT", false);
        setShown("2", false);
        for (const char* name : {"1", "priceT"}) {
            Node& row = widget<Node>(name);
            row.setPosition({row.position().x, 50});
        }
        setText("priceT", fmt::format("×{}", price));
        coin(1, {-70, 50});
        highest = price;
    } else {
        // With no entry to price, the panel and its flag stay as they were.
        return;
    }
    // The frame widens with the longer of the prices: up to 999 it stays at 0.6, 1000 gives 0.6 +
    // 0.025 × 4 = 0.7 and 12500 gives 0.725.
    const float scale = highest >= 1000 ? 0.6f + 0.025f * static_cast<float>(digits(highest)) : 0.6f;
    widget("priceFrame").setScaleX(scale);
    priceNode_->setVisible(true);
    pricePanelShown_ = true;
}

// Keeps one skeleton for each id and switches visibility, so a figure is loaded on its first
// showing only. The stem, animation and position have no effect on later showings of that id.
void CollectionItemView::showSkeleton(int id, const std::string& stem, std::string_view animation, Vec2 position) {
    if (shownSkeleton_) {
        shownSkeleton_->setVisible(false);
    }
    if (const auto found = skeletonsById_.find(id); found != skeletonsById_.end()) {
        shownSkeleton_ = found->second;
        shownSkeleton_->setVisible(true);
        return;
    }
    if (!Skeleton::exists(stem)) {
        log::warning("album: no figure {} for entry {}", stem, id);
        // The last figure is already hidden, so the entry stands without one. Nothing is stored
        // for the id, and the next showing looks for the figure again.
        shownSkeleton_ = nullptr;
        return;
    }
    const Ref<Skeleton> skeleton = Skeleton::load(stem);
    skeleton->play(animation, true);
    skeleton->setPosition(position);
    widget("childTag").addChild(skeleton);
    skeletonPaths_[id] = stem;
    skeletonsById_[id] = skeleton.get();
    shownSkeleton_ = skeleton.get();
}

void CollectionItemView::setCurrentAniaml(const AnimalData* animal) {
    Item head;
    head.name = animal->name;
    head.description = animal->description;
    const CollectionChildType kind = pageKind_;
    // `setPriceNode` and `setLevelLock` also read the page kind, so it must be put back right
    // after the call.
    pageKind_ = CollectionChildType::Plant;  // no big picture: the skeleton stands there
    setCurrentItem(&head);
    pageKind_ = kind;
    showSkeleton(animal->animalId, fmt::format("spine/domestic/{}_1", animal->animalId), "idle_left", {225, 50});

    ui::Widget& kindPicture = widget("childTag");
    if (!animal->fodderList.empty()) {
        const int fodder = animal->fodderList.front();
        ui::Image& icon = pictureAt(kindPicture, kFoodTag, {100, 45}, iconOf(fodder));
        icon.setScale(0.4f);
        // The capture binds the icon itself, not the local name, and the fodder id is copied, so
        // both hold after this method returns. The icon's place is worked out at the tap, wherever
        // it stands by then.
        onReleaseOf(icon, [this, &icon, fodder] {
            const Vec2 at = inPopUpLayer(icon, icon.size().center());
            createItemSourceNode(at.x, at.y, fodder, sourceTipShown_);
        });
    }
    // The caption is the same for all animals, so it is made once and left alone.
    if (!kindPicture.childByTag(kFoodNameTag)) {
        auto& caption = addAt<ui::Text>(kindPicture, {70, 45}, {0.5f, 1}, "饲料", "", 20);
        caption.setTextColor(kBlack);
        caption.setOutline(kWhite, 2);
        caption.setTag(kFoodNameTag);
    }
    setAnimalSource(animal);
}

void CollectionItemView::setCurrentPet(const PetData* pet) {
    Item head;
    head.name = pet->name;
    head.description = pet->describe;
    const CollectionChildType kind = pageKind_;
    pageKind_ = CollectionChildType::Plant;
    setCurrentItem(&head);
    pageKind_ = kind;
    showSkeleton(pet->petId, fmt::format("spine/pet/{}", pet->petId), "idle_front", {290, 50});

    ui::Widget& kindPicture = widget("childTag");
    if (!pet->supportFoodList.empty()) {
        const int food = pet->supportFoodList.front();
        ui::Image& icon = pictureAt(kindPicture, kFoodTag, {90, 40}, iconOf(food));
        icon.setScale(0.4f);
        onReleaseOf(icon, [this, &icon, food] {
            // Foods in the wood, grass and mine lists open no source tip; their icon is shown but
            // a tap does nothing.
            if (contains(itemNavigateWoodList, food) || contains(itemNavigateGrassList, food) ||
                contains(itemNavigateMineList, food)) {
                return;
            }
            const Vec2 at = inPopUpLayer(icon, icon.size().center());
            createItemSourceNode(at.x, at.y, food, sourceTipShown_);
        });
        const Item* item = ItemProvider::instance->getTemplate(food);
        auto& name = taggedText(kindPicture, kFoodNameTag, 20, {0.5f, 1}, {90, 40});
        name.setOutline(kWhite, 2);
        name.setString(item ? item->name : "");
    }
    pictureAt(kindPicture, kPetTypeTag, {150, 150}, pet->petType == 1 ? "item_22007" : "item_22044");
    setPetSource(pet);
}

}  // namespace kyv
