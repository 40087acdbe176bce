/*
 * Fills a container with short-lived particles for the current weather. On each `update` the spawn
 * timer runs down, and the weather's spawn function sets it anew and launches one particle. A
 * timed action later moves that particle from the active list to a pool for reuse; rain uses
 * sprites, while snow and wind share one pool of skeletons. Nothing spawns until a container is
 * set.
 */
#include "actors/weather/Weather.h"

#include "actors/weather/WeatherCalendar.h"
#include "engine/animation/Skeleton.h"
#include "foundation/Tiles.h"

namespace kyv {

Weather::Weather() = default;

Weather::~Weather() = default;

void Weather::startWeather(int type) {
    if (type == weatherType_) {
        return;
    }
    // The type is stored before the prefill, because `prefillSnow` runs `update`, which spawns by
    // it.
    weatherType_ = type;
    retsetSystem();
    if (type == WeatherType::Snow) {
        prefillSnow();
    }
}

void Weather::retsetSystem() {
    while (!activeSprites_.empty()) {
        resetParticle(*activeSprites_.back());
    }
    for (Skeleton* cluster : std::exchange(activeSkeletons_, {})) {
        cluster->removeFromParent();
    }
    // `takeCluster` hands out pooled clusters without comparing their resource, so snow left in
    // the pool would turn up among the leaves.
    skeletonPool_.clear();
    spawnTimer_ = 0;
}

// Runs 12 s of snowfall at once, so that snow does not start from an empty container. The clusters
// are stepped by hand, as no frame passes meanwhile. Spawn delays of 0.025, 0.05 and 0.075 s last
// one, two and three steps, so the 333 or so steps launch about 167 clusters.
void Weather::prefillSnow() {
    constexpr float kStep = 0.036f;
    constexpr float kSeconds = 12;
    for (float time = 0; time < kSeconds; time += kStep) {
        update(kStep);
        for (Skeleton* cluster : activeSkeletons_) {
            cluster->update(kStep);
        }
    }
}

void Weather::update(float dt) {
    if (!container_ || weatherType_ < WeatherType::Rain || weatherType_ > WeatherType::Wind) {
        return;
    }
    spawnTimer_ -= dt;
    // At most one particle comes per call, however long `dt` is, as spawning sets the timer
    // instead of adding to it.
    if (spawnTimer_ <= 0) {
        isRainy(weatherType_) ? spawnRain() : weatherType_ == WeatherType::Snow ? spawnSnow() : spawnWind();
    }
    for (WeatherSprite* sprite : activeSprites_) {
        sprite->update(dt);
    }
}

// Positions are relative to the container: when it moves by 10, a particle at 100 goes to 90 and
// stays where it was.
void Weather::fixParticlePos(Vec2 delta) {
    const auto shift = [delta](Node* particle) { particle->setPosition(particle->position() - delta); };
    std::for_each(activeSprites_.begin(), activeSprites_.end(), shift);
    std::for_each(activeSkeletons_.begin(), activeSkeletons_.end(), shift);
}

// Rain

Ref<WeatherSprite> Weather::getParticleFromPool() {
    if (spritePool_.empty()) {
        return make<WeatherRainSprite>();
    }
    Ref<WeatherSprite> sprite = std::move(spritePool_.front());
    spritePool_.pop_front();
    return sprite;
}

void Weather::resetParticle(WeatherSprite& sprite) {
    // The pool takes its reference first, since the removals below may drop the last other ones.
    spritePool_.emplace_back(&sprite);
    sprite.setWeatherType(WeatherType::Clear);
    sprite.setInFlight(false);
    sprite.removeFromParent();
    std::erase(activeSprites_, &sprite);
}

void Weather::spawnRain() {
    constexpr int kFrames = 24;
    // Loads the frames on the first call only; later the count starts at 25 and the loop is
    // skipped.
    for (std::size_t number = rainFrames_.size() + 1; number <= kFrames; ++number) {
        rainFrames_.push_back(frames::get(fmt::format("rainLineB_{}", number)));
    }
    Random& random = Random::shared();
    spawnTimer_ = static_cast<float>(random.between(1, 3)) * 0.008f;
    const Ref<WeatherSprite> line = getParticleFromPool();
    activeSprites_.push_back(line);
    line->setWeatherType(WeatherType::Rain);
    line->setInFlight(true);
    line->setFrame(rainFrames_.front());
    line->setCameraMask(kWorldCameraMask);
    const Size area = container_->size();
    line->setPosition({random.between(0, static_cast<int>(area.width) + 250),
                       area.height + static_cast<float>(random.between(0, static_cast<int>(area.height) - 250))});
    container_->addChild(line);
    line->runAction(act::sequence(
        {act::animate(rainFrames_, 0.085f), act::call([this, sprite = line.get()] { resetParticle(*sprite); })}));
}

// Snow and leaves

Ref<Skeleton> Weather::takeCluster(const std::string& resource) {
    if (skeletonPool_.empty()) {
        return Skeleton::load(resource);
    }
    Ref<Skeleton> cluster = std::move(skeletonPool_.front());
    skeletonPool_.pop_front();
    // The clean-up on its way into the pool ended its stepping.
    cluster->scheduleUpdate();
    return cluster;
}

void Weather::launchCluster(const Ref<Skeleton>& cluster, Vec2 position, float lifetime) {
    activeSkeletons_.push_back(cluster);
    cluster->setCameraMask(kWorldCameraMask);
    cluster->setPosition(position);
    container_->addChild(cluster);
    cluster->runAction(
        act::sequence({act::delay(lifetime), act::call([this, node = cluster.get()] { resetParticleSP(*node); })}));
}

void Weather::resetParticleSP(Skeleton& cluster) {
    // As with the sprites, the pool must hold the cluster before its parent and the active list
    // let go.
    skeletonPool_.emplace_back(&cluster);
    cluster.removeFromParent();
    cluster.setScale(1);
    std::erase(activeSkeletons_, &cluster);
}

void Weather::spawnSnow() {
    Random& random = Random::shared();
    spawnTimer_ = static_cast<float>(random.between(1, 3)) * 0.025f;
    const Ref<Skeleton> cluster = takeCluster("spine/weather/snow");
    cluster->play(fmt::format("idle_{}", random.between(1, 5)), false);
    cluster->setScale(static_cast<float>(random.between(80, 100)) / 100);
    const Size area = container_->size();
    // The second coordinate runs from 450 less than the container's height to 50 more.
    const Vec2 position{random.between(0, static_cast<int>(area.width)),
                        area.height + static_cast<float>(50 - random.between(0, 500))};
    launchCluster(cluster, position, 22.05f);
}

std::string Weather::getWindRes() {
    constexpr std::array kLeavesBySeason = {"peach_blossom", "Grape_leaves", "maple_leaf", "maple_leaf"};
    // The mask keeps the index inside the table, so 4 counts as 0.
    return fmt::format("spine/weather/{}_{}", kLeavesBySeason[windSeason & 3], Random::shared().between(1, 2));
}

void Weather::spawnWind() {
    // With 2.5 to 3 s between launches and 20.05 s of life, about seven clusters show at once.
    spawnTimer_ = static_cast<float>(Random::shared().between(10, 12)) * 0.25f;
    WindSpinePosEasy(takeCluster(getWindRes()));
}

void Weather::WindSpinePosEasy(const Ref<Skeleton>& cluster) {
    Random& random = Random::shared();
    cluster->play(fmt::format("idle_{}", random.between(1, 3)), true);
    // One draw serves both coordinates, so the clusters start along a diagonal, away from its
    // ends.
    const float along = static_cast<float>(random.between(15, 85)) / 100;
    launchCluster(cluster, container_->size().at({along, along}), 20.05f);
}

}  // namespace kyv
