#pragma once

#include <map>
#include <vector>

#include "world/objects/MapObject.h"

namespace kyv {

class CharacterCard;

/// A tree that grows through its stages by the clock, bears fruit in season and falls when the server says so.
class Tree : public MapObject {
public:
    enum class State { Standing, Hurt, Felled, Falling, Gone };

    /// Tree item id, then fruit item id, to the places where that fruit hangs.
    static inline std::map<int, std::map<int, std::vector<Vec2>>> orgFruitPos;
    /// Reads the table "/treeProductPosList".
    static void loadJson(const Json& table);

    static Ref<Tree> create() { return make<Tree>(); }
    Tree() : MapObject(OutOfScene::Rests) {}
    void update(float dt) override;
    void updateBoundary() override;

    void setType(int itemId, int startStage);
    void updateSpineRes();
    /// A skilled planter shortens every time. Null changes nothing.
    void setCardEffect(const CharacterCard* card);
    /// An axe's blow; true when the axe is strong enough. It never lowers `hp`: the server decides when a tree falls.
    bool hack(int power, bool showHurt);
    bool isMaxStage() const { return stage >= stageCount - 1; }

    bool isHarvestable() const;
    void harvest();
    void harvestCallback();
    void initFruitPos();
    /// Hangs one of each of the season's fruits. False when there was no place for any.
    bool spawnFruit();
    void clearFruit();

    State treeState = State::Standing;
    int sizeClass = 0;
    int treeType = 0;  ///< The item id.
    float hp = 0;
    int fallDirection = 0;  ///< 0 to the left, 1 to the right.
    std::map<int, std::vector<int>> seasonFruit;
    std::int64_t growRef = 0;  ///< When the stage, or the fruit, began to grow.
    int growConsumed = 0;      ///< The threshold already passed.
    std::vector<int> growTimes;
    std::vector<int> stageHp;
    std::vector<int> stumpHp;
    int stage = 0;
    int def = 0;  ///< The axe power that it takes.
    int fruitPeriod = 0;
    int stageCount = 0;
    std::vector<Ref<Sprite>> fruitSprites;
    bool isFruitTree = false;

protected:
    void setSpineRes() override;

private:
    void updateSeeThrough(float dt);
    void grow(std::int64_t now);
    void updateFruit(std::int64_t now);
    void fall();
    /// Null out of season.
    const std::vector<int>* fruitOfSeason() const;
    int ripeBatches(std::int64_t now) const;

    float shownOpacity_ = 255;
    std::map<int, std::vector<Vec2>> fruitPos_;  ///< The places still free, by fruit.
    bool fruitPosReady_ = false;
    bool fruitPosUsedUp_ = false;
    int spineStage_ = 0;
    int spineSeason_ = 0;
};

}  // namespace kyv
