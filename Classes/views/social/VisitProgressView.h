#pragma once

#include <array>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {

/// The travel time that the visit views show at least, in seconds.
inline constexpr int kLeastVisitSeconds = 1800;

/// The visits under way (view 54), one slot each, which stays on screen beneath the other views like a part of the HUD.
/// A tap on a slot opens its arrival (view 55). Main thread.
class VisitProgressView : public BaseView {
public:
    static constexpr int kSlots = 3;

    static Ref<VisitProgressView> create();

    void initData();

    int shownCount() const { return shownCount_; }
    /// The bar of a slot, in per cent.
    float barPercent(int slot) const;

protected:
    void initUI() override;
    void bindEvents() override;
    void update(float dt) override;

private:
    void openArrival(int slot);
    void showBars();

    std::vector<VisitingTask> tasks_;
    std::array<int, kSlots> totalSeconds_{};
    std::vector<int> cardIds_;
    int shownCount_ = 0;
};

}  // namespace kyv
