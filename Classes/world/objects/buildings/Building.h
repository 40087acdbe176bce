#pragma once

#include <memory>
#include <vector>

#include "foundation/ItemType.h"
#include "world/objects/MapObject.h"
#include "world/objects/buildings/BuildingDataProvider.h"

namespace kyv {

struct CraftQueue;

inline constexpr int kTeleportCircleItemId = 26388;

/// A placed building. Its pictures are separate sprites on the map's node, so that the avatar can walk between them;
/// a few kinds show a skeleton instead.
class Building : public MapObject {
public:
    static Ref<Building> create() { return make<Building>(); }
    Building();
    ~Building() override;

    /// The parent map must be set first.
    virtual void setBuildingId(int itemId);
    /// Whether the avatar's body at (x, y) touches the solid part. True without a collision box.
    virtual bool checkPlayerCollision(float x, float y) const;

    void update(float dt) override;
    void updateVisible(float left, float right, float top, float bottom) override;
    void updateBoundary() override;
    /// Always applies the default depth too.
    void setPos(Vec2 position, bool updateZ) override;
    void setZ(float z, int order) override;
    void setParentMap(GameMap* map) override;
    void detach() override;
    void destroy() override;

    /// Lets go of the part sprites.
    void clear();
    bool isProductBuilding() const;
    /// False for the mine's chests, which stay on the map when out of view.
    bool isUninstall() const;

    /// `type` is that of the job's product: building work shows the workers, anything else the running machine.
    void setBusy(bool isBusy, ItemType type);
    void setBuildingManVisiable(bool show);

    Sprite* getPartyBuildingMark() const { return partyMark_.get(); }
    void setPartyBuildingMark(Ref<Sprite> mark) { partyMark_ = std::move(mark); }
    Node* getPartyBuildingJiantou() const { return partyArrow_.get(); }
    void setPartyBuildingJiantou(Ref<Node> arrow) { partyArrow_ = std::move(arrow); }

    /// Opens the lid of a mine chest.
    void updateCheshSpr();
    void openMine_30_Door();
    void openMineGear();
    /// Shows an opened chest or gear as open on a skeleton that was just built.
    void initSpineStateHandler();

    /// The map behind the door; null for a building without one.
    GameMap* getInteriorMap() const;
    const std::vector<Ref<Sprite>>& getPartSprites() const { return partSprites_; }

    int buildingId = 0;                            ///< The item id.
    const BuildingEntry* buildingEntry = nullptr;  ///< Null for an unknown item. Entries outlast the maps.
    bool busy = false;
    ItemType busyType = ItemType::None;
    std::weak_ptr<CraftQueue> currentJob;
    int beauty = 0;
    int ownerId = 0;      ///< The low 32 bits of the owner's user id.
    int inPortalId = -1;  ///< The portal on the door; negative without one.

protected:
    void setSpineRes() override;
    /// The building's item value `index`, or 0.
    int itemValue(std::size_t index) const;

    /// One more node that comes and goes with the part sprites.
    Ref<Node> extraPart_;

private:
    void attachParts(bool attached);
    void removeWorkers();

    bool animated_ = false;
    std::vector<Ref<Sprite>> partSprites_;
    std::vector<int> partFrameIndex_;
    float animationTime_ = 0;
    Ref<Sprite> partyMark_;
    Ref<Node> partyArrow_;
    Ref<Skeleton> frontWorker_;
    Ref<Skeleton> sideWorker_;
};

}  // namespace kyv
