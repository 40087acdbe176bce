#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// An item's picture, name and description, with a button that opens the album at it. Main thread.
class ItemIntroduceView : public BaseView {
public:
    static Ref<ItemIntroduceView> create();

    void setData(int itemId);
    int itemId() const { return itemId_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void openAlbum();

    int itemId_ = 0;
};

}  // namespace kyv
