/*
 * Grows a tree by the clock, hangs fruit on it in season and plays its fall. `update` drives all
 * of this: while the tree stands it grows, then either renews the spine or tends the fruit, and
 * then looks for a death report. `growRef` is shared: it times the stages first and, once the tree
 * is grown, the fruit. Work that changes the map or the child sprites goes through `afterPass`. A
 * harvest is only requested here; `harvestCallback` starts the next crop.
 */
#include "world/objects/nature/Tree.h"

#include "actors/player/Player.h"
#include "engine/animation/Skeleton.h"
#include "engine/io/Json.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/cards/CharacterCard.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/objects/farming/CropDataProvider.h"
#include "world/objects/farming/Yield.h"

namespace kyv {
namespace {

constexpr int kMostFruitBatches = 5;
constexpr float kHurtSeconds = 0.3f;
constexpr float kFallSeconds = 1.5f;
constexpr std::array<std::string_view, 4> kSeasonFolders = {"spring", "summer", "autumn", "winter"};

/// Trees that look like another.
const std::map<int, int> kSharedLooks = {
    {9016, 9002}, {9020, 9003}, {9021, 9006}, {9022, 9001}, {9024, 9013}, {9025, 9012},
    {9027, 9019}, {9029, 9017}, {9030, 9004}, {9031, 9023}, {9032, 9008}, {9033, 9014},
    {9034, 9018}, {9037, 9028}, {9040, 9009}, {9041, 9007}, {9042, 9039}, {9043, 9005},
};

int entryOr0(const std::vector<int>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? list[index] : 0;
}

// Folds the season into 0 to 3 so that it can index `kSeasonFolders`. A value outside that range
// no longer equals the raw season, which `updateFruit` uses as a test.
int seasonNow() { return GameHooks::instance->season & 3; }

}  // namespace

void Tree::loadJson(const Json& table) {
    orgFruitPos.clear();
    for (const Json& tree : table.items()) {
        const std::optional<int> key = rowKey(tree, "treeProductPosList", "treeId");
        if (!key) {
            continue;
        }
        std::vector<int> named{*key};
        for (const Json& fruit : tree["fruitList"].items()) {
            named.push_back(fruit["productId"].asInt());
        }
        // All ids of a row are checked before any place is stored, so a rejected row leaves
        // nothing half loaded.
        if (!ItemProvider::instance->knowsItems(named, "treeProductPosList", *key)) {
            continue;
        }
        for (const Json& fruit : tree["fruitList"].items()) {
            std::vector<Vec2>& places = orgFruitPos[*key][fruit["productId"].asInt()];
            for (const Json& place : fruit["posList"].items()) {
                places.emplace_back(place["x"].asFloat(), place["y"].asFloat());
            }
        }
    }
}

// Must come before `setCardEffect`, since it overwrites the times that the card shortens.
void Tree::setType(int itemId, int startStage) {
    const Item* item = ItemProvider::instance->getTemplate(itemId);
    const CropData data = CropDataProvider::instance->dataOrEmpty(itemId);
    treeType = itemId;
    sizeClass = item ? item->value(0) : 0;
    stageCount = data.stageCount;
    growTimes = data.thresholds;
    stage = std::max(startStage, 0);
    stageHp = valueOr(treeHpPool, sizeClass);
    stumpHp = valueOr(stumpHpPool, sizeClass);
    hp = static_cast<float>(entryOr0(stageHp, stage));
    // Only a grown tree resists; a younger one has a `def` of 0 until `grow` brings it to the last
    // stage.
    def = stage == stageCount - 1 ? valueOr(sizeDef, sizeClass) : 0;
    isFruitTree = itemTypeOf(itemId) == ItemType::Sapling;
    if (isFruitTree) {
        fruitPeriod = data.regrowTime;
        seasonFruit = data.yields;
    }
    growRef = currentTimeMillis();
    shownOpacity_ = 255;
    showFrame("tran1x1");
    updateSpineRes();
}

void Tree::updateSpineRes() {
    // Compared before `spineSeason_` is overwritten: fruit of the old season must go, while a mere
    // change of stage keeps it.
    if (spineSeason_ != seasonNow()) {
        clearFruit();
    }
    spineStage_ = stage;
    spineSeason_ = seasonNow();
    // Tree 9016 at stage 2 in season 1 loads "spine/tree/summer/9002_3".
    loadSpine(fmt::format("spine/tree/{}/{}_{}", kSeasonFolders[spineSeason_],
                          valueOr(kSharedLooks, treeType, treeType), stage + 1));
}

void Tree::setSpineRes() {
    MapObject::setSpineRes();
    // A spine that arrives while the tree is see-through takes over the present opacity.
    if (spine) {
        spine->setOpacity(opacity());
    }
}

void Tree::setCardEffect(const CharacterCard* card) {
    if (!card) {
        return;
    }
    // A coefficient of 0.2 turns a fruit period of 1000 into 800. The times are changed in place,
    // so a second call would shorten them again.
    const double factor = 1 - card->getCraftCoefficient();
    scaleTimes(growTimes, factor);
    fruitPeriod = static_cast<int>(fruitPeriod * factor);
}

void Tree::updateBoundary() {
    if (spine) {
        setBoundaryFromSpine();
    } else {
        setBoundary(mapPos.x - 320, mapPos.x + 320, mapPos.y - 780, mapPos.y);
    }
}

// Leaves and shaking appear even when the axe is too weak; only the result tells the difference.
bool Tree::hack(int power, bool showHurt) {
    if (treeState > State::Hurt) {
        return false;
    }
    for (int leaves = random_.between(1, 5); parentMap && leaves > 0; --leaves) {
        const Vec2 place{random_.uniform(boundMinX, boundMaxX), boundMinY + random_.uniform(32, 160)};
        parentMap->spawnFallingleaf(treeType, place, mapPos.y);
    }
    if (showHurt) {
        animTimer = 0;
        treeState = State::Hurt;
        playSpine("tree_hurt", false);
    }
    if (hp <= 0) {
        treeState = State::Felled;
    }
    return power >= def;
}

void Tree::update(float dt) {
    if (!isInScene()) {
        return;
    }
    updateSeeThrough(dt);
    if (treeState <= State::Hurt) {
        const std::int64_t now = currentTimeMillis();
        grow(now);
        // Fruit waits until the spine matches the stage and season, so none is hung just before
        // `updateSpineRes` clears it.
        if (stage != spineStage_ || seasonNow() != spineSeason_) {
            afterPass([this] { updateSpineRes(); });
        } else if (isFruitTree && isMaxStage()) {
            updateFruit(now);
        }
        if (takeDeathReport()) {
            treeState = State::Felled;
        }
    }

    switch (treeState) {
        case State::Standing: break;
        case State::Hurt:
            animTimer += dt;
            if (animTimer > kHurtSeconds) {
                treeState = State::Standing;
            }
            break;
        case State::Felled:
            animTimer = 0;
            // Chosen before `fall` is queued, because that call sends the direction and picks the
            // animation by it.
            fallDirection = random_.below(2);
            treeState = State::Falling;
            afterPass([this] { fall(); });
            break;
        case State::Falling:
            animTimer += dt;
            if (animTimer >= kFallSeconds) {
                treeState = State::Gone;
            }
            break;
        case State::Gone: afterPass([this] { destroy(); }); break;
    }
}

void Tree::updateSeeThrough(float dt) {
    constexpr float kFadeSeconds = 0.3f;
    const Player* player = Player::instance;
    const bool hidesPlayer = player && player->pos.x >= boundMinX && player->pos.x <= boundMaxX &&
                             player->pos.y >= boundMinY && player->pos.y <= boundMaxY - 64;
    const float target = !hidesPlayer ? 255 : spine ? 128 : 64;
    if (shownOpacity_ == target) {
        return;
    }
    // Moves a share of the remaining way: with `dt` at 0.1 a quarter of it, so 255 heading for 128
    // becomes 223.25. The float keeps the fractions that the integer opacity drops, and the snap
    // below ends an approach that would otherwise only creep closer.
    shownOpacity_ += (target - shownOpacity_) * dt / (dt + kFadeSeconds);
    if (std::abs(target - shownOpacity_) < 0.5f) {
        shownOpacity_ = target;
    }
    setOpacity(static_cast<int>(shownOpacity_));
    if (spine) {
        spine->setOpacity(opacity());
    }
    for (const Ref<Sprite>& fruit : fruitSprites) {
        fruit->setOpacity(opacity());
    }
}

void Tree::grow(std::int64_t now) {
    while (!isMaxStage() && stage < std::ssize(growTimes)) {
        // The thresholds count from the start, so each step is the difference to the one before.
        // With 100 and 250, `growRef` at 0 and `now` at 300, both stages pass and `growRef` ends
        // at 250; the 50 left over count towards what comes next.
        const std::int64_t step = std::int64_t{growTimes[stage]} - growConsumed;
        if (now - growRef < step) {
            return;
        }
        growConsumed = growTimes[stage++];
        growRef += step;
        hp = static_cast<float>(entryOr0(stageHp, stage));
        if (isMaxStage()) {
            def = valueOr(sizeDef, sizeClass);
        }
    }
}

void Tree::fall() {
    RequestHooks::instance->treeFell(objectId, fallDirection);
    if (GameMap* map = parentMap) {
        map->unregisterObject(MapObjectKind::Tree, objectId);
        // The cell is freed before the stump is put into it.
        map->freeCell(mapCol, mapRow);
        if (const int stumpPoints = entryOr0(stumpHp, stage); stumpPoints != 0) {
            map->spawnStump(mapCol, mapRow, treeType, stumpPoints, stage, def, true, GameMap::kNewId);
        }
    }
    clearFruit();
    if (!diedByOther) {
        MissionSystem::getInstance()->axe(treeType, 1);
        MissionSystem::getInstance()->axeTree(treeType);
    }
    playSpine(fallDirection == 1 ? "fall_to_right" : "fall_to_left", false);
}

// Fruit

const std::vector<int>* Tree::fruitOfSeason() const {
    const auto found = seasonFruit.find(GameHooks::instance->season);
    return found == seasonFruit.end() ? nullptr : &found->second;
}

int Tree::ripeBatches(std::int64_t now) const {
    // With a period of 100, 730 ms give 7 batches, cut to 5. Clamping happens in 64 bits, before
    // the cast, and a period of 0 never reaches the division.
    return fruitPeriod > 0
               ? static_cast<int>(std::clamp<std::int64_t>((now - growRef) / fruitPeriod, 0, kMostFruitBatches))
               : 0;
}

void Tree::updateFruit(std::int64_t now) {
    const std::vector<int>* fruit = fruitOfSeason();
    if (!fruit) {
        // A season that is not known yet says nothing about the fruit.
        if (GameHooks::instance->season == seasonNow()) {
            // Holds the clock at the present while out of season, so the first batch needs a full
            // period once the season comes.
            growRef = now;
        }
        return;
    }
    if (!fruitPosReady_) {
        initFruitPos();
    }
    // Three ripe batches of two kinds of fruit ask for six sprites.
    const std::size_t wanted = static_cast<std::size_t>(ripeBatches(now)) * fruit->size();
    if (fruitSprites.size() < wanted && !fruitPosUsedUp_) {
        afterPass([this, wanted] {
            // The conditions are tested again because the tree may have been felled since this was
            // queued.
            while (fruitSprites.size() < wanted && !fruitPosUsedUp_ && treeState <= State::Hurt) {
                fruitPosUsedUp_ = !spawnFruit();
            }
        });
    }
}

void Tree::initFruitPos() {
    const std::vector<int>* fruit = fruitOfSeason();
    if (!fruit) {
        return;
    }
    if (const auto places = orgFruitPos.find(treeType); places != orgFruitPos.end()) {
        for (const int fruitId : *fruit) {
            // The tree gets its own list, because `spawnFruit` uses places up and `orgFruitPos`
            // serves all trees of the type.
            fruitPos_[fruitId] = valueOr(places->second, fruitId);
        }
    }
    fruitPosReady_ = true;
}

bool Tree::spawnFruit() {
    const std::vector<int>* fruit = fruitOfSeason();
    if (!fruit) {
        return false;
    }
    const std::size_t before = fruitSprites.size();
    for (const int fruitId : *fruit) {
        std::vector<Vec2>& places = fruitPos_[fruitId];
        if (places.empty()) {
            continue;
        }
        const auto place = places.begin() + random_.below(static_cast<int>(places.size()));
        const Ref<Sprite> sprite = make<Sprite>(frames::find(fmt::format("treefruit_{}", fruitId)).get());
        sprite->setPosition(*place + size().at(anchor()));
        sprite->setCameraMask(cameraMask());
        sprite->setOpacity(opacity());
        addChild(sprite, 1);
        fruitSprites.push_back(sprite);
        // Erased last, as this ends the iterator's validity; a used place cannot be drawn twice.
        places.erase(place);
    }
    return fruitSprites.size() > before;
}

void Tree::clearFruit() {
    for (const Ref<Sprite>& sprite : fruitSprites) {
        sprite->removeFromParent();
    }
    fruitSprites.clear();
    fruitPos_.clear();
    fruitPosReady_ = false;
    fruitPosUsedUp_ = false;
}

bool Tree::isHarvestable() const {
    const std::vector<int>* fruit = isFruitTree && isMaxStage() ? fruitOfSeason() : nullptr;
    const int batches = ripeBatches(currentTimeMillis());
    // The backpack is asked last, only for ripe fruit, because that question can show the player a
    // message.
    return fruit && batches >= 1 && fitsInBackpack(*fruit, batches);
}

void Tree::harvest() {
    const std::vector<int>* fruit = fruitOfSeason();
    if (!fruit) {
        return;
    }
    for (const int fruitId : *fruit) {
        const Item* item = ItemProvider::instance->getTemplate(fruitId);
        // One fruit above the town's level refuses the whole harvest.
        if (item && item->level > GameHooks::instance->townLevel) {
            showToast("城镇等级不足，无法采摘！");
            return;
        }
    }
    RequestHooks::instance->harvest(mapCol, mapRow);
}

void Tree::harvestCallback() {
    // Restarts the ripening, and clearing the fruit gives all places back for the next batches.
    growRef = currentTimeMillis();
    clearFruit();
}

}  // namespace kyv
