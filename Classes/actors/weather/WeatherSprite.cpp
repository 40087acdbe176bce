/*
 * Plays a rain line's splash, which `changeToWater` starts and `update` draws by the time passed.
 */
#include "actors/weather/WeatherSprite.h"

#include "actors/weather/WeatherCalendar.h"

namespace kyv {

WeatherRainSprite::WeatherRainSprite() { setWeatherType(WeatherType::Rain); }

void WeatherRainSprite::changeToWater() {
    splashing_ = true;
    splashTimer_ = 0;
}

void WeatherRainSprite::update(float dt) {
    constexpr int kSplashFrames = 4;
    constexpr float kSecondsPerFrame = 0.12f;
    if (splashing_) {
        // After 0.3 s the index is 2, which shows "spray_s_3"; from 0.48 s it is 4, which ends the
        // splash on "tran1x1".
        const int index = static_cast<int>(splashTimer_ / kSecondsPerFrame);
        splashing_ = index < kSplashFrames;
        setFrame(frames::get(splashing_ ? fmt::format("spray_s_{}", index + 1) : "tran1x1"));
    }
    splashTimer_ += dt;
}

}  // namespace kyv
