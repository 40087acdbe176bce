#pragma once

#include <string>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// One visit's journey (view 55): the card, where it goes, how long it has left, and the buttons that enter the
/// town once it is there and that call the card home. Main thread.
class VisitRecoverView : public BaseView {
public:
    static Ref<VisitRecoverView> create();

    /// Reads the task afresh. False when there is no such task.
    bool getData(int taskId);
    void updateVisitInformate();

    void gohome();
    void enterVisit();

    int elapsedSeconds() const { return elapsedSeconds_; }
    int totalSeconds() const { return totalSeconds_; }

protected:
    void initUI() override;
    void bindEvents() override;
    void update(float dt) override;

private:
    void readClock();
    void showRemaining();

    int elapsedSeconds_ = 0;
    int totalSeconds_ = 0;
    int cardId_ = 0;
    int taskId_ = 0;
    std::int64_t startTime_ = 0;
    std::string targetName_;
    float secondTimer_ = 1;
};

}  // namespace kyv
