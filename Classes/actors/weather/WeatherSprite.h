#pragma once

#include "engine/scene/Sprite.h"
#include "foundation/Common.h"

namespace kyv {

/// A particle of weather that is a sprite.
class WeatherSprite : public Sprite {
public:
    void setWeatherType(int type) { spriteWeatherType_ = type; }
    int getWeatherType() const { return spriteWeatherType_; }
    void setInFlight(bool inFlight) { inFlight_ = inFlight; }
    bool isInFlight() const { return inFlight_; }

private:
    int spriteWeatherType_ = 0;
    bool inFlight_ = false;
};

/// A line of rain, which can end in a splash.
class WeatherRainSprite : public WeatherSprite {
public:
    WeatherRainSprite();
    void update(float dt) override;
    void changeToWater();

private:
    bool splashing_ = false;
    float splashTimer_ = 0;
};

}  // namespace kyv
