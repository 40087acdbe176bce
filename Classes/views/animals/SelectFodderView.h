#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Granary;

/// Picks how much of one fodder moves from the backpack into the silo. Main thread.
class SelectFodderView : public BaseView {
public:
    static Ref<SelectFodderView> create();

    void initData(Granary* granary, int fodderId, int siloAmount, int capacity);
    void updateLoadingBar();

    int putAmount() const { return putAmount_; }
    bool canPut() const { return canPut_; }

protected:
    void bindEvents() override;

private:
    void showPutButton();
    void put();

    Weak<Granary> granary_;
    int fodderId_ = 0;
    int siloAmount_ = 0;
    int capacity_ = 0;
    int backpackAmount_ = 0;
    int putAmount_ = 1;
    bool canPut_ = false;
};

}  // namespace kyv
