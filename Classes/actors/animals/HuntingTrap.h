#pragma once

#include <cstdint>
#include <vector>

#include "world/objects/MapObject.h"

namespace engine::ui {
class LoadingBar;
}

namespace kyv {

class Item;
class PLabel;

/// One catch of a trap: the wild animal's kind, and when it is in the trap (ms of the server's clock).
struct wildanimal {
    int animalId = 0;
    std::int64_t time = 0;

    bool operator==(const wildanimal&) const = default;
};

/// A baited trap on the map. It counts down to its last catch, then shows how many animals it holds. Main thread.
class HuntingTrap : public MapObject {
public:
    HuntingTrap();
    ~HuntingTrap() override;

    void update(float dt) override;
    /// The countdown (true) or the catch bubble (false).
    void showSpr(bool counting);
    /// False when it cannot be taken back now.
    bool tryRetrieve() const;
    void retrieve();
    void setTrapItemId(int itemId) { trapItemId = itemId; }
    void setBait(std::unique_ptr<Item> item);
    void clearResult();
    /// Keeps the catches, the latest first, and counts down to the latest.
    void settrapRestult(std::vector<wildanimal> list);
    std::int64_t getAnimalTime(int index) const;
    /// Whether catch `index` is in the trap by now; true too when there is no such catch.
    bool checkWildAnimalTime(int index) const;
    /// Whether some catch is still to come.
    bool checkAllWildAnimalTime() const;
    /// Whether some catch is in the trap by now.
    bool isExistWildAnimal() const;
    /// Shows the animals that are still to come, as wild animals beside the trap.
    void spawnWildAnimal();
    /// Those animals run off, and one of them runs away from the trap.
    void runoffWildAniaml();
    /// An animal runs into the trap from beyond the player.
    void spawnUnrealWildAnimal(int id);

    std::vector<wildanimal> catches;
    std::unique_ptr<Item> bait;
    std::vector<int> spawnedAnimalIds;
    int trapItemId = -1;
    std::int64_t endTime = 0;
    std::int64_t remaining = 0;
    std::int64_t totalDuration = 0;
    /// The indicator: its frame, and on it the bar's frame, the bar and the countdown or the count.
    Ref<Sprite> frameSprite;
    Ref<Sprite> loadFrame;
    Ref<PLabel> label;
    Ref<engine::ui::LoadingBar> progressBar;

private:
    /// An animal of that kind that only walks to `target` and goes, starting at `start`.
    void addUnrealAnimal(int id, int kind, Vec2 start, Vec2 target, bool away);
};

}  // namespace kyv
