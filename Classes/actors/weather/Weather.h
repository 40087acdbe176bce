#pragma once

#include <deque>
#include <string>
#include <vector>

#include "actors/weather/WeatherSprite.h"
#include "engine/core/Random.h"

namespace engine {
class Skeleton;
}

namespace kyv {

/// Draws rain, snow or wind-blown leaves into a layer that follows the camera, reusing its particles. Main thread.
class Weather : public Node {
public:
    Weather();
    ~Weather() override;

    void setContainer(Node* layer) { container_ = layer; }
    Node* getContainer() const { return container_.get(); }

    /// Does nothing for the weather that is showing already.
    void startWeather(int type);
    int getWeatherType() const { return weatherType_; }
    void update(float dt) override;
    /// Keeps the particles in place after their layer has moved by `delta`.
    void fixParticlePos(Vec2 delta);
    /// Takes every particle away.
    void retsetSystem();
    /// The skeleton, without extension, of some leaves of the season.
    std::string getWindRes();

    int windSeason = 0;

private:
    void spawnRain();
    void spawnSnow();
    void spawnWind();
    void prefillSnow();
    Ref<WeatherSprite> getParticleFromPool();
    void resetParticle(WeatherSprite& sprite);
    Ref<Skeleton> takeCluster(const std::string& resource);
    void launchCluster(const Ref<Skeleton>& cluster, Vec2 position, float lifetime);
    void resetParticleSP(Skeleton& cluster);
    void WindSpinePosEasy(const Ref<Skeleton>& cluster);

    Weak<Node> container_;
    int weatherType_ = 0;
    float spawnTimer_ = 0;
    std::vector<Ref<SpriteFrame>> rainFrames_;
    std::deque<Ref<WeatherSprite>> spritePool_;
    std::vector<Ref<WeatherSprite>> activeSprites_;
    std::vector<Ref<Skeleton>> activeSkeletons_;
    std::deque<Ref<Skeleton>> skeletonPool_;
};

}  // namespace kyv
