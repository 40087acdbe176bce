/*
 * Fills a grid with the accessories that cards wear and those in the backpack, shows the picked
 * one's detail, and puts it on a card or takes it off. Picking a cell copies its entry into
 * `current_` and its record id into `accessoryId_`, and later steps look both up again instead of
 * holding pointers. `enterMode` then hands the same cell list and layer to one of two modes, and
 * each stores in `commit_` what the commit button runs. Events rebuild the grid or refresh the
 * running mode.
 */
#include "views/cards/AccessoryView.h"

#include "core/screens/popups/CommonPop_Small.h"
#include "engine/ui/Controls.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/AccessoriesManager.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/AccessoryItem.h"
#include "views/common/Progress.h"

namespace kyv {
namespace {

constexpr GridShape kBrowse{.columns = AccessoryView::kColumns,
                            .step = {141, AccessoryView::kRowStep},
                            .margin = {69.5f, 0},
                            .cellSize = {125, AccessoryView::kCellHeight},
                            .endsAtCells = true};
constexpr GridShape kMaterials{.columns = AccessoryView::kColumns,
                               .step = {143, AccessoryView::kRowStep},
                               .margin = {62.5f, 0},
                               .cellSize = {125, AccessoryView::kCellHeight},
                               .endsAtCells = true};

// Both arrays run parallel to the values given to `fillProperty`: build, trade, craft, stamina.
// Reordering one of the three alone would put wrong names or icons beside the numbers.
constexpr std::array kAttributeNames = {"营造", "商业", "生产", "气力"};
constexpr std::array kAttributeIcons = {"ui/newCardView/build.png", "ui/newCardView/trade.png",
                                        "ui/newCardView/craft.png", "ui/newCardView/sp.png"};
// These tags are looked up under the `frame` widget. `kPreviewTag` is 1 as well, but it belongs to
// a child of the view itself, so the two do not meet.
constexpr int kPictureTag = 1;
constexpr int kSkillTextTag = 2;
constexpr int kDescriptionTag = 3;
constexpr float kPictureScale = 0.7f;
constexpr Vec2 kPicturePlace{100, 480};
constexpr Vec2 kSkillTextPlace{63, 380};
constexpr Vec2 kDescriptionPlace{63, 255};
constexpr float kTextWidth = 350;
/// The card screens' ability icons, small enough to end where their text begins and to keep clear of the line before.
constexpr float kAttributeIconScale = 0.42f;

// The fallback cap has to match the length of the level table, so a table that grows or shrinks
// without `kTopLevel` stops the build.
static_assert(AccessoryView::kTopLevel == std::ssize(accessoryLevelSplit));

// Reuses the label with this tag if the frame has one. Place, width and spacing are set on
// creation, so a later call with another `place` changes the text only.
void showLabel(Node& frame, int tag, const std::string& text, Vec2 place) {
    if (auto* label = frame.childByTag<PLabel>(tag)) {
        label->setString(text);
        return;
    }
    PLabel& label = addLabel(frame, text, 24, place, {0, 1});
    label.setTag(tag);
    label.setDimensions(kTextWidth, 0);
    label.setLineSpacing(-10);
}

}  // namespace

// A worn accessory is reached through its wearer, not through a slot. The entry therefore follows
// the card: once the card wears nothing the result is null, and if it wears another accessory by
// then, that one is returned.
Item* AccessoryView::Entry::item() const {
    if (wearerId < 1) {
        return kept.get();
    }
    const CharacterCard* wearer = CharacterSystem::instance->getById(wearerId);
    return wearer && wearer->accessory ? wearer->accessory.get() : nullptr;
}

// Classes count from 1 and the limits from 0, so class 2 reads `levelLimits[1]`. A class outside
// the row is logged and gives none, which leaves the fallback to the caller: level displays use
// `kTopLevel`, the class-up text stays blank.
std::optional<int> levelCapOf(const Accessory& accessory, int skillLevel) {
    if (skillLevel >= 1 && skillLevel <= std::ssize(accessory.levelLimits)) {
        return accessory.levelLimits[skillLevel - 1];
    }
    log::warning("accessory {} of item {} has no level limit for class {}", accessory.id, accessory.itemId, skillLevel);
    return std::nullopt;
}

AccessoryView::AccessoryView() : browseGrid_(kBrowse), materialGrid_(kMaterials) {}

AccessoryView::~AccessoryView() = default;

Ref<AccessoryView> AccessoryView::create() {
    return createView<AccessoryView>("game/vudize/Accessories.csb", {"plist/accessories.plist"});
}

void AccessoryView::initUI() {
    adaptiveMaskLayer("hide_bg");
    auto& scroll = widget<ui::ScrollView>("scroll");
    areas_ = &scroll.add<Node>();
    // Cells get a layer of their own, so that `clearScroll` can drop them all and leave the node
    // that the grids are bound to.
    cellLayer_ = &scroll.add<Node>();
    browseGrid_.bind(scroll, areas_.get());
    materialGrid_.bind(scroll, areas_.get());
}

void AccessoryView::bindEvents() {
    onRelease("hide_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::Accessory, true); });
    onTap("upgrade", [this] { enterMode(true); });
    // The `unequip` button enters the class-up mode; taking an accessory off goes through
    // `unEquip`.
    onTap("unequip", [this] { enterMode(false); });
    onTap("btnImg", [this] {
        // No mode has set an action before the first `enterMode`, and calling an empty
        // `std::function` throws.
        if (commit_) {
            commit_();
        }
    });
    browseGrid_.onTouch = [this](int index, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            selectCell(index);
        }
    };
    materialGrid_.onTouch = [this](int index, const Touch& touch) {
        if (touch.phase == TouchPhase::Ended) {
            touchMaterial(index);
        }
    };
    addEvent(GameCustomEvent::GETDATE_TREASURE_VIEW, [this] { initScroll(); });
    // Both refreshes check the mode themselves, so an event meant for the other mode, or one that
    // comes while browsing, changes nothing.
    addEvent(GameCustomEvent::UPDATE_TREASURE_UPSKILL_VIEW, [this] { refreshLevelUp(); });
    addEvent(GameCustomEvent::UPDATE_TREASURE_UPCLASS_VIEW, [this] { refreshClassUp(); });
}

// Null is kept as id 0. `worn` holds only until an accessory is shown, since `setCurrentItem`
// derives the flag anew from the item's owner.
void AccessoryView::getData(CharacterCard* card, bool worn) {
    cardId_ = card ? card->id : 0;
    isWorn_ = worn;
}

CharacterCard* AccessoryView::card() const { return CharacterSystem::instance->getById(cardId_); }

Accessory* AccessoryView::currentAccessory() const { return AccessoriesManager::instance->getById(accessoryId_); }

// Either grid may be the filled one, so both go to zero. `chosen_` is left alone and still holds
// its cells; whoever refills the material grid has to clear it.
void AccessoryView::clearScroll() {
    cellLayer_->removeAllChildren();
    cells_.clear();
    browseGrid_.resize(0);
    materialGrid_.resize(0);
}

// One index serves `entries_`, `cells_` and the grid positions, so the three are filled in the
// same order. With 2 wearers and 3 stacks, cells 0 and 1 are worn and cells 2 to 4 come from the
// backpack.
void AccessoryView::initScroll() {
    clearScroll();
    setShown("preLoading", false);
    entries_.clear();
    for (const CharacterCard* wearer : CharacterSystem::instance->getCards()) {
        if (wearer->accessory) {
            entries_.push_back({.wearerId = wearer->id});
        }
    }
    for (const Item* item : Backpack::instance->getItemListByTypeId(ItemType::Accessory)) {
        entries_.push_back({.kept = KeptItem(item)});
    }
    browseGrid_.resize(static_cast<int>(entries_.size()));
    for (int index = 0; index < std::ssize(entries_); ++index) {
        const Ref<AccessoryItem> cell = AccessoryItem::create();
        cell->setData(*entries_[index].item());
        cell->setPosition(browseGrid_.position(index));
        cellLayer_->addChild(cell);
        cells_.push_back(cell);
    }
    // Must come before `selectCell`, which would otherwise take the highlight off an index of the
    // old grid, perhaps past the end of the new one. With no entries `current_` stays empty, and
    // `enterMode` and `unEquip` then do nothing.
    selected_.reset();
    current_.reset();
    if (!entries_.empty()) {
        selectCell(0);
    }
}

void AccessoryView::selectCell(int index) {
    if (index < 0 || index >= std::ssize(cells_) || !entries_[index].item()) {
        return;
    }
    if (selected_) {
        cells_[*selected_]->resetBg(false);
        cells_[*selected_]->setShown("status", false);
    }
    cells_[index]->resetBg(true);
    cells_[index]->setShown("status", true);
    selected_ = index;
    // A copy, not an index: the level-up mode refills `cells_` with materials while this entry
    // stays the accessory being raised.
    current_ = entries_[index];
    setCurrentItem(entries_[index]);
}

void AccessoryView::setCurrentItem(const Entry& entry) {
    const Item* item = entry.item();
    if (!item) {
        return;
    }
    accessoryId_ = item->portalId;
    // Drops the level text that a material preview leaves on the view. `upDatePreLoading` relies
    // on this when the last material is unchosen.
    removeChildByTag(kPreviewTag);
    setShown("preLoading", false);
    isWorn_ = item->ownerCardId >= 1;
    wearerCardId_ = isWorn_ ? item->ownerCardId : 0;
    ui::Image& frame = widget<ui::Image>("frame");
    if (auto* picture = frame.childByTag<ui::Image>(kPictureTag)) {
        picture->setPicture(item->frameName);
    } else {
        addAt<ui::Image>(frame, kPicturePlace, kCenter, item->frameName).setTag(kPictureTag);
        frame.childByTag(kPictureTag)->setScale(kPictureScale);
    }
    const Accessory* accessory = currentAccessory();
    setText("nameT", accessory ? accessory->name : item->name);
    // Until its registration comes back an accessory shows its picture and name only.
    for (const char* name : {"levelT", "expT", "loading", "property"}) {
        setShown(name, accessory != nullptr);
    }
    // The picture has already changed, so the previous accessory's texts must go or they would
    // stand beside the wrong one.
    if (!accessory) {
        frame.removeChildByTag(kSkillTextTag);
        frame.removeChildByTag(kDescriptionTag);
        return;
    }
    showLabel(frame, kSkillTextTag, accessory->skillDescription, kSkillTextPlace);
    showLabel(frame, kDescriptionTag, accessory->description, kDescriptionPlace);
    upDateCurrAccessory(*accessory);
}

void AccessoryView::upDateCurrAccessory(const Accessory& accessory) {
    fillProperty({accessory.build, accessory.trade, accessory.craft, accessory.stamina});
    upDateExp(accessory);
}

void AccessoryView::fillProperty(const std::array<int, 4>& values) {
    Node& property = widget<Node>("property");
    property.removeAllChildren();
    // Counts the shown values only, so zeros leave no gap. Values {5, 0, 3, 2} put build at (0,
    // 0), craft at (133, 0) and stamina at (0, -30), while `kind` still picks the right name and
    // icon.
    int line = 0;
    for (std::size_t kind = 0; kind < values.size(); ++kind) {
        if (values[kind] <= 0) {
            continue;
        }
        const Vec2 place{static_cast<float>(line % 2) * 133, -static_cast<float>(line / 2) * 30};
        addAt<ui::Image>(property, place, kCenter, kAttributeIcons.at(kind)).setScale(kAttributeIconScale);
        addLabel(property, fmt::format("{}+{}", kAttributeNames.at(kind), values[kind]), 24, place + Vec2{15, 0},
                 kLeftMiddle);
        ++line;
    }
}

void AccessoryView::upDateExp(const Accessory& accessory) {
    setText("levelT",
            fmt::format("{}级/{}级", accessory.level, levelCapOf(accessory, accessory.skillLevel).value_or(kTopLevel)));
    setShown("levelT", true);
    setText("expT", fmt::format("{}/{}", accessory.exp, accessory.expMax()));
    auto& bar = widget<ui::LoadingBar>("loading");
    bar.setVisible(true);
    // Experience at or above the maximum is pinned to a full bar, so `percentOf` is asked only for
    // a part below its whole.
    bar.setPercent(accessory.exp >= accessory.expMax() ? 100 : percentOf(accessory.exp, accessory.expMax()));
}

// Only asks; nothing changes before the player confirms. An unworn accessory needs the view's card
// to exist and to wear nothing, otherwise no question appears.
void AccessoryView::unEquip() {
    const Item* item = currentItem();
    if (!item) {
        return;
    }
    std::string question;
    if (isWorn_) {
        const CharacterCard* wearer = CharacterSystem::instance->getById(wearerCardId_);
        question = fmt::format("是否卸下{}的{}宝具", wearer ? wearer->name : "", item->name);
    } else {
        const CharacterCard* wearing = card();
        if (!wearing || wearing->accessory) {
            return;
        }
        question = fmt::format("是否佩戴{}宝具", item->name);
    }
    auto* pop = UIViewMgr::getInstance()->showView<CommonPop_Small>(UINAME::CommonPopSmall);
    if (!pop) {
        return;
    }
    pop->setCardContent(question, true);
    // The question can outlast this view, and the weak handle then turns the answer into nothing.
    pop->setOkButtonCallBack([self = Weak<AccessoryView>(this)] {
        if (self) {
            self->confirmWearing();
        }
    });
}

// Looks everything up again, since the card or the item may have changed while the question was
// open.
void AccessoryView::confirmWearing() {
    if (isWorn_) {
        CharacterCard* wearer = CharacterSystem::instance->getById(wearerCardId_);
        if (!wearer || !wearer->unequipAccessory()) {
            MsgMgr::getInstance()->showMsg("卸载失败！");
            return;
        }
    } else {
        CharacterCard* wearing = card();
        Item* item = currentItem();
        if (!wearing || wearing->accessory || !item) {
            return;
        }
        wearing->equipAccessory(item);
    }
    postEvent(GameCustomEvent::UPDATE_CARD_ACCESSORY_VIEW);
    // The accessory has moved between the worn and the backpack entries, which shifts the indices,
    // so the whole grid is rebuilt and its first cell selected.
    initScroll();
}

// A one-way step: `modeChosen_` blocks every later call. It needs the item and its record, so an
// accessory still waiting for its registration cannot enter a mode.
void AccessoryView::enterMode(bool levelUp) {
    if (modeChosen_ || !currentItem() || !currentAccessory()) {
        return;
    }
    for (const char* name : {"upgrade", "unequip", "ungradeBtnName", "unequipBtnName"}) {
        setShown(name, false);
    }
    modeChosen_ = true;
    levelUpMode_ = levelUp;
    setShown("btnNode", true);
    if (levelUp) {
        setText("btnName", "升级");
        // Cleared first, because `initUpgrade` ends in a preview that reads `chosen_`.
        chosen_.clear();
        initUpgrade();
    } else {
        initUpClass();
        setText("btnName", "升阶");
        setShown("upClass", true);
    }
}

}  // namespace kyv
