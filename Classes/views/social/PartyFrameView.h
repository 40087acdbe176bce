#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/team/TeamRecords.h"

namespace kyv {

/// Plans a party at the team's home in three steps that only go forward: the dishes of a level, a day and an hour,
/// and the members to invite. Main thread.
class PartyFrameView : public BaseView {
public:
    /// A level of party, as the package's file lists it.
    struct partyData {
        int money = 0;
        int hour = 0;
        /// Those who may come, the host included.
        int max = 0;
        int qinmi = 0;
        std::vector<int> itemIds;
        /// Beside `itemIds`.
        std::vector<int> counts;
    };

    static constexpr std::string_view kLevelFile = "ZovIrUveParty.json";
    static constexpr int kLevels = 3;
    static constexpr int kDishSlots = 6;
    static constexpr int kPickerSlots = 3;
    static constexpr std::array<int, 3> kSlotHours{12, 19, 23};

    static Ref<PartyFrameView> create();

    /// Day 1 is today; slots 1 to 3 are 12, 19 and 23 o'clock, and any other hour is slot 1. Returns today's local
    /// midnight, in seconds.
    static std::int64_t timeToIndex(std::int64_t startSeconds, int& day, int& slot);
    /// The levels of the file's text; a dish of an unknown item is logged and kept, so that levels keep their place.
    static std::vector<partyData> parseLevels(std::string_view text);

    void initData();
    void initPartySelectUI();
    void freshSelectUI();
    void initPartyTimeUI();
    void freshTimeUI();
    void initPartyInvaiteUI();
    void freshPlayerViewBg();
    void freshPartyInvaite();

    const std::vector<partyData>& levels() const { return levels_; }
    int levelIndex() const { return level_; }
    int slot() const { return slot_; }
    int day() const { return day_; }
    /// The page that shows now, or null before the first.
    BaseView* page() const { return page_; }

protected:
    void initUI() override;

private:
    const partyData* chosenLevel() const;
    bool hasDishes() const;
    void markStep(int step);
    BaseView& openPage(std::string_view scene);
    void chooseLevel(int index);
    void toTimePage();
    void chooseSlot(int slot);
    void toggleDays();
    void chooseDay(int day);
    void toInvitePage();
    void confirmInvitees();
    void sendPlan();
    /// At most three, and no more than the level lets come.
    int offeredCount() const;

    std::vector<partyData> levels_;
    int level_ = 1;
    int slot_ = -1;
    int day_ = 1;
    std::array<bool, kPickerSlots> invitees_{};
    std::vector<TeamMemberData> offered_;
    BaseView* page_ = nullptr;
    std::array<std::string, 3> dayTexts_;
};

}  // namespace kyv
