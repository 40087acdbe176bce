#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// Picks the card that sings on the current map's stage, from those that the server says may. It asks as it is
/// made, and fills its slots when the answer comes. Nothing opens it by id: whoever needs it makes it and adds it
/// where the view manager would place a view. Main thread.
class StageSelectView : public BaseView {
public:
    static Ref<StageSelectView> create();

    void getCardList();
    void getStageList();
    void initData();
    /// Shows the touched card's name.
    void cardCallBack(const Node& touched);
    /// The stage number that the request named.
    int stageId() const { return stageId_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void confirm();
    void dismiss();

    int stageId_ = 0;
};

}  // namespace kyv
