#pragma once

#include <atomic>

#include "engine/io/Json.h"
#include "foundation/Common.h"

namespace kyv {

/// What the talk screen reads of a cut-scene document.
struct MovieShowDoc {
    /// The trigger of a document that a favour level plays.
    static constexpr int kFavourDocument = 5;

    int id = 0;
    int triggerType = 0;
    int missionId = 0;
};

/// Plays cut-scenes, and knows what triggers them. Main thread.
class MovieShowMgr {
public:
    static MovieShowMgr* getInstance();

    void initRunDocData(const Json& documents);
    /// 0 while none is running.
    int getCurShowId() const { return showType_; }
    void startShow(int type);
    /// Null for an unknown document.
    const MovieShowDoc* getDocInfobyId(int docId) const;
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
