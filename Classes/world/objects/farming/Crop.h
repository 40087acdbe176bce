#pragma once

#include "world/objects/MapObject.h"
#include "world/objects/farming/CropData.h"
#include "world/objects/farming/CropGrowth.h"

namespace kyv {

class CharacterCard;

/// A crop on farmland. It grows only while it is watered, and each stage that it reaches uses the water up.
class Crop : public MapObject, public CropGrowth {
public:
    Crop() : MapObject(OutOfScene::RestsWhenIdle) {}
    static Ref<Crop> create() { return make<Crop>(); }
    void update(float dt) override;
    void setMapPos(int col, int row) override;
    void updateBoundary() override;
    void destroy() override;

    void setData(int seedItemId);
    void setStage(int newStage);
    /// The growth step.
    void updateSprite();
    /// Credits the rain that fell while the player was away.
    void initAboutRain(std::int64_t sowTime, std::int64_t now);
    static bool isSameDay(std::int64_t a, std::int64_t b);

    bool isWaterable() const { return itemId > 0 && !watered && !isRipe(); }
    /// Wets the ground too. -1 means now.
    void water(std::int64_t time = -1);
    /// Dries the ground's picture only.
    void removeWater();
    bool isFertilizable() const { return itemId != 0 && !isRipe(); }
    void fertilize();

    /// Ripe, in season, and with room in the backpack.
    bool isHarvestable() const;
    void harvest();
    void harvestCallback();

    void swing(float dt);
    void setCardEffect(const CharacterCard* card);
    void birdTrouble();

    // What each frame reads comes first, beside the growth.
    int itemId = 0;
    bool pendingWater = false;  ///< The server has confirmed a watering whose animation is still playing.
    bool harvesting = false;    ///< The request is out.
    float harvestTimer = 0;

private:
    bool swinging_ = false;
    int wetOverlayId_ = 0;

public:
    CropData cropData;

protected:
    /// Out of the scene a crop that is ripe, or watered and waiting for its next stage, has nothing to do until then.
    std::optional<std::int64_t> idleUntil() const override;

private:
    void showStage();
    void showWetGround();
    bool isBesideWaterwheel() const;
};

}  // namespace kyv
