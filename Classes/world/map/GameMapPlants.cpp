/*
 * Plants, tends and harvests crops, flowers, trees and grass, and places patches of farm water.
 * plantItem picks the planting method by item type and then settles the player's side: the item
 * count, the missions and the sound. The planting methods check the cell, settle the id, set the
 * object up and register it, and last they mark the cell so that a lookup by cell finds it. Farm
 * water is different: it is a prop that is reached by id and takes no cell.
 */
#include "actors/player/Reach.h"
#include "foundation/SoundSystem.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "systems/visits/VisitSystem.h"
#include "world/GameMap.h"
#include "world/objects/farming/Crop.h"
#include "world/objects/farming/CropDataProvider.h"
#include "world/objects/farming/Farmwater.h"
#include "world/objects/farming/Flower.h"
#include "world/objects/nature/Grass.h"
#include "world/objects/nature/Tree.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;

// Stages count from 0, so an item with 4 stages accepts 0 to 3. An unknown item is refused as
// well.
bool isPlant(int itemId, int stage = 0) {
    const CropData* data = CropDataProvider::instance->getById(itemId);
    if (!data || stage < 0 || stage >= data->stageCount) {
        log::warning("refused a plant: item {} has no stage {}", itemId, stage);
        return false;
    }
    return true;
}

}  // namespace

// The middle of the cell's bottom edge, raised by `lift`. Here y grows with the row: with 64 x 64
// tiles, cell (3, 2) and a lift of 16 give (224, 176).
Vec2 GameMap::getFootPos(int col, int row, int lift) const {
    return {(col + 0.5f) * tileWidth, tileHeight * (row + 1) - lift};
}

Vec2 GameMap::getCropPos(int col, int row) const { return getFootPos(col, row, 64); }

// `itemId` decides what is planted, while `item` is the stack to pay from and may be null.
void GameMap::plantItem(int col, int row, Item* item, int itemId) {
    const ItemType type = itemTypeOf(itemId);
    if (type == ItemType::Seed) {
        plantCrop(col, row, itemId, nullptr, kNewId);
    } else if (type == ItemType::Sapling || type == ItemType::WildSapling) {
        plantTree(col, row, kNewId, itemId, 0, true, CharacterSystem::instance->getCurrentCard());
    } else if (type == ItemType::FlowerSeed) {
        // The beauty is added only if a flower was really planted, as plantFlower gives null for a
        // refusal.
        if (const Flower* flower = plantFlower(col, row, itemId, nullptr, kNewId)) {
            GameHooks::instance->addBeauty(flower->beauty, true);
        }
    }
    // A guest's planting ends here: it costs no item and counts for no mission.
    if (VisitSystem::instance->isGuest()) {
        return;
    }

    if (item) {
        // Seeds go down by the handful, so only the last one is compared with the server.
        const bool isSeed = item->type == ItemType::Seed || item->type == ItemType::FlowerSeed;
        // The decrement stands first in the condition, so it takes place for each type. Of a stack
        // of 5 seeds, the first four pass quietly and the fifth reaches 0 and calls
        // callbackUpdate; a sapling calls it each time.
        if (--item->amount <= 0 || !isSeed) {
            Backpack::instance->callbackUpdate(item, true);
        }
    }
    MissionSystem::getInstance()->seed(itemId, 1);
    if (type == ItemType::Seed || type == ItemType::FlowerSeed) {
        ++GameHooks::instance->seedCount;
        MissionSystem::getInstance()->cumulativeseed();
    }
    SoundSystem::instance->seed();
}

Crop* GameMap::plantCrop(int col, int row, int itemId, CharacterCard*, int id) {
    if (!acceptsCell("crop", col, row) || !isPlant(itemId)) {
        return nullptr;
    }
    id = idOrNew(Kind::Crop, id);
    const Ref<Crop> crop = Crop::create();
    adopt(*crop, id, col, row);
    crop->setData(itemId);
    crop->setPos(getCropPos(col, row), true);
    registerObject(Kind::Crop, id, crop);
    GameHooks::instance->addUpdate(crop);

    const auto held = lock();
    // The tile type is not touched, because getCrop looks the id up under Farmland and takes 0 for
    // no crop. The block stores 16 bits, so a crop can be found by its cell only while its id fits
    // in them.
    getMapBlock(col, row)->objectId = static_cast<std::uint16_t>(id);
    return crop;
}

Flower* GameMap::plantFlower(int col, int row, int itemId, CharacterCard*, int id) {
    if (!acceptsCell("flower", col, row) || !isPlant(itemId)) {
        return nullptr;
    }
    // Must come before idOrNew, which replaces kNewId. Only a flower without an id of its own
    // starts growing now; the others get 0.
    const std::int64_t plantedAt = id == kNewId ? currentTimeMillis() : 0;
    id = idOrNew(Kind::Flower, id);
    // The same id may still stand in another cell. That cell is cleared only if it still leads to
    // this very flower, or a later occupant would be wiped out. The old object itself goes when
    // registerObject takes over the id.
    if (const Flower* former = getFlowerById(id); former && getFlower(former->mapCol, former->mapRow) == former) {
        const auto held = lock();
        getMapBlock(former->mapCol, former->mapRow)->clearOccupant();
    }
    const Ref<Flower> flower = Flower::create();
    adopt(*flower, id, col, row);
    flower->setData(itemId);
    flower->setPos(getCropPos(col, row), true);
    flower->growFrom = plantedAt;
    registerObject(Kind::Flower, id, flower);
    GameHooks::instance->addUpdate(flower);

    const auto held = lock();
    getMapBlock(col, row)->setOccupant(TileType::Flower, id);
    return flower;
}

// `id` comes before `itemId` here, the other way round than in plantCrop and plantFlower. Both are
// ints, so the compiler does not notice a swap.
Tree* GameMap::plantTree(int col, int row, int id, int itemId, int stage, bool setCells, CharacterCard* card) {
    if (!acceptsItem("tree", itemId, col, row) || !isPlant(itemId, stage)) {
        return nullptr;
    }
    // Removing the tree in this cell first lets a tree be planted again under the same id. If the
    // id is still taken after that, its tree was not the one found here, and the new one is
    // refused.
    if (const Tree* standing = getTree(col, row)) {
        removeObject(Kind::Tree, standing->getId());
        freeCell(col, row);
    }
    id = idOrNew(Kind::Tree, id);
    if (getObject(Kind::Tree, id)) {
        return nullptr;
    }
    const Ref<Tree> tree = Tree::create();
    adopt(*tree, id, col, row);
    tree->setType(itemId, stage);
    tree->setCardEffect(card);
    tree->setPos(getFootPos(col, row, 16), true);
    registerObject(Kind::Tree, id, tree);
    GameHooks::instance->addUpdate(tree);
    // Without this the tree is registered but its cell is left unmarked, so marking it is up to
    // the caller.
    if (setCells) {
        occupyCell(col, row, TileType::Tree, id);
    }
    return tree;
}

Grass* GameMap::plantGrass(int col, int row, int id, int size, bool setCell) {
    constexpr float kFullHp = 10;
    id = idOrNew(Kind::Grass, id);
    // An id in use is refused, whereas plantFlower replaces the flower that has it.
    if (!acceptsCell("tuft of grass", col, row) || getObject(Kind::Grass, id)) {
        return nullptr;
    }
    const Ref<Grass> grass = Grass::create();
    adopt(*grass, id, col, row);
    grass->hp = kFullHp;
    grass->setSize(size);
    grass->setPos(getFootPos(col, row, 36), true);
    registerObject(Kind::Grass, id, grass);
    if (setCell) {
        const auto held = lock();
        getMapBlock(col, row)->setOccupant(TileType::Grass, id);
    }
    return grass;
}

void GameMap::harvestCrop(int col, int row) {
    // Shows a guest the refusal and gives false, so the chain below moves on. The later branches
    // then find nothing, because each lookup wants a different tile type.
    const auto mayTake = [](const char* refusal) {
        const bool guest = VisitSystem::instance->isGuest();
        if (guest) {
            showToast(refusal);
        }
        return !guest;
    };
    if (Crop* crop = getCrop(col, row); crop && mayTake("不能收割别人的庄稼。")) {
        constexpr float kReplySeconds = 5;
        crop->harvest();
        // Only a crop is marked as being harvested and given a timer, of 5 seconds; trees and
        // flowers are just told to harvest.
        crop->harvesting = true;
        crop->harvestTimer = kReplySeconds;
        crop->wake();
    } else if (Tree* tree = getTree(col, row); tree && mayTake("不能采摘别人的果实。")) {
        tree->harvest();
    } else if (Flower* flower = getFlower(col, row); flower && mayTake("不能采摘别人的花儿。")) {
        flower->harvest();
    }
}

void GameMap::waterCrop(int col, int row) {
    if (Crop* crop = getCrop(col, row)) {
        crop->water();
    }
}

void GameMap::fertilizeCrop(int col, int row) {
    if (Flower* flower = getFlower(col, row)) {
        flower->fertilize();
    } else if (Crop* crop = getCrop(col, row)) {
        crop->fertilize();
    }
}

// Only unregisters: neither destroy() is called nor the cell cleared, so the caller has to see to
// both where needed.
void GameMap::removeCrop(int id) { unregisterObject(Kind::Crop, id); }

void GameMap::removeFlower(int id) { unregisterObject(Kind::Flower, id); }

// The returned id is the handle for setFarmwaterPos and removeFarmwater.
int GameMap::spawnFarmwater(int col, int row) {
    const int id = getNewPropId();
    const Ref<Farmwater> patch = Farmwater::create();
    adopt(*patch, id, col, row);
    patch->setPos(reach::centreOf({col, row}), false);
    registerObject(Kind::Prop, id, patch);
    return id;
}

void GameMap::setFarmwaterPos(int id, int col, int row) {
    // Other props share this kind, so the cast keeps an id that belongs to one of them from being
    // moved.
    if (auto* patch = dynamic_cast<Farmwater*>(getObject(Kind::Prop, id))) {
        // The cell and the position are set together, so that they keep describing the same place.
        patch->setMapPos(col, row);
        patch->setPos(reach::centreOf({col, row}), false);
    }
}

void GameMap::removeFarmwater(int id) {
    if (dynamic_cast<Farmwater*>(getObject(Kind::Prop, id))) {
        removeObject(Kind::Prop, id);
    }
}

}  // namespace kyv
