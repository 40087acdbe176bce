/*
 * Watches two zones of the map and asks the server to move the player in or out of the team home.
 * A helper node calls watchZones on its steps, which sends the avatar's position and then the
 * matching request. Entering and leaving share one timer, so a request of either kind holds back
 * both.
 */
#include "world/objects/buildings/GatheringPlace.h"

#include "actors/player/Player.h"
#include "foundation/Utilities.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/team/SocializeSystem.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

/// In map pixels, both ends included.
struct Zone {
    float left;
    float right;
    float top;
    float bottom;

    bool holdsPlayer() const {
        const Vec2 pos = Player::instance->pos;
        return left <= pos.x && pos.x <= right && top <= pos.y && pos.y <= bottom;
    }
};

constexpr Zone kDoorway{4352, 4736, 2944, 3072};
constexpr Zone kTeamHomeExit{2816, 3072, 6144, 6272};
constexpr std::int64_t kRequestPauseMs = 2000;

/// A frame step of its own: the building's runs on a worker, and the exit must be watched from another map.
class ZoneWatcher : public Node {
public:
    explicit ZoneWatcher(GatheringPlace* place) : place_(place) {}

    void update(float) override {
        // The place owns this node, so a strong reference back would keep both alive for good.
        if (place_) {
            place_->watchZones();
        }
    }

private:
    Weak<GatheringPlace> place_;
};

}  // namespace

Ref<GatheringPlace> GatheringPlace::create() {
    Ref<GatheringPlace> place = make<GatheringPlace>();
    place->watcher_ = make<ZoneWatcher>(place.get());
    place->watcher_->scheduleUpdate(Stepping::Always);
    return place;
}

void GatheringPlace::destroy() {
    if (watcher_) {
        // Stops the zone tests before the building is torn down.
        watcher_->unscheduleUpdate();
    }
    Building::destroy();
}

void GatheringPlace::watchZones() {
    // Guests are kept from entering, but the exit is still tested for them.
    const bool entering = checkPlayer() && !SocializeSystem::instance->isGuest();
    if (!entering && !checkPlacePlayer()) {
        return;
    }
    RequestHooks::instance->sendPlayerPos(Player::instance->pos.x, Player::instance->pos.y);
    if (entering) {
        enterPlace();
    } else {
        exitPlace();
    }
}

bool GatheringPlace::takeTurn() {
    const std::int64_t now = currentTimeMillis();
    // A request at 10000 ms blocks others until 12000 ms. Refused calls leave the time alone, so
    // an avatar that stays in the zone gets another turn once the pause is over.
    if (now - lastRequestMs_ < kRequestPauseMs) {
        return false;
    }
    lastRequestMs_ = now;
    return true;
}

void GatheringPlace::enterPlace() {
    if (takeTurn()) {
        waitBlack();
        // The fade starts first and is skipped along with the request when it is not this call's
        // turn.
        RequestHooks::instance->enterGatheringPlace(mapId(), getId());
        RequestHooks::instance->getOtherMemberPos();
    }
}

void GatheringPlace::exitPlace() {
    if (takeTurn()) {
        RequestHooks::instance->exitGatheringPlace();
    }
}

bool GatheringPlace::checkPlayer() const {
    // Positions count within a map, so the same numbers on another map would match the doorway
    // without the map test.
    return parentMap && parentMap.get() == GameHooks::instance->currentMap.get() && kDoorway.holdsPlayer();
}

bool GatheringPlace::checkPlacePlayer() const {
    // The exit lies in the team home and not on this building's map, hence the test by map id.
    return GameHooks::instance->currentMap && GameHooks::instance->getCurrentMapId() == kTeamHomeMapId &&
           kTeamHomeExit.holdsPlayer();
}

void GatheringPlace::waitBlack() { UIViewMgr::getInstance()->transitionFade(); }

}  // namespace kyv
