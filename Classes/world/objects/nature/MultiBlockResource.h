#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

enum class MultiBlockResourceType { Rock = 0, BrokenBuilding = 1, Trunk = 2 };

/// A rock or a fallen trunk: it covers a rectangle of cells and breaks up when the server reports it destroyed.
class MultiBlockResource : public MapObject {
public:
    enum class State { Whole, Hurt, Broken, Crumbling, Gone };

    MultiBlockResource() : MapObject(OutOfScene::Rests) {}

    /// Builds the picture, once the cell and the fields below are set.
    virtual void initState() = 0;
    /// Whether the avatar's body at (x, y) touches it. True without a collision box.
    virtual bool checkPlayerCollision(float x, float y) const = 0;
    void update(float dt) override;

    MultiBlockResourceType resourceType = MultiBlockResourceType::Rock;
    int widthCells = 0;
    int heightCells = 0;
    int resHp = 0;
    int resDef = 0;
    int resItemId = 0;
    State resState = State::Whole;

protected:
    template <typename>
    friend struct BreakingStep;

    /// Counts it towards the player's missions.
    virtual void reportCleared(bool asGuest) = 0;
    void loadDamageSpine(const std::string& folder);
};

}  // namespace kyv
