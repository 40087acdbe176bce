#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Common.h"

namespace kyv {

class Building;
class CharacterCard;

/// A card's boat trip to another player's town.
struct VisitingTask {
    int id = 0;
    std::int64_t startTime = 0;
    /// The travel time in seconds.
    int distance = 0;
    int cardId = 0;
    std::int64_t targetUid = 0;
    std::string username;
};

/// A town that the server offers as a destination.
struct DistanceUserEntity {
    std::int64_t uid = 0;
    int distance = 0;
    int playerLevel = 0;
    std::string username;
};

struct VisitHistoryEntry {
    std::int64_t startTime = 0;
    std::int64_t targetUid = 0;
    std::string username;
    int avatar = 0;
    int playerLevel = 0;
};

/// The dock's boats, the cards on their way to other towns, and being a guest there. Main thread only, but for
/// `isGuest`.
class VisitSystem {
public:
    static inline VisitSystem* instance = nullptr;
    static void init();

    /// Tells the pier screen that the server found nobody to visit. The screens fill it as the game's library loads;
    /// while it is empty, nobody is told.
    static inline void (*noTargetHook)() = nullptr;
    static void notifyNoTarget() {
        if (noTargetHook) {
            noTargetHook();
        }
    }

    // The dock and its boats.

    void setCurrentBuilding(Building* dock);
    Building* getDock() const;
    /// `lastTime` is when the server last counted a boat.
    void setServerData(std::int64_t lastTime);
    void update();
    /// How long ago the last boat came in.
    void getHourMinutes(int& hours, int& minutes) const;

    // Choosing where to go.

    void setCurrentTarget(std::optional<DistanceUserEntity> target) { currentTarget = std::move(target); }
    void getVisitingUserInformation() const;
    void getVisitingFriendInformation(std::int64_t userId) const;
    void sendGetHistory() const;
    void startVisit(const CharacterCard* card) const;

    // Tasks.

    void addTask(VisitingTask task);
    void clearTasks() { tasks_.clear(); }
    std::vector<VisitingTask> getTaskList() const;
    const VisitingTask* getTaskById(int taskId) const;
    bool isVisitTaskSameTarget(std::int64_t userId) const;
    void endVisit(int taskId);
    void setVisitTaskState(int state) { taskState = state; }

    // Being a guest, in another town or in a team's home.

    bool isGuest() const { return guest_; }
    std::int64_t getVisitedUserId() const { return visitedUserId_; }
    void enterVisit(int taskId);
    void leaveVisit();
    /// Ends the visit without telling the server, which has refused it.
    void cancelVisit();
    void zovIrUveToGuest(std::int64_t userId);
    void zovIruveLeaveGuest();

    std::optional<DistanceUserEntity> currentTarget;
    std::vector<VisitHistoryEntry> history;
    /// Milliseconds between two boats.
    std::int64_t stepLength = 0;
    int boatsPerDay = 0;
    int boats = 0;
    std::int64_t lastStepTime = 0;
    std::int64_t timeIntoStep = 0;
    int dockExtraValue = 0;
    /// Kept here for the visit views.
    int taskState = -1;

private:
    std::map<int, VisitingTask> tasks_;
    std::atomic<bool> guest_ = false;
    std::int64_t visitedUserId_ = 0;
    Weak<Building> dock_;
};

}  // namespace kyv
