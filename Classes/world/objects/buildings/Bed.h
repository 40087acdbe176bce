#pragma once

#include <optional>

#include "world/objects/buildings/Building.h"

namespace kyv {

/// A building in whose berths character cards sleep to recover stamina. The timers are `SleepManager`'s.
class Bed : public Building {
public:
    static Ref<Bed> create() { return make<Bed>(); }
    void setBuildingId(int itemId) override;

    void sleep(int cardId);
    /// The card has slept its fill.
    void wakeUp(int cardId);
    /// The card is woken early, after `elapsed` ms.
    void wakeUpInProgress(int cardId, std::int64_t elapsed);

    int getCardAmount() const;
    bool checkSleepCard() const { return getCardAmount() > 0; }

    std::int64_t recoverInterval = 0;  ///< In ms.
    int recoverAmount = 0;             ///< Stamina for each whole interval.
    int berthCount = 0;
    std::vector<int> berths;  ///< Card ids, 0 for a free berth.

private:
    /// Without `elapsed` the card is fully rested.
    void wake(int cardId, std::optional<std::int64_t> elapsed);
};

}  // namespace kyv
