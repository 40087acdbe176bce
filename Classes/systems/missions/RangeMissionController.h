#pragma once

#include <set>

namespace kyv {

/// Watches the arrival areas of the ongoing missions and reports the avatar's first step into each. Main thread only.
class RangeMissionController {
public:
    static RangeMissionController* getInstance();
    /// Drops the controller. The next `getInstance` watches the missions that are ongoing then.
    static void clear();

    void init();
    void update(float dt);

    std::set<int> watchedMissions;
    int lastArrivedMissionId = 0;
};

}  // namespace kyv
