/*
 * Draws a building on its map, either from the part sprites of its table entry or from a skeleton,
 * and shows the workers while it is being built. `setBuildingId` chooses the pictures, `setPos`
 * and `setZ` place them, and `updateVisible` attaches or removes them as the view moves. The
 * sprites are children of the map, not of the building, so whatever drops them or changes the map
 * must detach them first. The busy state is kept in fields, so that a newly loaded skeleton can be
 * brought back to it.
 */
#include "world/objects/buildings/Building.h"

#include "engine/animation/Skeleton.h"
#include "foundation/Tables.h"
#include "systems/game/GameHooks.h"
#include "systems/items/ItemProvider.h"
#include "world/GameMap.h"
#include "world/mines/MineSystemController.h"

namespace kyv {
namespace {

constexpr std::array kProductionBuildings = {22008, 22009, 22012, 22046, 22048, 22050, 22053, 22054, 22061, 22062};
constexpr int kFirstMineChest = 37052;
constexpr int kLastMineChest = 37058;
constexpr int kMineGear = 36509;

bool isBuildingWork(ItemType type) { return type == ItemType::Building || type == ItemType::Decoration; }

}  // namespace

Building::Building() = default;

Building::~Building() { clear(); }

bool Building::isProductBuilding() const { return contains(kProductionBuildings, buildingId); }

// False just for the ids from 37052 to 37058, both included. Those buildings share one skeleton
// and stay shown out of view.
bool Building::isUninstall() const { return buildingId < kFirstMineChest || buildingId > kLastMineChest; }

// Reads the template of the current `buildingId`, so subclasses call it only after the base has
// stored the id. Without a template the value is 0.
int Building::itemValue(std::size_t index) const {
    const Item* item = ItemProvider::instance->getTemplate(buildingId);
    return item ? item->value(index) : 0;
}

// Null when the building has no known door.
GameMap* Building::getInteriorMap() const {
    const Portal* door = GameHooks::instance->getPortal(inPortalId);
    return door ? GameHooks::instance->getMapById(door->mapId) : nullptr;
}

void Building::setBuildingId(int itemId) {
    animated_ = false;
    buildingId = itemId;
    buildingEntry = BuildingDataProvider::instance->getById(itemId);
    // The old sprites must leave the map before new ones are made. An id without an entry ends up
    // with no parts.
    clear();
    if (!buildingEntry) {
        return;
    }
    setAnchor({});
    // `partSprites_` and `partFrameIndex_` run parallel to the entry's parts, and the other
    // methods rely on equal indexes.
    for (const BuildingPart& part : buildingEntry->parts) {
        const Ref<Sprite> sprite = make<Sprite>(part.frame.get());
        sprite->setCameraMask(parentMap ? parentMap->cameraMask() : kWorldCameraMask);
        partSprites_.push_back(sprite);
        partFrameIndex_.push_back(0);
        animated_ = animated_ || part.hasAnimation;
    }
    // Other buildings are not registered here for updates. Animal houses need them even without
    // moving parts, for their troughs.
    if (animated_ || itemTypeOf(itemId) == ItemType::PlantDecoration || contains(animalHouseTypes, itemId)) {
        GameHooks::instance->addUpdate(this);
    }
    if (isProductBuilding() || itemId == kMineGear) {
        loadSpine(fmt::format("spine/building/{}", itemId));
    } else if (!isUninstall()) {
        loadSpine("spine/building/kuangdongbaoxiangkaihe");
    }
}

void Building::clear() {
    // Once the list is cleared, nothing here could find the sprites to take them off the map.
    attachParts(false);
    partSprites_.clear();
    partFrameIndex_.clear();
}

void Building::update(float dt) {
    // `animated_` is set only when there is an entry, so `buildingEntry` is not null beyond this
    // point.
    if (!animated_) {
        return;
    }
    animationTime_ += dt;
    bool allAtStart = true;
    // A table that has been loaded again may hold other parts than the sprites were made for.
    for (std::size_t i = 0; i < std::min(partSprites_.size(), buildingEntry->parts.size()); ++i) {
        const BuildingPart& part = buildingEntry->parts[i];
        if (!part.hasAnimation) {
            continue;
        }
        // At 1.3 s, 4 frames a second and 4 frames, this is 5 % 4 = 1.
        const auto index = static_cast<int>(static_cast<std::size_t>(animationTime_ * part.fps) % part.frames.size());
        if (std::exchange(partFrameIndex_[i], index) != index) {
            partSprites_[i]->setFrame(part.frames[index]);
        }
        allAtStart = allAtStart && index == 0;
    }
    // Starting over while every moving part shows its first frame keeps the time small without a
    // visible jump.
    if (allAtStart && animationTime_ > 1) {
        animationTime_ = 0;
    }
}

// Place

void Building::setParentMap(GameMap* map) {
    if (map != parentMap.get()) {
        // The sprites must leave the old map before the new one is stored.
        detach();
    }
    MapObject::setParentMap(map);
}

void Building::setPos(Vec2 position, bool /*updateZ*/) {
    for (std::size_t i = 0; i < partSprites_.size() && i < buildingEntry->parts.size(); ++i) {
        const BuildingPart& part = buildingEntry->parts[i];
        // Map y grows downwards and node y upwards: a part with `posY` 64 on a building at y 200
        // lands at -136.
        partSprites_[i]->setPosition({position.x + part.posX, part.posY - position.y});
    }
    MapObject::setPos(position, true);
}

void Building::setZ(float depth, int order) {
    MapObject::setZ(depth, order);
    if (spine) {
        // The skeleton is sorted by the building's foot, not by the depth passed in.
        spine->setZ(depthAt(mapPos.y));
        spine->setLocalOrder(orderAt(mapPos.y));
    }
    for (std::size_t i = 0; i < partSprites_.size() && i < buildingEntry->parts.size(); ++i) {
        const BuildingPart& part = buildingEntry->parts[i];
        // An absolute depth is that of a foot at this y.
        const float footY = part.absoluteZ ? 65535 - part.posZ : mapPos.y - part.posZ;
        partSprites_[i]->setZ(depthAt(footY));
        partSprites_[i]->setLocalOrder(part.absoluteZ ? 65545 - static_cast<int>(part.posZ) : orderAt(footY));
    }
}

void Building::updateBoundary() {
    const BuildingEntry* entry = buildingEntry;
    // A left edge beyond the right one means that nothing was measured. A footprint of 2 by 3
    // tiles then gets a box 2 tiles wide and 6 high.
    if (entry && entry->left <= entry->right) {
        setBoundary(mapPos.x + entry->left, mapPos.x + entry->right, mapPos.y + entry->bottom, mapPos.y + entry->top);
        return;
    }
    // Without pictures to measure, as with a skeleton: the footprint, and as much again for the roof.
    const Vec2 footprint = (entry ? Vec2{entry->mapOccupyWidth, entry->mapOccupyHeight} : Vec2{1, 1}) * kTileSize;
    setBoundary(mapPos.x, mapPos.x + footprint.x, mapPos.y - 2 * footprint.y, mapPos.y);
}

void Building::updateVisible(float left, float right, float top, float bottom) {
    const bool inView = meetsView(left, right, top, bottom);
    if (spineEnabled) {
        // A mine chest that has been attached stays shown out of view, so its skeleton keeps the
        // pose it reached.
        showInView(inView || (!isUninstall() && isAttached()));
    } else {
        dropSpine();
        attachParts(inView);
    }
}

void Building::attachParts(bool attached) {
    // Without a map the holder is null, so even a call with true only takes the parts off. Nodes
    // that already have the right parent are left alone, which keeps repeated calls cheap.
    Node* const holder = attached ? parentMap.get() : nullptr;
    const auto place = [holder](Node* node) {
        if (node && node->parent() != holder) {
            holder ? holder->addChild(node) : node->removeFromParent(false);
        }
    };
    std::for_each(partSprites_.begin(), partSprites_.end(), place);
    place(extraPart_);
}

void Building::detach() {
    attachParts(false);
    MapObject::detach();
}

void Building::destroy() {
    removeWorkers();
    clear();
    MapObject::destroy();
}

bool Building::checkPlayerCollision(float x, float y) const { return touchesCollisionBox(buildingId, mapPos, x, y); }

// The skeleton

void Building::setSpineRes() {
    MapObject::setSpineRes();
    // A new skeleton starts without state. The idle animation comes first, so that the busy one
    // can replace it.
    if (isProductBuilding()) {
        playSpine("level1", true);
    }
    if (busy) {
        setBusy(true, busyType);
    }
    initSpineStateHandler();
}

void Building::initSpineStateHandler() {
    if (!parentMap) {
        return;
    }
    // Chests already opened and gears already turned are shown so again, from the state that the
    // map and the mine controller keep.
    if (contains(baoXiangList, buildingId) && valueOr(parentMap->treasureInfo, objectId).open) {
        updateCheshSpr();
    }
    if (buildingId == kMineGear &&
        valueOr(valueOr(MineSystemController::getInstance()->gearStates, mapId()), objectId)) {
        playSpine("end", false);
    }
}

void Building::updateCheshSpr() {
    if (!isUninstall()) {
        playSpine(fmt::format("level_{}", buildingId), false);
    }
}

void Building::openMine_30_Door() { playSpine(fmt::format("open_{}", buildingId), false); }

void Building::openMineGear() {
    if (buildingId == kMineGear) {
        openMine_30_Door();
    }
}

// Work

void Building::setBusy(bool isBusy, ItemType type) {
    // The fields are stored before anything plays, because `setSpineRes` reads them for a later
    // skeleton.
    busy = isBusy;
    busyType = type;
    if (!busy) {
        removeWorkers();
        playSpine("level1", true);
    } else if (isBuildingWork(type)) {
        setBuildingManVisiable(true);
    } else {
        playSpine("level1_produce", true);
    }
}

void Building::setBuildingManVisiable(bool show) {
    if (!show) {
        removeWorkers();
        return;
    }
    // The workers are made on the first call and kept until `removeWorkers`, so repeated calls
    // only move them.
    if (!frontWorker_) {
        const BuildingManInfo info =
            valueOr(GameHooks::instance->getBuildingManInfoMap(), buildingId, {300, 500, 550, 800, 1});
        frontWorker_ = Skeleton::load("spine/building/zhengmian");
        frontWorker_->setPosition({info.x1, info.y1});
        frontWorker_->setLocalOrder(-1);
        sideWorker_ = Skeleton::load("spine/building/cemian");
        sideWorker_->setPosition({info.x2, info.y2});
        sideWorker_->setScaleX(static_cast<float>(info.sx2));
        frontWorker_->play("xiujian", true);
        sideWorker_->play("xiujian", true);
    }
    // The skeleton is a new one each time the building comes into view, so the workers move over to it.
    Node* holder = spine;
    if (!holder) {
        // Without a skeleton the workers hang on the first part, or on the building itself when it
        // has no parts.
        holder = partSprites_.empty() ? this : partSprites_.front().get();
    }
    for (Skeleton* worker : {frontWorker_.get(), sideWorker_.get()}) {
        worker->setCameraMask(kWorldCameraMask);
        worker->setVisible(true);
        // A worker already in place is neither added nor scheduled a second time.
        if (worker->parent() != holder) {
            holder->addChild(worker);
            worker->scheduleUpdate();
        }
    }
}

void Building::removeWorkers() {
    for (Ref<Skeleton>* worker : {&frontWorker_, &sideWorker_}) {
        if (*worker) {
            (*worker)->removeFromParent();
            // The empty references make a second call harmless and let the next show create new
            // workers.
            worker->reset();
        }
    }
}

}  // namespace kyv
