#pragma once

#include "world/objects/MapObject.h"
#include "world/objects/farming/CropData.h"

namespace kyv {

class CharacterCard;

/// A flower: it grows by the clock alone and blooms in its seasons.
class Flower : public MapObject {
public:
    Flower() : MapObject(OutOfScene::RestsWhenIdle) {}
    static Ref<Flower> create() { return make<Flower>(); }
    void update(float dt) override;

    void setData(int seedItemId);
    /// Out of season a grown flower shows the stage before its bloom.
    void showStage();
    void setCardEffect(const CharacterCard* card);
    bool isMaxStage() const { return stage >= stageCount - 1; }
    void fertilize();
    void harvest();
    void harvestCallback();

    int itemId = 0;
    std::vector<int> seasons;
    int harvestExp = 0;
    int beauty = 0;
    int stageCount = 0;
    std::vector<int> thresholds;
    int stage = 0;
    std::int64_t growth = 0;    ///< Credited up to the present stage.
    std::int64_t growFrom = 0;  ///< The time from which more is counted.

protected:
    /// Out of the scene a flower has nothing to do until its next stage is due, and nothing at all once grown.
    std::optional<std::int64_t> idleUntil() const override;

private:
    void grow();

    int shownStage_ = 0;
};

}  // namespace kyv
