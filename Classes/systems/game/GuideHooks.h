#pragma once

namespace kyv {

/// What the models, the map and the avatar ask of the guides. The guides fill it when the game's library is loaded;
/// while it is empty, nothing is asked. Main thread.
struct GuideHooks {
    static inline void (*checker)(int guideId, bool force) = nullptr;
    static inline void (*buildingNoter)(int buildingId) = nullptr;

    /// Starts the guide `guideId` if the player has not had it yet, or again with `force`.
    static void check(int guideId, bool force = false) {
        if (checker) {
            checker(guideId, force);
        }
    }
    /// Notes the building spawned last, for the guides that point at it. Does not start the guides.
    static void noteBuilding(int buildingId) {
        if (buildingNoter) {
            buildingNoter(buildingId);
        }
    }
};

}  // namespace kyv
