#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kyv {

struct SleepTask {
    int id = 0;
    int cardId = 0;
    int mapId = 0;
    int buildingId = 0;
    std::int64_t duration = 0;
    std::int64_t startTime = 0;
};

/// Wakes sleeping cards when their time is up. Times are milliseconds. Main thread only.
class SleepManager {
public:
    struct TimeData {
        std::int64_t slept = 0;
        std::int64_t duration = 0;
    };

    static inline SleepManager* instance = nullptr;
    static void init();

    /// Replaces every record with the server's list.
    void processGetSleepData(const std::string& reply);
    /// Wakes at most one card.
    void update();
    /// Wakes a card before its time.
    void wakeUpCard(int cardId);
    /// 0 for a card that does not sleep.
    std::int64_t getLeftWakeUp(int cardId) const;
    std::optional<TimeData> getTimeData(int cardId) const;
    void clearData() { tasks_.clear(); }

private:
    const SleepTask* taskOf(int cardId) const;

    std::map<int, SleepTask> tasks_;
};

}  // namespace kyv
