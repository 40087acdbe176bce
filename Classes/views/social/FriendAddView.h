#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The search page of the friends screen: a player found by user id, to be asked. Main thread.
class FriendAddView : public BaseView {
public:
    static Ref<FriendAddView> create();

    void updateScorllData();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    Size innerSize_;
    std::string inputText_;
};

}  // namespace kyv
