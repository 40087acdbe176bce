#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "foundation/ui/BaseView.h"
#include "systems/collection/CollectionRecords.h"

namespace engine {
class Skeleton;
}
namespace engine::ui {
class ScrollView;
class Text;
}  // namespace engine::ui

namespace kyv {

class CollectionItemNode;
class Item;
struct AnimalData;
struct CollectionSource;
struct CraftRecipe;
struct PetData;

/// The album's page of one kind of item, pet or farm animal: a grid of cells in blocks, one block for each set with
/// its claim button, and the selected entry's details, sources and reward on the right. The album makes one page for
/// each kind, fills it once and then only shows and hides it. Main thread.
class CollectionItemView : public BaseView {
public:
    static Ref<CollectionItemView> create();
    ~CollectionItemView() override;

    // Filling, once, by the album
    void initItemData(CollectionChildType kind);
    void initPetData(CollectionChildType kind);
    void initAnimalData(CollectionChildType kind);
    /// Selects the item's cell, shows it and scrolls to it; an id without a cell here changes nothing.
    void jumpToScrollView(int id);
    CollectionChildType pageKind() const { return pageKind_; }

    // The claims' replies
    /// The set's claim went through: its button reads "已领取", when this page has it.
    void rewardBtnCallback(int missionId);
    /// A rung was claimed: the shown item's reward line moves on.
    void singleRewardBtnCallback();

    // The shown entry
    /// The kind's picture behind the entry.
    void setChilTypeBg();
    void setCurrentNode(int id);
    CollectionItemNode* selectedCell() const { return selectedCell_.empty() ? nullptr : selectedCell_.front().get(); }
    /// The cell of an item of this page, or null.
    CollectionItemNode* cellOf(int itemId) const;
    /// The claim button of a set of this page, or null.
    ui::Image* claimButtonOf(int missionId) const;
    /// The tooltip (1) or the place tip (2), or null.
    Node* popUp(int tag) const;

    // Details
    void setCurrentItem(Item* item);
    void setCurrentDetailImg(Item* item);
    void setCurrentDetailImg(const std::string& frame, float scale, float y);
    void setLevelLock(const Item* item);
    void setLevelLock(const AnimalData* animal);
    void setLevelLock(const PetData* pet);
    void setItemSpT(const Item* item);
    void setSeason(const Item* seed);
    /// Closes the price panel when it is shown, else fills and opens it.
    void setPriceNode(bool shown);
    void setCurrentAniaml(const AnimalData* animal);
    void setCurrentPet(const PetData* pet);

    // Sources
    void setDishSource(Item* item);
    void setCurrentBuildItem(Item* item);
    void setPlantSource(Item* item);
    void setSeaFoodSource(Item* item);
    void setMineSource(Item* item);
    void setProduectItem(Item* item);
    void setClothItem(Item* item);
    void setAnimalSource(const AnimalData* animal);
    void setPetSource(const PetData* pet);
    /// Opens the tooltip of an item (or, for a negative id, of a currency) at a point of "childNode", or closes it.
    void createItemSourceNode(float x, float y, int id, bool shown);
    /// Opens the place tip at a point of "childNode", or closes it.
    void createPlaceNode(float x, float y, int itemId, bool shown);

    // Rewards
    void setCurrentItemSingle(int itemId);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    struct Block;

    /// Lays out the page's sets, with the cells that `makeCell` gives for their ids, and selects the first.
    void buildList(CollectionChildType kind, bool creatures,
                   const std::function<Ref<CollectionItemNode>(int id)>& makeCell);
    void tapCell(CollectionType missionType, CollectionItemNode* cell, int id);
    void leaveSelection(bool checkType, CollectionType missionType);
    void select(CollectionItemNode* cell);
    void closePopUps();
    void placeClaimButton(const CollectionMission& mission, float top, bool creatures);
    void tapClaim(int missionId);
    void showSkeleton(int id, const std::string& stem, std::string_view animation, Vec2 position);

    /// The text of that tag in the parent, made black at that size, anchor and place when it is missing.
    static ui::Text& taggedText(Node& parent, int tag, float fontSize, Vec2 anchor, Vec2 position);
    /// Shows a made entry's head, and gives its source and the recipe that the source names; without either the
    /// source area is emptied, with a log line for the recipe, and the recipe is null.
    std::pair<const CollectionSource*, const CraftRecipe*> setMadeEntry(Item* item, std::string_view what);
    /// Empties the source area, so that an entry without source data shows none of the last one's.
    void clearSources();
    /// Takes the label, name and icon of a seller's or a place's line away.
    void dropNameLine();
    /// The seller's line of a source, or none when it names no seller.
    void setNpcLine(const CollectionSource& source, const std::string& label);
    void setNpcSourceNode(const std::string& label, int npcId);
    void setMinePlaceSourceNode(const std::string& label, int itemId);
    void setNameLine(const std::string& label, const std::string& name, const Item& place, float x);
    void setSourceText(const std::string& text, Vec2 position);
    void setRecipeSouceNode(int recipeId, float y);
    void setItemPriceSouceNode(const Item* item, float y);
    void setCostCells(int money, const std::vector<std::pair<int, int>>& materials, float y);
    void setRecipeBuildingNode(int itemId, float y, float scale);
    /// The recipe that the source names, with the picture of the building it is made in, at that height and scale, or
    /// none when it needs none; without a recipe the costs and the picture go, with a log line, and the result is null.
    const CraftRecipe* setMadeIn(const CollectionSource& source, std::string_view what, int entryId, float y,
                                 float scale);
    /// False when the seed's growth cannot be drawn.
    bool setGrowthStrip(const Item& seed);
    void showPlantWithoutStrip(const Item& plant);
    void setOreCell(int itemId);
    void setRock(int rockId);
    void openNavigation(int itemId);
    const CollectionSource* sourceOf(int id) const;
    Vec2 inPopUpLayer(const Node& node, Vec2 local) const;

    CollectionChildType pageKind_ = CollectionChildType::Card;
    Item* currentItem_ = nullptr;
    const PetData* currentPet_ = nullptr;
    const AnimalData* currentAnimal_ = nullptr;
    std::deque<Ref<CollectionItemNode>> selectedCell_;
    std::map<int, Ref<CollectionItemNode>> cellsById_;
    std::map<int, ui::Image*> claimButtons_;
    bool pricePanelShown_ = false;
    bool sourceTipShown_ = false;
    bool placeTipShown_ = false;
    std::map<int, engine::Skeleton*> skeletonsById_;
    std::map<int, std::string> skeletonPaths_;
    engine::Skeleton* shownSkeleton_ = nullptr;

    Node* frame_ = nullptr;
    Node* priceNode_ = nullptr;
    Node* itemDetail_ = nullptr;
    Node* seasonNode_ = nullptr;
    Node* sourceNode_ = nullptr;
    Node* needNode_ = nullptr;
    Node* childNode_ = nullptr;
    ui::Image* rewardBtn_ = nullptr;
    ui::Text* rewardT_ = nullptr;
    ui::ScrollView* scroll_ = nullptr;
};

}  // namespace kyv
