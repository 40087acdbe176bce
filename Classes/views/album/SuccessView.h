#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/achievements/AchievementManager.h"

namespace kyv {

/// A category button of the achievements screen. Main thread.
class AchievementBtnNode : public BaseView {
public:
    static Ref<AchievementBtnNode> create();
    void setData(AchievementType type, const std::string& name, bool warning);
    void resetBg(bool selected);
    void setWarning(bool shown);

    /// The category's value plus one.
    int pictureIndex = 1;

protected:
    void initUI() override;
};

/// The achievements screen: five categories, their open achievements and the summary of each. Main thread.
class SuccessView : public BaseView {
public:
    static Ref<SuccessView> create();
    SuccessView();

    void initData();
    void initBtnList();
    void updateAchievementData(AchievementType type);
    void updateAchievementLoading(AchievementType type);
    /// The first listed achievement's claim button, which the achievements tutorial waits for, or null.
    ui::Widget* getBtnByGuide();

    AchievementType currentType() const { return currentType_; }
    AchievementBtnNode* selected() const { return selection_.empty() ? nullptr : selection_.front(); }
    const std::vector<AchievementBtnNode*>& categoryButtons() const { return buttons_; }
    /// The claim buttons of the list, in its order.
    const std::vector<ui::Image*>& claimButtons() const { return claims_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void addRow(const Achievement& achievement, int index, Size inner);

    std::vector<std::pair<std::string, AchievementType>> categories_;
    std::deque<AchievementBtnNode*> selection_;
    std::vector<AchievementBtnNode*> buttons_;
    std::vector<ui::Image*> claims_;
    AchievementType currentType_ = AchievementType::Farming;
};

}  // namespace kyv
