// Where the shown entry comes from and what it costs, with the tooltips that its lines open.

#include <algorithm>

#include "actors/npc/Npc.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Utf8.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Tables.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/crafting/CraftManager.h"
#include "systems/items/ItemProvider.h"
#include "systems/pets/PetProvider.h"
#include "views/album/CollectionAnimalProductNode.h"
#include "views/album/CollectionDetailNode.h"
#include "views/album/CollectionItemNavigateView.h"
#include "views/album/CollectionItemNode.h"
#include "views/album/CollectionItemView.h"
#include "views/album/MainCollectionView.h"
#include "views/album/TipsPanel.h"
#include "world/objects/animals/AnimalProvider.h"
#include "world/objects/farming/CropDataProvider.h"

namespace kyv {
namespace {

// Fills the parts of the album page that explain the selected entry: source lines and workshop
// pictures under sourceNode_, costs, growth stages or gift lists under needNode_, and tooltips
// under childNode_. The by-kind methods find the entry's source through sourceOf, which reads
// pageKind_, so the page's kind must be set first. Children are found again by tag and rewritten
// in place, so a path that has nothing to show must remove what the former entry left. Taps
// convert their position with inPopUpLayer and then toggle one of two tooltips, whose open state
// is kept in sourceTipShown_ and placeTipShown_.
enum SourceTag : int { kLabel = 1, kName = 2, kText = 3, kIcon = 4, kPicture = 5, kPickaxe = 6 };
// These two tags belong to children of needNode_, so they lie outside the tag loop of
// clearSources, which empties that whole node instead.
constexpr int kOreCellTag = 7;
constexpr int kOreAreaTag = 8;
// The tooltip tags may repeat the values of kLabel and kName because they are given to children of
// childNode_, not of sourceNode_. setCurrentNode and closePopUps remove them by the bare numbers 1
// and 2, so a change here must be made there too.
constexpr int kTipTag = 1;
constexpr int kPlaceTag = 2;
constexpr Color kNameColor{225, 180, 86};
constexpr Color kAlbumButtonColor{225, 188, 103};
constexpr Color kGiftColor{142, 162, 167};
constexpr int kBuildingItemForTools = 36202;
constexpr std::size_t kTipLength = 255;

bool listed(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

/// The recipe that a source names, or null when it names none that crafting knows.
const CraftRecipe* recipeOf(const CollectionSource& source) {
    const auto recipeId = source.sourceMap.find(CollectionSourceType::Recipe);
    return recipeId == source.sourceMap.end() ? nullptr : CraftManager::instance->getRecipe(recipeId->second);
}

// An empty view means that the recipe type has no picture; setProduectItem then removes the old
// one. The views point at literals, so they stay valid for as long as a caller wants them.
std::string_view workshopPicture(int recipeType) {
    switch (recipeType) {
        case 4: return "ui/collection/millRecipe.png";
        case 5: return "ui/collection/forgeRecipe.png";
        case 6: return "ui/collection/fodderRecipe.png";
        case 11: return "ui/collection/jewelRecipe.png";
        case 12: return "ui/collection/drinkRecipe.png";
        case 13: return "ui/collection/perfumeRecipe.png";
        case 14: return "ui/collection/paperRecipe.png";
        default: return {};
    }
}

}  // namespace

// Null when the current page kind has no source for the id. The check comes first because at()
// throws on a missing key. The pointer leads into the collection system's own map, so it is for
// use at once, not for keeping.
const CollectionSource* CollectionItemView::sourceOf(int id) const {
    const CollectionSystem& codex = *CollectionSystem::instance;
    if (!codex.checkSourceData(pageKind_, id)) {
        return nullptr;
    }
    return &codex.sources.at(pageKind_).at(id);
}

// Goes by way of world coordinates, because tapped nodes and tooltips have different parents. With
// unscaled nodes, a needNode_ at (100, 400) and a childNode_ at (0, 50) in the same parent turn
// the local point (199, -94) into (299, 256).
Vec2 CollectionItemView::inPopUpLayer(const Node& node, Vec2 local) const {
    return childNode_->toLocal(node.toWorld(local));
}

// Used when an entry has no source or no usable recipe. The loop runs from kLabel to kPickaxe, so
// a new tag for sourceNode_ must lie between these two, and their values must keep following each
// other without a gap.
void CollectionItemView::clearSources() {
    for (int tag = kLabel; tag <= kPickaxe; ++tag) {
        sourceNode_->removeChildByTag(tag);
    }
    needNode_->removeAllChildren();
}

// Lines

void CollectionItemView::dropNameLine() {
    // Caption, link and icon form one line and go together. The text line below has a fixed
    // position of its own and does not move up.
    for (int tag : {kLabel, kName, kIcon}) {
        sourceNode_->removeChildByTag(tag);
    }
}

// An entry without a seller must drop the line, or the former entry's seller would stay on show.
void CollectionItemView::setNpcLine(const CollectionSource& source, const std::string& label) {
    if (const auto npc = source.sourceMap.find(CollectionSourceType::Npc); npc != source.sourceMap.end()) {
        setNpcSourceNode(label, npc->second);
    } else {
        dropNameLine();
    }
}

// The line needs both the resident and the building: the building gives the icon and the id that
// the place tooltip is opened with. An unknown resident leaves the building null, so the end
// iterator is not read below.
void CollectionItemView::setNpcSourceNode(const std::string& label, int npcId) {
    const auto npc = Npc::npcTemplateMap.find(npcId);
    const Item* building =
        npc == Npc::npcTemplateMap.end() ? nullptr : ItemProvider::instance->getTemplate(npc->second.buildingid);
    if (!building) {
        log::warning("album: the seller {} is no resident with a building", npcId);
        return dropNameLine();
    }
    setNameLine(label, fmt::format("{}({})", npc->second.name, building->name), *building, 18);
}

// Serves for ore places and also for products, where setProduectItem passes the first thing that
// the recipe requires.
void CollectionItemView::setMinePlaceSourceNode(const std::string& label, int itemId) {
    const Item* place = ItemProvider::instance->getTemplate(itemId);
    if (!place) {
        log::warning("album: the place {} is no item", itemId);
        return dropNameLine();
    }
    setNameLine(label, place->name, *place, 23);
}

// Lays out caption, link and icon from left to right, each placed by the measured width of those
// before it. The strings must therefore be set before the sizes are read.
void CollectionItemView::setNameLine(const std::string& label, const std::string& name, const Item& place, float x) {
    ui::Text& caption = taggedText(*sourceNode_, kLabel, 28, {0, 1}, {x, -47});
    // A caption that is kept from the former entry retains its text; another label takes effect
    // only after the line has been dropped.
    if (caption.string().empty()) {
        caption.setString(label);
    }
    const float labelWidth = caption.size().width;
    ui::Text& link = taggedText(*sourceNode_, kName, 28, {0, 1}, {labelWidth + x, -47});
    link.setTextColor(kNameColor);
    link.setOutline(kBlack, 1);
    link.setString(name);
    // The link may be an old one, which taggedText returns where it stood, while its place depends
    // on the caption's width. A caption 140 wide with x at 18 puts it at 158.
    link.setPosition({labelWidth + x, -47});
    // The id is copied for the handler, so that nothing depends on the item reference after this
    // call. The link's position and width are read when it is released, not now.
    const int placeId = place.itemId;
    onReleaseOf(link, [this, &link, placeId] {
        const Vec2 at = inPopUpLayer(*sourceNode_, link.position()) + Vec2{link.size().width / 2, 0};
        createPlaceNode(at.x, at.y, placeId, placeTipShown_);
    });
    const Vec2 iconAt{labelWidth + link.size().width + 20, -47};
    auto* icon = sourceNode_->childByTag<ui::Image>(kIcon);
    if (!icon) {
        icon = &addAt<ui::Image>(*sourceNode_, iconAt, kLeftMiddle);
        icon->setScale(0.6f);
        icon->setTag(kIcon);
    }
    icon->setPicture(place.frameName);
    icon->setPosition(iconAt);
}

// The position is set again after the lookup because taggedText applies it only to a text it
// creates, and one page can use several heights: buildings use -45 and -82.
void CollectionItemView::setSourceText(const std::string& text, Vec2 position) {
    ui::Text& line = taggedText(*sourceNode_, kText, 28, {0, 1}, position);
    line.setBox({470, 150});
    line.setString(text);
    line.setPosition(position);
}

// Cost cells

void CollectionItemView::setRecipeSouceNode(int recipeId, float y) {
    const CraftRecipe* recipe = CraftManager::instance->getRecipe(recipeId);
    if (!recipe) {
        log::warning("album: no recipe {}", recipeId);
        // Without this the former entry's cost would stand beside the new entry.
        needNode_->removeAllChildren();
        return;
    }
    setCostCells(recipe->money, {recipe->materials.begin(), recipe->materials.end()}, y);
}

// Takes the cost from the item's own price instead of a recipe. The item must not be null.
void CollectionItemView::setItemPriceSouceNode(const Item* item, float y) {
    std::vector<std::pair<int, int>> materials;
    materials.reserve(item->price.items.size());
    for (const ItemAmount& cost : item->price.items) {
        materials.emplace_back(cost.itemId, cost.amount);
    }
    setCostCells(item->price.money, materials, y);
}

// Rebuilds all cost cells, four to a row, with the money first if there is any. Each cell gets a
// touch area laid over it at the same point, and the counter k moves on only for cells that were
// really created, so no gaps arise.
void CollectionItemView::setCostCells(int money, const std::vector<std::pair<int, int>>& materials, float y) {
    needNode_->removeAllChildren();
    int k = 0;
    auto place = [this, &k, y](const Ref<CollectionDetailNode>& cell, int id) {
        // With money and five materials the last cell has k = 5, which is column 1 of row 1: x is
        // 199 and y lies 94 below the first row.
        const Vec2 at{100 + 99 * static_cast<float>(k % 4), y - 94 * static_cast<float>(k / 4)};
        cell->setPosition(at);
        needNode_->addChild(cell);
        auto& area = addAt<ui::Layout>(*needNode_, at, {0.5f, 1});
        area.setSize({79, 79});
        onReleaseOf(area, [this, id, at] {
            // The money cell's id is -1, and the test for a positive id keeps it out of the list.
            // Listed items open the navigation view, the others toggle the tooltip.
            if (id > 0 && listed(itemNavigateWoodList, id)) {
                openNavigation(id);
                return;
            }
            const Vec2 tip = inPopUpLayer(*needNode_, at);
            createItemSourceNode(tip.x, tip.y, id, sourceTipShown_);
        });
        ++k;
    };
    if (money != 0) {
        if (const Ref<CollectionDetailNode> cell = CollectionDetailNode::create()) {
            cell->setMoney(money);
            // A negative id makes createItemSourceNode take its text from commonSourceDes instead
            // of from an item.
            place(cell, -1);
        }
    }
    for (const auto& [itemId, amount] : materials) {
        if (const Ref<CollectionDetailNode> cell = CollectionDetailNode::create()) {
            cell->setData(itemId, amount);
            place(cell, itemId);
        }
    }
}

void CollectionItemView::openNavigation(int itemId) {
    if (!CollectionSystem::instance->checkItemNavigatable(itemId)) {
        return;
    }
    if (auto* list = UIViewMgr::getInstance()->showView<CollectionItemNavigateView>(UINAME::CollectionItemNavigate)) {
        list->initData(itemId);
    }
}

// Draws the workshop and hands the recipe back, so that the caller can choose the height of the
// cost cells. On null the old costs and workshop are already gone and the caller has nothing left
// to clear. A recipe that requires nothing is still returned, only without a picture.
const CraftRecipe* CollectionItemView::setMadeIn(const CollectionSource& source, std::string_view what, int entryId,
                                                 float y, float scale) {
    const CraftRecipe* recipe = recipeOf(source);
    if (!recipe) {
        log::warning("album: {} {} names no recipe", what, entryId);
        needNode_->removeAllChildren();
        sourceNode_->removeChildByTag(kPicture);
        return nullptr;
    }
    if (!recipe->require_id.empty()) {
        setRecipeBuildingNode(recipe->require_id.front(), y, scale);
    } else {
        sourceNode_->removeChildByTag(kPicture);
    }
    return recipe;
}

// The height and scale count only for a picture created here; one that already stands just changes
// its frame.
void CollectionItemView::setRecipeBuildingNode(int itemId, float y, float scale) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    if (!item) {
        log::warning("album: the workshop {} is no item", itemId);
        sourceNode_->removeChildByTag(kPicture);
        return;
    }
    if (auto* picture = sourceNode_->childByTag<ui::Image>(kPicture)) {
        picture->setPicture(item->frameName);
        return;
    }
    auto& picture = addAt<ui::Image>(*sourceNode_, {250, y}, kCenter, item->frameName);
    picture.setScale(scale);
    picture.setTag(kPicture);
}

// Tooltips

void CollectionItemView::createItemSourceNode(float x, float y, int id, bool shown) {
    // The caller passes the current flag, so a release while a tooltip is open only closes it,
    // even when another cell was released. The next release opens one.
    if (shown) {
        childNode_->removeChildByTag(kTipTag);
        sourceTipShown_ = false;
        return;
    }
    childNode_->removeChildByTag(kTipTag);
    const bool inAlbum = listed(collectionTagItemList, id);
    std::string text;
    // An id found in neither source leaves the text empty, and the frame is still shown.
    if (id < 0) {
        const auto found = commonSourceDes.find(id);
        text = found == commonSourceDes.end() ? std::string() : found->second;
    } else if (const Item* item = ItemProvider::instance->getTemplate(id)) {
        text = item->sourceDescription;
    }
    text = std::string(utf8::firstCharacters(text, kTipLength));

    // The anchor decides to which side the frame reaches. At x = 400 a frame 300 wide spans 130 to
    // 430 with the anchor 0.9, and 370 to 670 with 0.1.
    auto& tip = addAt<ui::Image>(*childNode_, {x, y}, inAlbum ? Vec2{0.9f, 0} : Vec2{0.1f, 0},
                                 inAlbum ? "ui/collection/bigSourceDesFrame.png" : "ui/collection/sourceDesFrame.png");
    tip.setTag(kTipTag);
    tip.setTouchEnabled(true);
    const Size size = tip.size();
    auto& words = addAt<ui::Text>(tip, {size.width / 2 + 3, size.height / 2 + 5}, kCenter, text, "", 24);
    words.setTextColor(kBlack);
    words.setBox({size.width - 30, size.height - 5});
    words.setAlignment(HAlign::Left, VAlign::Center);
    words.setTag(1);
    auto& open = addAt<ui::Text>(tip, {size.width / 2, 27}, {0.5f, 0}, "打开图鉴", "", 24);
    open.setTextColor(kAlbumButtonColor);
    open.setTag(2);
    open.setVisible(inAlbum);
    onReleaseOf(open, [id, &tip] {
        const CollectionSystem& codex = *CollectionSystem::instance;
        // codexItems.at throws for an id it lacks, so the id is checked before the jump.
        if (codex.checkCollectionItemChildtype(id)) {
            if (auto* album = UIViewMgr::getInstance()->getView<MainCollectionView>(UINAME::MainCollection)) {
                album->jumpCollectionFrame(codex.codexItems.at(id), id);
            }
        }
        tip.setVisible(false);
    });
    sourceTipShown_ = true;
}

// Toggles like the item tooltip, but under its own tag and flag, so both can be open together. A
// panel that already hangs in childNode_ is left as it is and not built twice.
void CollectionItemView::createPlaceNode(float x, float y, int itemId, bool shown) {
    if (shown) {
        childNode_->removeChildByTag(kPlaceTag);
        placeTipShown_ = false;
        return;
    }
    if (!childNode_->childByTag(kPlaceTag)) {
        if (const Ref<TipsPanel> panel = TipsPanel::create(itemId, 1, 1.0f)) {
            panel->setTag(kPlaceTag);
            panel->setPosition({x, y});
            childNode_->addChild(panel);
        }
    }
    placeTipShown_ = true;
}

// By kind

void CollectionItemView::setDishSource(Item* item) {
    const CollectionSource* source = sourceOf(item->itemId);
    if (!source) {
        return clearSources();
    }
    setNpcLine(*source, "1.菜谱购买：");
    setSourceText(fmt::format("2.{}", source->desStr), {26, -85});
    if (const CraftRecipe* recipe = setMadeIn(*source, "food", item->itemId, -220, 0.9f)) {
        // More than four materials need a second row of cells, 94 lower, so the first row starts
        // higher.
        setRecipeSouceNode(recipe->id, recipe->materials.size() > 4 ? 70 : -30);
    }
}

// The common start for buildings and products: shows the item, then looks up its source and
// recipe. The two pointers are either both set or both null, so callers need to test only the
// recipe. On null the source parts have been cleared.
std::pair<const CollectionSource*, const CraftRecipe*> CollectionItemView::setMadeEntry(Item* item,
                                                                                        std::string_view what) {
    setCurrentItem(item);
    const CollectionSource* source = sourceOf(item->itemId);
    if (!source) {
        clearSources();
        return {};
    }
    const CraftRecipe* recipe = recipeOf(*source);
    if (!recipe) {
        log::warning("album: {} {} names no recipe", what, item->itemId);
        clearSources();
        return {};
    }
    return {source, recipe};
}

void CollectionItemView::setCurrentBuildItem(Item* item) {
    const auto [source, recipe] = setMadeEntry(item, "building");
    if (!recipe) {
        return;
    }
    const int type = recipe->type;
    if (type == 3 || type == 9 || type == 10 || type == 16) {
        // These recipe types show no seller and no workshop, so whatever a former building of
        // another type left there is removed.
        for (int tag : {kLabel, kName, kIcon, kPicture}) {
            sourceNode_->removeChildByTag(tag);
        }
        setPicture("childTag", "ui/collection/buildType.png");
        setRecipeSouceNode(recipe->id, 40);
        setSourceText(source->desStr, {26, -45});
        return;
    }
    setPicture("childTag", "ui/collection/buildtoolType.png");
    setNpcLine(*source, "1.购买：");
    // The workshop picture here is one fixed item, whatever the recipe itself requires.
    setRecipeBuildingNode(kBuildingItemForTools, -230, 1.0f);
    // Money takes a cell too: four materials and a price make five cells, hence two rows and the
    // higher start.
    const std::size_t cells = recipe->materials.size() + (recipe->money != 0 ? 1 : 0);
    setRecipeSouceNode(recipe->id, cells > 4 ? -70 : -120);
    setSourceText(fmt::format("2:{}", source->desStr), {26, -82});
}

// A plant whose growth cannot be drawn shows its own picture and no seasons, not the last plant's.
void CollectionItemView::showPlantWithoutStrip(const Item& plant) {
    seasonNode_->removeAllChildren();
    setCurrentDetailImg(plant.frameName, 1, 130);
}

// Every way out either draws the growth strip or falls back to the plant's own picture, so the
// last plant's stages do not remain. The seed, not the plant, is what the strip and the seasons
// are looked up by.
void CollectionItemView::setPlantSource(Item* item) {
    const CollectionSource* source = sourceOf(item->itemId);
    if (!source) {
        clearSources();
        return showPlantWithoutStrip(*item);
    }
    setNpcLine(*source, "1.购买：");
    setSourceText(fmt::format("2.{}", source->desStr), {26, -85});
    const auto seedId = source->sourceMap.find(CollectionSourceType::Seed);
    const Item* seed =
        seedId == source->sourceMap.end() ? nullptr : ItemProvider::instance->getTemplate(seedId->second);
    if (!seed) {
        log::warning("album: plant {} names no seed", item->itemId);
        needNode_->removeAllChildren();
        return showPlantWithoutStrip(*item);
    }
    if (!setGrowthStrip(*seed)) {
        showPlantWithoutStrip(*item);
    }
}

// Draws one picture for each growth stage and returns false when it cannot, upon which the caller
// shows the plant alone. The seasons are set before the type is checked, so a caller that gets
// false has to empty seasonNode_, as showPlantWithoutStrip does.
bool CollectionItemView::setGrowthStrip(const Item& seed) {
    setSeason(&seed);
    needNode_->removeAllChildren();
    const int type = static_cast<int>(seed.type);
    const bool sapling = type == 9 || type == 18;
    if (type != 8 && type != 34 && !sapling) {
        log::warning("album: seed {} is of a type {} that has no growth strip", seed.itemId, type);
        return false;
    }
    const CropData* crop = CropDataProvider::instance->getById(seed.itemId);
    if (!crop) {
        log::warning("album: seed {} has no crop", seed.itemId);
        return false;
    }
    const std::string prefix = fmt::format("{}_{}_", sapling ? "tree" : "crop", seed.itemId);
    const float spacing = type == 34 ? 100 : 120;
    // A tree shows all its stages, a crop one fewer: with a stageCount of 5 a crop draws pictures
    // 1 to 4, and picture 4 also becomes the large one.
    const int stages = crop->stageCount - (sapling ? 0 : 1);
    for (int o = 0; o < stages; ++o) {
        auto& stage = addAt<ui::Image>(*needNode_, {}, {0.5f, 0}, fmt::format("{}{}", prefix, o + 1));
        const float height = stage.size().height;
        // Taller pictures are set lower, by 6.5 for each 32 of height above 256. A height of 256
        // gives -180, and 320 gives -193. This is why a stage is created first and placed only at
        // the end of the loop.
        float y = -(height - 256) / 32 * 6.5f - 180;
        log::info("posy =={:f}", y);
        if (!sapling) {
            stage.setScale(0.7f);
        } else {
            log::info("Pheight =={:f}", height);
            // Trees differ much in height, so each range has its own scale and correction. A
            // picture 480 high comes to -225.5 and is raised to -185.5; one 160 high comes to
            // -160.5 and is lowered to -187.5, so both end near the same line.
            if (height > 448) {
                stage.setScale(0.3f);
                y += 40;
            } else if (height < 192) {
                stage.setAnchor({0.5f, 0.1f});
                stage.setScale(0.6f);
                y -= 27;
            } else {
                stage.setScale(0.4f);
            }
        }
        stage.setPosition({spacing * static_cast<float>(o) + 50, y});
    }
    // A tree is shown large by the picture of the plant itself, which setCurrentNode has stored in
    // currentItem_ before coming here.
    if (sapling) {
        if (currentItem_) {
            setCurrentDetailImg(currentItem_->frameName, 1, 110);
        }
    } else if (stages > 0) {
        setCurrentDetailImg(fmt::format("{}{}", prefix, stages), 1, 80);
    } else {
        return false;
    }
    return true;
}

// The picture depends on the item's type alone, so it is shown even without a source. The clearing
// must come first, since it would take the picture away as well.
void CollectionItemView::setSeaFoodSource(Item* item) {
    const CollectionSource* source = sourceOf(item->itemId);
    if (!source) {
        clearSources();
    }
    const std::string_view picture =
        static_cast<int>(item->type) == 16 ? "ui/collection/fishImg.png" : "ui/collection/crabImg.png";
    if (auto* shown = sourceNode_->childByTag<ui::Image>(kPicture)) {
        shown->setPicture(picture);
    } else {
        addAt<ui::Image>(*sourceNode_, {250, -220}, kCenter, picture).setTag(kPicture);
    }
    if (source) {
        setSourceText(source->desStr, {26, -37});
    }
}

// clearSources also empties needNode_, so it must run before setOreCell, which then builds a new
// cell. With a source the cell that already stands is refilled.
void CollectionItemView::setMineSource(Item* item) {
    const CollectionSource* source = sourceOf(item->itemId);
    if (!source) {
        clearSources();
    }
    setOreCell(item->itemId);
    if (!source) {
        return;
    }
    if (const auto place = source->sourceMap.find(CollectionSourceType::MiningPlace);
        place != source->sourceMap.end()) {
        setMinePlaceSourceNode("1.采矿位置:", place->second);
    } else {
        dropNameLine();
    }
    setSourceText(fmt::format("2.{}", source->desStr), {23, -85});
    if (const auto rock = source->sourceMap.find(CollectionSourceType::Rock); rock != source->sourceMap.end()) {
        setRock(rock->second);
    } else {
        sourceNode_->removeChildByTag(kPicture);
        sourceNode_->removeChildByTag(kPickaxe);
    }
}

void CollectionItemView::setOreCell(int itemId) {
    if (auto* cell = needNode_->childByTag<CollectionDetailNode>(kOreCellTag)) {
        cell->resetMine(itemId);
    } else if (const Ref<CollectionDetailNode> made = CollectionDetailNode::create()) {
        made->setPosition({370, 10});
        made->setMine(itemId);
        made->setTag(kOreCellTag);
        needNode_->addChild(made);
    }
    // The old touch area's handler holds the former ore's id, so the area is replaced, while the
    // cell beneath it can be reused.
    needNode_->removeChildByTag(kOreAreaTag);
    auto& area = addAt<ui::Layout>(*needNode_, {370, 10}, {0.5f, 1});
    area.setSize({50, 70});
    area.setTag(kOreAreaTag);
    onReleaseOf(area, [this, itemId] {
        if (listed(itemNavigateWoodList, itemId)) {
            openNavigation(itemId);
        }
    });
}

void CollectionItemView::setRock(int rockId) {
    // The former rock goes before anything can fail, so no early return leaves a wrong rock. The
    // failing paths take the pickaxe away too, because it is only drawn beside a rock.
    sourceNode_->removeChildByTag(kPicture);
    const std::string stem = fmt::format("spine/rock/{}", rockId);
    if (!Skeleton::exists(stem)) {
        log::warning("album: no rock {}", stem);
        sourceNode_->removeChildByTag(kPickaxe);
        return;
    }
    const Ref<Skeleton> rock = Skeleton::load(stem);
    rock->play("level0", false);
    const float height = rock->bounds().height;
    // The rock is drawn 180 high over a foot of 50; one no taller than that foot has nothing to scale.
    if (height <= 50) {
        log::warning("album: rock {} is {} high, no taller than its foot", rockId, height);
        sourceNode_->removeChildByTag(kPickaxe);
        return;
    }
    // Only a rock taller than 230 is shrunk so: a shorter one, grown, would cover the source lines above it, so it
    // keeps the size that the mine draws it at.
    rock->setScale(std::min(180 / (height - 50), 1.0f));
    rock->setPosition({310, -300});
    rock->setTag(kPicture);
    sourceNode_->addChild(rock);
    // The pickaxe is the same for all rocks, so one that is already there is kept.
    if (!sourceNode_->childByTag(kPickaxe)) {
        auto& pickaxe = addAt<ui::Image>(*sourceNode_, {180, -300}, kCenter, "chr1_pickaxe_r2");
        pickaxe.setScale(0.7f);
        pickaxe.setTag(kPickaxe);
    }
}

// The link line names the first required thing, while the picture is chosen by the recipe's type;
// either can be absent without the other.
void CollectionItemView::setProduectItem(Item* item) {
    const CraftRecipe* recipe = setMadeEntry(item, "product").second;
    if (!recipe) {
        return;
    }
    if (!recipe->require_id.empty()) {
        setMinePlaceSourceNode("制作道具/建筑:", recipe->require_id.front());
    } else {
        dropNameLine();
    }
    const std::string_view workshop = workshopPicture(recipe->type);
    if (workshop.empty()) {
        log::warning("album: product {} is made by a recipe of type {}, which has no workshop picture", item->itemId,
                     recipe->type);
        sourceNode_->removeChildByTag(kPicture);
    } else if (auto* picture = sourceNode_->childByTag<ui::Image>(kPicture)) {
        picture->setPicture(workshop);
    } else {
        auto& made = addAt<ui::Image>(*sourceNode_, {250, -180}, kCenter, workshop);
        made.setScale(0.8f);
        made.setTag(kPicture);
    }
    setRecipeSouceNode(recipe->id, -100);
}

// Garments split by item type: type 41 has a seller and the item's own price, the others a
// workshop and a recipe. A page can switch between both, so each branch removes the source parts
// that only the other one draws.
void CollectionItemView::setClothItem(Item* item) {
    setCurrentItem(item);
    const CollectionSource* source = sourceOf(item->itemId);
    if (!source) {
        return clearSources();
    }
    if (static_cast<int>(item->type) == 41) {
        setPicture("childTag", "ui/collection/hangerFrame.png");
        sourceNode_->removeChildByTag(kPicture);
        setNpcLine(*source, "1.购买：");
        setSourceText(fmt::format("2:{}", source->desStr), {26, -81});
        setItemPriceSouceNode(item, 0);
        return;
    }
    setPicture("childTag", "ui/collection/clothesType.png");
    for (int tag : {kLabel, kName, kIcon}) {
        sourceNode_->removeChildByTag(tag);
    }
    setSourceText(source->desStr, {26, -45});
    if (const CraftRecipe* recipe = setMadeIn(*source, "garment", item->itemId, -200, 1.2f)) {
        setRecipeSouceNode(recipe->id, -100);
    }
}

// Below the source lines stands a scrolling list of what the animal gives: its drops first, then
// its products. The heading and list are created once and found again by the tags 1 and 2 in
// needNode_.
void CollectionItemView::setAnimalSource(const AnimalData* animal) {
    const CollectionSource* source = sourceOf(animal->animalId);
    if (!source) {
        return clearSources();
    }
    setNpcLine(*source, "1.购买：");
    setSourceText(fmt::format("2.{}", source->desStr), {26, -80});

    ui::Text& heading = taggedText(*needNode_, 1, 36, kLeftMiddle, {24, 50});
    heading.setString("作用");
    auto* list = needNode_->childByTag<ui::ScrollView>(2);
    if (!list) {
        list = &addAt<ui::ScrollView>(*needNode_, {26, 20}, {0, 1});
        list->setSize({453, 275});
        list->setTag(2);
    }
    list->removeAllChildren();
    std::vector<int> shown;
    shown.reserve(animal->dropList.size());
    for (const auto& [itemId, amount] : animal->dropList) {
        shown.push_back(itemId);
    }
    for (int productId : animal->productList) {
        const std::optional<AnimalProduct> product = AnimalProvider::instance->getAnimalProduct(productId);
        // Only products of the type Items carry an id that can be looked up as an item; the others
        // are left out of the list.
        if (product && product->type == AnimalProduct::Type::Items) {
            shown.push_back(product->productId);
        }
    }
    const int d = static_cast<int>(animal->dropList.size() + animal->productList.size());
    // The height counts 86 for each row and 10 between rows: d = 4 gives 374, more than the 275
    // that the list shows at once. The step of 96 between the cells below is the same 86 + 10, so
    // these numbers must change together.
    if (d >= 4) {
        list->setInnerSize({list->innerSize().width, 86.0f * d + 10.0f * (d - 1)});
    }
    const float top = list->innerSize().height;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        Item* item = ItemProvider::instance->getTemplate(shown[k]);
        if (!item) {
            log::warning("album: farm animal {} gives the unknown item {}", animal->animalId, shown[k]);
            // k still moves on, so an unknown item leaves its row empty.
            continue;
        }
        if (const Ref<CollectionAnimalProductNode> cell = CollectionAnimalProductNode::create()) {
            cell->setPosition({0, top - 96 * static_cast<float>(k)});
            cell->setData(item);
            list->addChild(cell);
        }
    }
}

// Shows the gifts of the pet's first tier only, as a sentence with the needed favour and a
// scrolling grid of half-size cells.
void CollectionItemView::setPetSource(const PetData* pet) {
    const CollectionSource* source = sourceOf(pet->petId);
    if (!source) {
        return clearSources();
    }
    setNpcLine(*source, "购买：");
    setSourceText(fmt::format("1.{}", source->desStr), {26, -165});

    taggedText(*needNode_, 1, 36, kLeftMiddle, {24, 50}).setString("作用");
    if (pet->petGiftMap.empty()) {
        log::warning("album: pet {} gives no gifts", pet->petId);
        // Only the heading stays for a pet without gifts; the sentence and the grid of the former
        // pet would be wrong here.
        needNode_->removeChildByTag(2);
        needNode_->removeChildByTag(3);
        return;
    }
    const PetGiftMap& tier = pet->petGiftMap.front();
    auto* words = needNode_->childByTag<ui::RichText>(2);
    if (!words) {
        words = &addAt<ui::RichText>(*needNode_, {26, -15}, {0, 1});
        words->setTag(2);
    }
    // The rich text is reused, so its runs are emptied first, or the new sentence would follow the
    // old one.
    words->clearRuns();
    const TextStyle plain{.fontFile = "fonts/font.otf", .fontSize = 28, .color = kBlack};
    TextStyle gift = plain;
    gift.color = kGiftColor;
    words->addRun(fmt::format("2.{}好感度以上每天给主人送", tier.needFavorAbility), plain);
    words->addRun("礼物", gift);

    auto* list = needNode_->childByTag<ui::ScrollView>(3);
    if (!list) {
        list = &addAt<ui::ScrollView>(*needNode_, {26, -50}, {0, 1});
        list->setSize({453, 225});
        list->setTag(3);
    }
    list->removeAllChildren();
    const int n = static_cast<int>(tier.itemList.size());
    // Rows of four cells are 86 high and 5 apart. Nine gifts give q = 2 and a height of 10 + 258 =
    // 268, room for three rows.
    if (n >= 5) {
        const int q = n / 4;
        list->setInnerSize({list->innerSize().width, 5.0f * q + 86.0f * (q + 1)});
    }
    const float top = list->innerSize().height;
    for (int k = 0; k < n; ++k) {
        if (const Ref<CollectionItemNode> cell = CollectionItemNode::create()) {
            // The sixth gift, k = 5, stands in column 1 of row 1: x is 134 and y is 91 below the
            // top.
            cell->setPosition({43 + 91 * static_cast<float>(k % 4), top - 91 * static_cast<float>(k / 4)});
            cell->setPetGift(tier.itemList[static_cast<std::size_t>(k)].itemId);
            list->addChild(cell);
        }
    }
}

}  // namespace kyv
