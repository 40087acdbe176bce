#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Common.h"
#include "systems/crafting/CraftRecipe.h"

/// What the crafting panels draw and reckon alike: the catalogue, the production buildings, the work bench, the
/// workshops and the upgrade panel. Main thread.
namespace kyv {

struct CraftQueue;

/// Item id to amount over the backpack's usable slots, as a panel takes it when it opens.
std::map<int, int> backpackTally();

/// "%d分%d秒" of a time left in milliseconds; a negative time reads as 0.
std::string minutesAndSeconds(std::int64_t ms);

/// The tip that shows for four seconds once a craft has started: the product, "%sX%d", a bar and the time left.
class StartedTip : public ui::Image {
public:
    static constexpr float kLifetime = 4;

    static Ref<StartedTip> create(std::string_view productIcon, std::string_view name, int crafts);

    void show(float percent, std::string_view timeLeft);
    /// From when the craft started and how long all of it takes: a full bar with "已完成" once less than 1 ms is left.
    void show(std::int64_t startedAt, std::int64_t duration, std::int64_t now);

    /// Runs once the four seconds are over, just before the tip leaves its parent.
    std::function<void()> onGone;

protected:
    void onEnter() override;

private:
    ui::LoadingBar* bar_ = nullptr;
    ui::Text* time_ = nullptr;
};

/// The three layers that the parts of a cost cell go into; a panel may give one layer for all three.
struct CostLayers {
    Node* background = nullptr;
    Node* icon = nullptr;
    Node* label = nullptr;
};

struct CostLook {
    std::string background = "ui/niantulu/needBg.png";
    float iconScale = 0.5f;
    float fontSize = 26;
    /// Of the label's centre below the cell's.
    float labelDrop = 40;
};

/// A cell of a cost row: its background centred at `at`, the icon on it (touchable), and "X%d" below.
struct CostCell {
    ui::Image* background = nullptr;
    ui::Image* icon = nullptr;
    ui::Text* label = nullptr;
};
CostCell addCostCell(const CostLayers& layers, Vec2 at, std::string_view icon, const CostLook& look = {});
/// "X%d", red while the player has less than that, black otherwise.
void showCost(ui::Text& label, int amount, bool shortOf);

/// The build limit of a recipe at a town level, as the build catalogue reads it.
struct CatalogueLimit {
    /// It has limits, and the town has not reached the first.
    bool locked = false;
    /// The count of the last entry reached; 10 for a recipe without limits.
    int limit = 10;
};
CatalogueLimit catalogueLimit(const CraftRecipe& recipe, int townLevel);

/// The work bench's reading: the count of the last entry reached, 1 when none is; nothing for a recipe without
/// limits.
std::optional<int> benchAllowed(const CraftRecipe& recipe, int townLevel);

/// A job's bar: full once it is done.
float progressOf(const CraftQueue& job, std::int64_t now);
/// "%d分%d秒" of the time left that the craft model keeps for display.
std::string timeLeftOf(const CraftQueue& job);

/// Asks to collect a job when its product fits into the backpack, and then tells the squad screens if its card is in
/// the active squad (the guest squad during a visit). False when it does not fit.
bool collectJob(const CraftQueue& job);

/// The album at the page of the item, or at its first page when the item has none, as the catalogue's and the
/// bench's "tujian" open it.
void openAlbumAt(int itemId);

}  // namespace kyv
