/*
 * Keeps farm animals in a building's interior map and feeds them from a shared trough. putAnimal()
 * takes the avatar's followers in through addAnimal(), which gives each a place number and a
 * position. On each update the trough is first refilled from the granaries, nearest first, and
 * then hungry animals eat from it; labels and server are told only when something changed.
 * fodderCapacity lists the fodders that are refilled and labelled, and fodderAmount what the
 * trough holds now. putFodder() is the way in by hand and falls back to a granary when the trough
 * is full.
 */
#include "world/objects/animals/AnimalHouse.h"

#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/objects/animals/Animal.h"
#include "world/objects/animals/Granary.h"

namespace kyv {
namespace {

constexpr std::array kCapacityByLevel = {0, 3, 5, 7};
/// The grain that only poultry eats.
constexpr int kPoultryFodder = 12010;

/// The walkable cell nearest to the middle of the map on which no other animal stands.
Vec2 freePlaceIn(const GameMap& map, const std::vector<Ref<Animal>>& others) {
    const Vec2 middle = Vec2{map.width, map.height} * (kTileSize / 2);
    std::optional<Vec2> best;
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const MAPBLOCK& cell = *map.getMapBlock(col, row);
            const Vec2 centre = Vec2{col + 0.5f, row + 0.5f} * kTileSize;
            // Goes by the cell where an animal is now, not by its placeIndex, since animals
            // wander.
            const auto standsHere = [&](const Animal* other) { return other->mapCol == col && other->mapRow == row; };
            // The strict comparison keeps the first of equally near cells, in row order.
            if (!cell.blocked && cell.tileType == TileType::None &&
                std::none_of(others.begin(), others.end(), standsHere) &&
                (!best || centre.distanceTo(middle) < best->distanceTo(middle))) {
                best = centre;
            }
        }
    }
    // With no free cell left, the animal goes to the middle, even if another stands there.
    return best.value_or(middle);
}

}  // namespace

AnimalHouse::AnimalHouse() = default;

AnimalHouse::~AnimalHouse() = default;

void AnimalHouse::destroy() {
    // The prompts are objects of the interior map, not children of this building, so they have to
    // be removed here.
    removeTroughPrompts();
    Building::destroy();
}

void AnimalHouse::setLevel(int level) {
    houseLevel = level;
    // Level 0 or less holds no animals, and levels above 3 hold as many as level 3.
    animalCapacity = kCapacityByLevel[std::clamp<std::ptrdiff_t>(level, 0, std::ssize(kCapacityByLevel) - 1)];
}

// The animals

void AnimalHouse::addAnimal(Animal* animal, int id) {
    GameMap* interior = getInteriorMap();
    if (!animal || !interior) {
        log::warning("animal house {} has no interior for animal {}", objectId, id);
        return;
    }
    // An animal already in this house keeps its id and its place.
    if (contains(houseAnimals, animal)) {
        return;
    }
    animal->setId(id == -1 ? getNewAnimalId() : id);
    animal->followIndex = 0;
    // Finds the lowest free place: with 0, 1 and 3 taken, the animal gets 2. A place that was
    // given up is thus used again.
    animal->placeIndex = 0;
    const auto holdsPlace = [animal](const Animal* other) { return other->placeIndex == animal->placeIndex; };
    while (std::any_of(houseAnimals.begin(), houseAnimals.end(), holdsPlace)) {
        ++animal->placeIndex;
    }
    interior->addAnimal(animal);

    // The animal joins houseAnimals only at the end, so the cell it had before does not count as
    // taken.
    const Vec2 place = placeFor(*animal, *interior);
    animal->setPos(place, true);
    // freePlaceIn() compares these cells, so they must be up to date before the next animal is
    // placed.
    animal->setMapPos(static_cast<int>(place.x) / kTileSize, static_cast<int>(place.y) / kTileSize);
    houseAnimals.emplace_back(animal);
}

Vec2 AnimalHouse::placeFor(const Animal& animal, GameMap& interior) const {
    const auto& placesByLevel =
        animal.animalData.category == AnimalType::Poultry ? poultryPlaceList : livestockPlaceList;
    // Level 1 uses the first list. A level or place number beyond the table falls through to the
    // search below.
    if (houseLevel >= 1 && houseLevel <= std::ssize(placesByLevel) &&
        animal.placeIndex < std::ssize(placesByLevel[houseLevel - 1])) {
        const Vec2 fixed = placesByLevel[houseLevel - 1][animal.placeIndex];
        // The fixed place is tried first and then the one two tiles below it; a cell that is
        // blocked or off the map is passed over.
        for (const Vec2 place : {fixed, fixed + Vec2{0, 2 * kTileSize}}) {
            const MAPBLOCK* cell =
                interior.getMapBlock(static_cast<int>(place.x) / kTileSize, static_cast<int>(place.y) / kTileSize);
            if (cell && !cell->blocked) {
                return place;
            }
        }
    }
    return freePlaceIn(interior, houseAnimals);
}

void AnimalHouse::putAnimal(std::vector<Ref<Animal>>& followers, AnimalType type) {
    GameHooks& game = *GameHooks::instance;
    const std::size_t before = houseAnimals.size();
    auto follower = followers.begin();
    // The interior is checked before each move, because addAnimal() gives up without it and the
    // follower would already be off the list.
    while (follower != followers.end() && std::ssize(houseAnimals) < animalCapacity && getInteriorMap()) {
        const Ref<Animal> copy = (*follower)->animalData.category == type ? game.copyAnimal(*follower) : nullptr;
        // A follower of the other type, or one that could not be copied, stays with the avatar.
        if (!copy) {
            ++follower;
            continue;
        }
        const int id = copy->getId();
        // A copy has no product, and the animal would give nothing until the next login.
        copy->setProduct(copy->animalData.defaultProductId());
        // The follower is taken off its map by the copy's id, so this relies on copyAnimal()
        // keeping the id.
        if (GameMap* map = (*follower)->parentMap) {
            map->removeAnimal(id);
        }
        // From here on, the table leads to the animal in the house and no longer to the follower.
        game.animalTable[id] = copy;
        addAnimal(copy, id);
        copy->setStopFrame(Direction::Left);
        // erase() returns the next follower, so the loop must not step on as well.
        follower = followers.erase(follower);
    }
    // One request covers all the animals moved in by this call.
    if (houseAnimals.size() > before) {
        RequestHooks::instance->placeAnimal(mapId(), objectId);
    }
}

void AnimalHouse::knockAniaml(int animalObjectId) {
    // Only takes the animal off this list; it is neither destroyed nor removed from the interior
    // here.
    std::erase_if(houseAnimals, [&](const Animal* animal) { return animal->getId() == animalObjectId; });
}

std::vector<int> AnimalHouse::getAnimalList() const {
    std::vector<int> kinds;
    kinds.reserve(houseAnimals.size());
    for (const Animal* animal : houseAnimals) {
        // Holds template ids with one entry for each animal, so a kind can occur more than once.
        kinds.push_back(animal->animalId);
    }
    return kinds;
}

// The trough

int AnimalHouse::getMaxFodder(int fodderId) const { return valueOr(fodderCapacity, fodderId); }

int AnimalHouse::getLeftFodder(int fodderId) const { return valueOr(fodderAmount, fodderId); }

bool AnimalHouse::checkFodderFull(int fodderId) const {
    // A fodder without an entry is never full, even when its capacity is 0.
    return fodderAmount.contains(fodderId) && getLeftFodder(fodderId) >= getMaxFodder(fodderId);
}

std::vector<Granary*> AnimalHouse::getGranaryList() const {
    std::vector<Granary*> granaries;
    if (parentMap) {
        for (Building* building : parentMap->getBuildingList()) {
            // The id must be listed and the object must really be a Granary; a building that fails
            // either test is skipped.
            if (auto* granary =
                    contains(granaryBuildingList, building->buildingId) ? dynamic_cast<Granary*>(building) : nullptr) {
                granaries.push_back(granary);
            }
        }
    }
    const auto distance = [this](const Granary* to) {
        // The squared distance gives the same order without a root.
        return Vec2{to->mapCol - mapCol, to->mapRow - mapRow}.lengthSquared();
    };
    // Granaries at the same distance keep the order of the map's building list.
    std::stable_sort(granaries.begin(), granaries.end(),
                     [&](const Granary* a, const Granary* b) { return distance(a) < distance(b); });
    return granaries;
}

bool AnimalHouse::putFodder(Item* item) {
    if (!item || (animalType() == AnimalType::Livestock && item->itemId == kPoultryFodder)) {
        return false;
    }
    const int fodderId = item->itemId;
    if (getMaxFodder(fodderId) > 0 && checkFodderFull(fodderId)) {
        showToast("饲料槽已满！");
        // The nearest granary with room takes the item, and its answer is the result; the trough
        // and its requests are left alone.
        for (Granary* granary : getGranaryList()) {
            if (!granary->isFull(fodderId)) {
                return granary->putFodder(item);
            }
        }
        return false;
    }
    // One call moves one unit, so the trough, the request, the mission and the stack all count 1.
    ++fodderAmount[fodderId];
    // The prompts are first built when fodder is put in by hand, not when the house is created.
    if (troughLabels_.empty()) {
        showTroughPrompt();
    }
    refreshTroughLabels();
    RequestHooks::instance->addFeed(objectId, mapId(), item->uniqueId + 1, 1);
    if (animalType() == AnimalType::Poultry) {
        MissionSystem::getInstance()->fillpoultry(objectId, fodderId, 1);
    } else {
        MissionSystem::getInstance()->filllivestock(objectId, fodderId, 1);
    }
    showToast(fmt::format("饲料「{}」已投入饲料槽！", item->name));
    --item->amount;
    Backpack::instance->callbackUpdate(item, true);
    return true;
}

void AnimalHouse::update(float dt) {
    Building::update(dt);
    afterPass([this] {
        // Refilling comes first so that animals can eat what has just arrived. The result is
        // stored because `||` would skip feeding if refillTrough() stood first and returned true.
        const bool refilled = refillTrough();
        if (feedAnimals() || refilled) {
            refreshTroughLabels();
            RequestHooks::instance->updateThrough(objectId, mapId());
        }
    });
}

bool AnimalHouse::refillTrough() {
    bool changed = false;
    for (const auto& [fodderId, capacity] : fodderCapacity) {
        if (getLeftFodder(fodderId) >= capacity) {
            continue;
        }
        for (Granary* granary : getGranaryList()) {
            // Each granary is asked only for what is still missing: with 4 of 10 in the trough and
            // 2 from the first, the second is asked for 4.
            if (const int given = granary->getFodder(fodderId, capacity - getLeftFodder(fodderId)); given > 0) {
                fodderAmount[fodderId] += given;
                changed = true;
            }
        }
    }
    return changed;
}

bool AnimalHouse::feedAnimals() {
    bool changed = false;
    // When fodder is short, the animals that entered first eat first.
    for (Animal* animal : houseAnimals) {
        for (const int fodderId : animal->animalData.fodderList) {
            // feed() makes feedNeeded() false, so an animal takes one unit at most, of the first
            // fodder on its list that is in stock. An id of 0 would leave it hungry and use up a
            // unit on every update.
            if (animal->feedNeeded() && fodderId > 0 && getLeftFodder(fodderId) >= 1) {
                animal->feed(fodderId);
                --fodderAmount[fodderId];
                changed = true;
            }
        }
    }
    return changed;
}

void AnimalHouse::refreshTroughLabels() {
    // With several troughs a fodder has one label at each, so the same id can occur more than
    // once.
    for (const auto& [fodderId, label] : troughLabels_) {
        label->setString(fmt::format("{}/{}", getLeftFodder(fodderId), getMaxFodder(fodderId)));
    }
}

void AnimalHouse::removeTroughPrompts() {
    // The member list is emptied before the first destroy(), so the loop runs over a list that
    // nothing else can reach.
    for (MapObject* prompt : std::exchange(troughPrompts_, {})) {
        prompt->destroy();
    }
    troughLabels_.clear();
}

void AnimalHouse::showTroughPrompt() {
    removeTroughPrompts();
    GameMap* interior = getInteriorMap();
    std::vector<Building*> troughs = interior ? interior->getBuildingList() : std::vector<Building*>{};
    // The sizes in buildingEntry are read below, so a trough without an entry has to go.
    std::erase_if(troughs, [](const Building* building) {
        return !building->buildingEntry || !contains(feedtroughBuildingList, building->buildingId);
    });
    if (troughs.empty()) {
        return;
    }
    const Building& last = *troughs.back();
    const auto show = [&](const std::string& frameName, Vec2 place, int nearer) -> MapObject& {
        auto& picture = interior->add<MapObject>();
        picture.setFrame(frames::get(frameName));
        picture.setPos(place, false);
        // The frame uses 1 and the item picture 2, which layers the picture over the frame and
        // both over the trough.
        picture.setZ(last.z() - static_cast<float>(nearer), last.localOrder() + nearer);
        troughPrompts_.emplace_back(&picture);
        return picture;
    };
    // The width is split into one more gap than there are fodders: three on a trough four tiles
    // wide stand one tile apart, with none on the edge. The last trough's width serves for all.
    const float spacing = static_cast<float>(last.buildingEntry->mapOccupyWidth * kTileSize) /
                          static_cast<float>(fodderCapacity.size() + 1);
    for (const Building* trough : troughs) {
        // Starts at the trough's x and above its top; each fodder then steps one gap to the right.
        Vec2 place = trough->getPos() - Vec2{0, trough->buildingEntry->mapOccupyHeight * kTileSize + 32};
        for (const auto& [fodderId, capacity] : fodderCapacity) {
            place.x += spacing;
            const Ref<PLabel> label = PLabel::create("", 26);
            label->setTextColor(kBlack);
            label->setAnchor({0, 0.5f});
            label->setPosition({60, 47});
            show("common_promptFrame", place, 1).addChild(label);
            show(fmt::format("item_{}", fodderId), place - Vec2{30, 10}, 2).setScale(0.3f);
            troughLabels_.emplace_back(fodderId, label);
        }
    }
    for (MapObject* prompt : troughPrompts_) {
        prompt->setCameraMask(interior->cameraMask());
    }
    // The labels were made with empty text and get their numbers here.
    refreshTroughLabels();
}

}  // namespace kyv
