#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct Mission;
class RewardNode;

/// One commission's card: its title, who sends it, the sender's portrait and whether it is under way or done.
/// Main thread.
class DailyNpcNode : public BaseView {
public:
    static Ref<DailyNpcNode> create();

    void setData(const Mission& mission);
};

/// The day's commissions, a card each, from the mailbox. A card opens its letter. Main thread.
class DailyMissionView : public BaseView {
public:
    static constexpr float kCardWidth = 253;
    static constexpr float kCardGap = 20;

    static Ref<DailyMissionView> create();

    void initData();

protected:
    void initUI() override;
    void bindEvents() override;
};

/// A commission's letter: the text to the player, what it asks for, what it pays, and the accept button.
/// Main thread.
class SingleDailyMissionView : public BaseView {
public:
    static Ref<SingleDailyMissionView> create();

    void initData();
    void agree();
    /// Shows or hides where `itemId` is had, at a point of the tooltip's layer. -1 is copper and -2 jade.
    void createItemSourceNode(float x, float y, int itemId, bool shown);

    /// Set before `initData`; the mission stays the mission system's.
    Mission* mission = nullptr;
    bool acceptable() const { return acceptable_; }
    bool tooltipShown() const { return tooltipShown_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void showLetter();
    void showAskedItems();
    void showRewards();
    void explain(int itemId, Vec2 position);
    void hideTooltip();

    std::vector<Ref<RewardNode>> rewardNodes_;
    bool acceptable_ = true;
    bool tooltipShown_ = false;
};

}  // namespace kyv
