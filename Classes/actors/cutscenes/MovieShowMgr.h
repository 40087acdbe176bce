#pragma once

#include <atomic>

#include "engine/io/Json.h"
#include "foundation/Common.h"

namespace kyv {

/// Plays cut-scenes, and knows what triggers them. Main thread.
class MovieShowMgr {
public:
    static MovieShowMgr* getInstance();

    void initRunDocData(const Json& documents);
    /// 0 while none is running.
    int getCurShowId() const { return showType_; }
    void startShow(int type);
    void startDocShow(int docId);
    void goNextStep();
    void finishOneStep() { goNextStep(); }
    void clean();

    /// True when a cut-scene began, or was armed.
    bool checkShowWhenGetMission(int missionId);
    bool checkShowWhenCompleteMission(int missionId);
    void checkShowByTownLv(int townLevel);
    void checkShowByActivity();
    /// Arms the friendship shows of the NPC that its favour has reached.
    void checkShowByNpcFriendship(int npcId, int favor);

private:
    std::atomic<int> showType_ = 0;  ///< The avatar's path search reads it.
};

}  // namespace kyv
