/*
 * Builds the album's scrolling grid from the missions of one kind and keeps one cell selected,
 * whose details fill the nodes beside it. The three init methods for items, pets and animals
 * differ in how they make a cell; buildList does the rest, setting pageKind_, placing cells and
 * claim buttons and selecting the first cell. Later a tap or jumpToScrollView runs leaveSelection,
 * select and setCurrentNode in this order, and setCurrentNode branches on pageKind_. Claims only
 * send a request through WSManager; rewardBtnCallback and singleRewardBtnCallback redraw the
 * buttons. initUI must have bound the nodes before a list is built.
 */
#include "views/album/CollectionItemView.h"

#include <cmath>

#include "engine/animation/Skeleton.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "foundation/events/EventMgr.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "net/WSManager.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/PetProvider.h"
#include "views/album/CollectionItemNode.h"
#include "views/common/UINodeManager.h"
#include "world/objects/animals/AnimalProvider.h"

namespace kyv {
namespace {

constexpr int kPerRow = 5;
constexpr float kFirstColumn = 96.5f;
constexpr float kColumnStep = 193;
constexpr float kTopMargin = 15;
constexpr float kClaimX = 1002;

/// The two grids: items, and the pets' and farm animals' taller skeletons on shorter cells. Both pages' claim buttons
/// are the same tall picture, so both write "领取" and the count where they stand apart on it: lower, the two
/// characters would sit on the count.
struct GridRows {
    // Up to this many rows the scroll area keeps the inner height it has; more rows make buildList
    // compute a new one.
    int rowsKept;
    float cellHeight;
    float gap;
    // Must equal cellHeight plus gap, as in 215 + 18 = 233: buildList sums the inner height from
    // those two but places the rows by this step.
    float pitch;
    float labelY;
    float countY;
};
constexpr GridRows kItemRows{3, 215, 18, 233, 85, 30};
constexpr GridRows kCreatureRows{4, 175, 50, 225, 85, 30};

constexpr int kClaimLabelTag = 1;
constexpr int kClaimCountTag = 2;
constexpr Vec2 kReceivedCount{37, 24};
constexpr std::string_view kGreyButton = "ui/collection/greyBtn.png";
constexpr std::string_view kGreenButton = "ui/collection/greenBtn.png";

// Rounds up: 5 entries take one row, 7 take two, and an empty mission takes none.
int rowsOf(const CollectionMission& mission) {
    return (static_cast<int>(mission.require.size()) + kPerRow - 1) / kPerRow;
}

// Zero both when there is no set of items yet and when the item is not in it, so callers need no
// check of their own.
int collectedItems(int itemId) {
    const auto& sets = CollectionSystem::instance->collections;
    const auto items = sets.find(CollectionType::Item);
    if (items == sets.end()) {
        return 0;
    }
    const auto found = items->second.find(itemId);
    return found == items->second.end() ? 0 : found->second;
}

}  // namespace

Ref<CollectionItemView> CollectionItemView::create() {
    return createView<CollectionItemView>("game/collection/collectionFrame.csb");
}

// The skeletons' textures are asked to go by their bare stems, which name no texture: nothing is freed, as before.
CollectionItemView::~CollectionItemView() {
    for (const auto& [id, stem] : skeletonPaths_) {
        const std::optional<std::filesystem::path> file = files::find(stem);
        textures::drop(file ? file->string() : stem);
    }
}

void CollectionItemView::initUI() {
    frame_ = &widget("frame");
    priceNode_ = &widget<Node>("priceNode");
    itemDetail_ = &widget<Node>("itemDetail");
    seasonNode_ = &widget<Node>("seasonNode");
    sourceNode_ = &widget<Node>("sourceNode");
    needNode_ = &widget<Node>("needNode");
    childNode_ = &widget<Node>("childNode");
    rewardBtn_ = &widget<ui::Image>("rewardBtn");
    rewardT_ = &widget<ui::Text>("rewardT");
    scroll_ = &widget<ui::ScrollView>("scrollview");
}

void CollectionItemView::bindEvents() {
    // Passes on whether the panel is open now; setCurrentNode and closePopUps reset that flag
    // whenever they hide the panel.
    onReleaseOf(widget("priceImg"), [this] { setPriceNode(pricePanelShown_); });
    onReleaseOf(widget("frame"), [this] { closePopUps(); });
}

// Finds the text by its tag or creates it. Font size, anchor and position count only on creation,
// so a caller whose line can move must set the position itself afterwards.
ui::Text& CollectionItemView::taggedText(Node& parent, int tag, float fontSize, Vec2 anchor, Vec2 position) {
    if (auto* text = parent.childByTag<ui::Text>(tag)) {
        return *text;
    }
    auto& text = addAt<ui::Text>(parent, position, anchor, "", "", fontSize);
    text.setTextColor(kBlack);
    text.setTag(tag);
    return text;
}

// Null for pets and farm animals as well, because only initItemData records its cells here.
CollectionItemNode* CollectionItemView::cellOf(int itemId) const {
    const auto found = cellsById_.find(itemId);
    return found == cellsById_.end() ? nullptr : found->second.get();
}

ui::Image* CollectionItemView::claimButtonOf(int missionId) const {
    const auto found = claimButtons_.find(missionId);
    return found == claimButtons_.end() ? nullptr : found->second;
}

Node* CollectionItemView::popUp(int tag) const { return childNode_->childByTag(tag); }

// Item cells are taken from the shared node cache where possible and filled again. Pets and farm
// animals get new cells each time.
void CollectionItemView::initItemData(CollectionChildType kind) {
    auto& cache = UINodeManager::instance->nodeMap[NODENAME::CollectionItem];
    buildList(kind, false, [this, &cache](int id) {
        // One node cannot stand twice: an id that a page asks for again gets a cell of its own.
        Ref<CollectionItemNode> cell;
        if (!cellsById_.contains(id)) {
            if (const auto cached = cache.find(id); cached != cache.end()) {
                cell = Ref<CollectionItemNode>(dynamic_cast<CollectionItemNode*>(cached->second.get()));
            }
        }
        // Covers three cases: the id is not cached, it already has a cell on this page, or the
        // cached node is of another class and the cast gave null.
        if (!cell) {
            cell = CollectionItemNode::create();
        }
        if (cell) {
            // A cached cell may still hang in the page that used it last, and a node must leave
            // its old parent before buildList adds it here.
            cell->removeFromParent();
            cell->setData(CollectionSystem::instance->checkItemType(id), id);
            // For an id that occurs twice the first cell stays recorded, so jumpToScrollView goes
            // to the first one.
            cellsById_.try_emplace(id, cell);
        }
        return cell;
    });
}

void CollectionItemView::initPetData(CollectionChildType kind) {
    buildList(kind, true, [](int id) {
        Ref<CollectionItemNode> cell = CollectionItemNode::create();
        if (cell) {
            cell->setPetData(CollectionSystem::instance->checkPetType(id), id);
        }
        return cell;
    });
}

void CollectionItemView::initAnimalData(CollectionChildType kind) {
    buildList(kind, true, [](int id) {
        Ref<CollectionItemNode> cell = CollectionItemNode::create();
        if (cell) {
            cell->setAnimalData(CollectionSystem::instance->checkAnimalType(id), id);
        }
        return cell;
    });
}

void CollectionItemView::buildList(CollectionChildType kind, bool creatures,
                                   const std::function<Ref<CollectionItemNode>(int id)>& makeCell) {
    // Set before anything else, since the background, the claim buttons and the details of the
    // first cell all depend on it.
    pageKind_ = kind;
    scroll_->removeAllChildren();
    setChilTypeBg();
    if (creatures) {
        // Pets and farm animals have no rewards by amount, and setCurrentNode returns for them
        // before it reaches setCurrentItemSingle, so the button is hidden here.
        rewardBtn_->setVisible(false);
        rewardT_->setVisible(false);
    }
    const GridRows& grid = creatures ? kCreatureRows : kItemRows;

    const std::vector<CollectionMission> missions = CollectionSystem::instance->getCollectionMission(kind);
    int rows = 0;
    for (const CollectionMission& mission : missions) {
        rows += rowsOf(mission);
    }
    if (rows > grid.rowsKept) {
        // Four rows of items give 215 * 4 + 18 * 3 + 15 = 929; five rows of creatures give 175 * 5
        // + 50 * 4 + 15 = 1090.
        const float height = grid.cellHeight * rows + grid.gap * (rows - 1) + kTopMargin;
        scroll_->setInnerSize({scroll_->innerSize().width, height});
    }
    const float top = scroll_->innerSize().height;

    int row = 0;
    for (std::size_t index = 0; index < missions.size(); ++index) {
        const CollectionMission& mission = missions[index];
        for (std::size_t j = 0; j < mission.require.size(); ++j) {
            const int id = mission.require[j].first;
            // Each mission starts on a row of its own. In an item mission starting at row 2, the
            // eighth entry has j = 7, so it stands in column 2 of row 3: x is 482.5 and y is 714
            // below the top.
            const Vec2 position{
                kFirstColumn + kColumnStep * static_cast<float>(j % kPerRow),
                top - grid.pitch * static_cast<float>(row + static_cast<int>(j) / kPerRow) - kTopMargin};
            const Ref<CollectionItemNode> cell = makeCell(id);
            if (!cell) {
                // The position comes from j, so a cell that could not be made leaves its place
                // empty and the others stay where they belong.
                continue;
            }
            cell->setPosition(position);
            scroll_->addChild(cell);

            auto& area = addAt<ui::Layout>(*scroll_, position, {0.5f, 1});
            area.setSize({173, grid.cellHeight});
            // The handler keeps a plain pointer; the scroll view owns both the cell and the area
            // over it.
            CollectionItemNode* tapped = cell.get();
            onReleaseOf(area, [this, type = mission.type, tapped, id] { tapCell(type, tapped, id); });

            // The page opens with its first entry selected, so that the details are not blank.
            if (index == 0 && j == 0) {
                select(tapped);
                setCurrentNode(id);
            }
        }
        // The button stands level with the mission's first row, so it is placed before row moves
        // past the mission.
        placeClaimButton(mission, top - grid.pitch * static_cast<float>(row) - kTopMargin, creatures);
        row += rowsOf(mission);
    }
}

void CollectionItemView::tapCell(CollectionType missionType, CollectionItemNode* cell, int id) {
    leaveSelection(true, missionType);
    select(cell);
    setCurrentNode(id);
}

// Leaving a cell that was built new reads it: its mark goes, the server hears of it and the album's dots follow.
void CollectionItemView::leaveSelection(bool checkType, CollectionType missionType) {
    CollectionItemNode* previous = selectedCell();
    if (!previous) {
        return;
    }
    previous->resetBg(false);
    if (previous->isNew) {
        previous->setNewBg(true);
        const CollectionType pageType = pageKind_ == CollectionChildType::Pet         ? CollectionType::Pet
                                        : pageKind_ == CollectionChildType::Livestock ? CollectionType::Animal
                                                                                      : CollectionType::Item;
        // The mark is hidden in any case, but after a tap the entry is reported as read only if
        // the tapped cell's mission is of the page's own type. A jump passes false and skips this
        // comparison.
        if (!checkType || missionType == pageType) {
            CollectionSystem& codex = *CollectionSystem::instance;
            switch (pageType) {
                case CollectionType::Pet: codex.setPetUnread(previous->entryId, 1); break;
                case CollectionType::Animal: codex.setAnimalUnread(previous->entryId, 1); break;
                default: codex.setItemUnread(previous->entryId, 1); break;
            }
            postEvent(GameCustomEvent::COLLECTION_BTN_WARNING);
        }
    }
    // Popped last, because this entry's reference may be what keeps the previous cell alive while
    // it is used above.
    selectedCell_.pop_front();
}

// Adds at the back while leaveSelection takes from the front, so a change of selection must leave
// first to keep a single entry.
void CollectionItemView::select(CollectionItemNode* cell) {
    cell->resetBg(true);
    selectedCell_.push_back(Ref<CollectionItemNode>(cell));
}

// Does nothing for an id that has no recorded cell, and the present selection then stays.
void CollectionItemView::jumpToScrollView(int id) {
    const auto found = cellsById_.find(id);
    if (found == cellsById_.end()) {
        return;
    }
    CollectionItemNode* cell = found->second.get();
    leaveSelection(false, CollectionType::Item);
    select(cell);
    setCurrentNode(id);
    const float height = scroll_->innerSize().height;
    // The scroll percentage counts from the top while y counts from the bottom. With a height of
    // 929 a cell in the second row has y = 681, which gives about 27 percent. The test avoids a
    // division by zero.
    if (height > 0) {
        scroll_->scrollToPercentVertical(100 - 100 * cell->position().y / height, 0);
    }
}

// Shows the entry in the way of the page's kind. The price panel and item tooltip belong to the
// former entry, so they are closed first, together with their flags.
void CollectionItemView::setCurrentNode(int id) {
    priceNode_->setVisible(false);
    pricePanelShown_ = false;
    childNode_->removeChildByTag(1);
    sourceTipShown_ = false;

    if (pageKind_ == CollectionChildType::Livestock) {
        currentAnimal_ = &AnimalProvider::instance->getAnimalData(id);
        setCurrentAniaml(currentAnimal_);
        setLevelLock(currentAnimal_);
        return;
    }
    if (pageKind_ == CollectionChildType::Pet) {
        currentPet_ = PetProvider::getInstance()->getById(id);
        if (!currentPet_) {
            log::warning("album: no pet {}", id);
            return;
        }
        setCurrentPet(currentPet_);
        setLevelLock(currentPet_);
        return;
    }
    Item* item = ItemProvider::instance->getTemplate(id);
    // Returns before currentItem_ changes, so it still names the last item that was found.
    if (!item) {
        log::warning("album: no item {}", id);
        return;
    }
    currentItem_ = item;
    switch (pageKind_) {
        case CollectionChildType::Food:
            setCurrentItem(item);
            setDishSource(item);
            setItemSpT(item);
            break;
        case CollectionChildType::Building: setCurrentBuildItem(item); break;
        case CollectionChildType::Plant:
            setCurrentItem(item);
            setPlantSource(item);
            setItemSpT(item);
            break;
        // Fish and ore return here by themselves, so the level lock below is not set for them.
        case CollectionChildType::Fish:
            setCurrentItem(item);
            setSeaFoodSource(item);
            setCurrentItemSingle(id);
            return;
        case CollectionChildType::Ore:
            setCurrentItem(item);
            setMineSource(item);
            setCurrentItemSingle(id);
            return;
        // Buildings, products and garments call setCurrentItem within their own methods, so it is
        // missing here on purpose of order: their lookups follow it directly.
        case CollectionChildType::Product: setProduectItem(item); break;
        case CollectionChildType::Clothes: setClothItem(item); break;
        default: return;
    }
    setCurrentItemSingle(id);
    setLevelLock(item);
}

// Nodes and flags must be reset together. A flag left true would make the next tap on a cell or
// place only close a tooltip that is no longer there.
void CollectionItemView::closePopUps() {
    priceNode_->setVisible(false);
    childNode_->removeChildByTag(1);
    childNode_->removeChildByTag(2);
    pricePanelShown_ = false;
    sourceTipShown_ = false;
    placeTipShown_ = false;
}

// Sets the background for the whole page. Buildings and garments change it again for each entry,
// according to its recipe or item type.
void CollectionItemView::setChilTypeBg() {
    std::string_view picture;
    switch (pageKind_) {
        case CollectionChildType::Food: picture = "ui/collection/dishType.png"; break;
        case CollectionChildType::Building:
        case CollectionChildType::Pet:
        case CollectionChildType::Plant: picture = "ui/collection/buildType.png"; break;
        case CollectionChildType::Livestock: picture = "ui/collection/livestockType.png"; break;
        case CollectionChildType::Fish: picture = "ui/collection/seafoodType.png"; break;
        case CollectionChildType::Ore: picture = "ui/collection/mineType.png"; break;
        case CollectionChildType::Product: picture = "ui/collection/productType.png"; break;
        case CollectionChildType::Clothes: picture = "ui/collection/clothesType.png"; break;
        default: return;
    }
    setPicture("childTag", picture);
}

// Rewards

void CollectionItemView::placeClaimButton(const CollectionMission& mission, float top, bool creatures) {
    const GridRows& grid = creatures ? kCreatureRows : kItemRows;
    auto& button = addAt<ui::Image>(*scroll_, {kClaimX, top}, {0.5f, 1});
    button.setTouchEnabled(true);
    PLabel& label = addLabel(button, "领取", 34, {37, grid.labelY}, {0.5f, 0.3f});
    // The width equals the font size, so the characters stand one below another, and the negative
    // spacing draws them together.
    label.setDimensions(34, 0);
    label.setLineSpacing(-13);
    label.setTag(kClaimLabelTag);

    const CollectionSystem& codex = *CollectionSystem::instance;
    const int have = codex.checkMissionFinshAmount(pageKind_, mission.type, mission.missionId);
    const int need = static_cast<int>(mission.require.size());
    auto& count = addAt<ui::Text>(button, {37, grid.countY}, {0.5f, 0}, fmt::format("{}/{}", have, need), "", 26);
    count.setTextColor(kBlack);
    count.setTag(kClaimCountTag);

    // Three looks follow: grey while entries are lacking, grey with the received caption once the
    // reward was taken, green in between. With 4 of 5 entries the button is grey and reads 4/5.
    const bool claimable = have >= need;
    if (!claimable) {
        button.setPicture(kGreyButton);
    } else if (codex.checkMissionReward(mission.missionId)) {
        label.setString("已领取");
        if (!creatures) {
            count.setPosition(kReceivedCount);
        }
        button.setPicture(kGreyButton);
    } else {
        button.setPicture(kGreenButton);
    }
    claimButtons_[mission.missionId] = &button;
    // claimable is fixed when the button is built. Whether the reward was already taken can change
    // later, so tapClaim asks for that at the moment of the tap.
    onReleaseOf(button, [this, id = mission.missionId, claimable] {
        if (claimable) {
            tapClaim(id);
        }
    });
}

// Only sends the request; the button keeps its look until rewardBtnCallback changes it.
void CollectionItemView::tapClaim(int missionId) {
    if (!CollectionSystem::instance->checkMissionReward(missionId)) {
        WSManager::instance->setCollectionMissionReward(missionId);
    }
}

// Gives the button the received look without building the list again. A mission that has no button
// on this page is ignored.
void CollectionItemView::rewardBtnCallback(int missionId) {
    ui::Image* button = claimButtonOf(missionId);
    if (!button) {
        return;
    }
    if (auto* label = button->childByTag<PLabel>(kClaimLabelTag)) {
        label->setString("已领取");
    }
    button->setPicture(kGreyButton);
    if (Node* count = button->childByTag(kClaimCountTag)) {
        count->setPosition(kReceivedCount);
    }
}

// The button is visible only for an item that has rewards by amount, so its visibility tells
// whether there is anything to refresh.
void CollectionItemView::singleRewardBtnCallback() {
    if (currentItem_ && rewardBtn_->isVisible()) {
        setCurrentItemSingle(currentItem_->itemId);
    }
}

void CollectionItemView::setCurrentItemSingle(int itemId) {
    const CollectionSystem& codex = *CollectionSystem::instance;
    if (!codex.checkSingleMissionExist(itemId)) {
        rewardBtn_->setVisible(false);
        rewardT_->setVisible(false);
        return;
    }
    rewardBtn_->setVisible(true);
    std::optional<CollectionSingleMission> target;
    // Takes the first rung not yet rewarded, so the rungs must come in the order in which they are
    // claimed. With rungs of 10, 50 and 100 and the first one taken, the target is 50. A count of
    // -1 ends the ladder without a target.
    for (const CollectionSingleMission& rung : codex.getSingleRewardData(itemId)) {
        if (!codex.checkSingleMissionReward(rung.id)) {
            if (rung.count != -1) {
                target = rung;
            }
            break;
        }
    }
    rewardT_->setString(target ? fmt::format("数量达{}份可领取奖励", target->count) : std::string("已全部领取"));
    rewardT_->setVisible(true);

    const CollectionItemNode* cell = selectedCell();
    // An entry that still counts as missing shows as zero, whatever amount is stored for it.
    const bool held = cell && cell->entryState != CollectionItemNode::State::Missing;
    const int have = held ? collectedItems(itemId) : 0;
    rewardBtn_->setPicture(target && have >= target->count ? "ui/collection/getReward.png" : "ui/newSquad/greyBtn.png");
    // The target is copied into the handler, while the state and amount are read again on release,
    // so the picture drawn earlier does not decide whether a request is sent.
    onReleaseOf(*rewardBtn_, [itemId, target] {
        const CollectionSystem& system = *CollectionSystem::instance;
        if (target && system.checkItemType(itemId) != CollectionSystem::EntryState::Missing &&
            collectedItems(itemId) >= target->count) {
            WSManager::instance->setCollectionSingleReward(target->id);
        }
    });
}

}  // namespace kyv
