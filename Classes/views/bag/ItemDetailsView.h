#pragma once

#include "foundation/ui/BaseView.h"
#include "views/common/KeptItem.h"

namespace kyv {

/// Base of the two pop-ups that describe a stack of the backpack. It follows the stack through the backpack's changes,
/// and closes when the stack has left its slot. Main thread.
class ItemDetailsView : public BaseView {
public:
    void setData(const Item* item);

protected:
    void bindEvents() override;
    /// Fills in what is the pop-up's own. Called again after each change of the backpack.
    virtual void show(const Item& item) = 0;
    /// Null when the stack is gone, and then the pop-up has closed.
    Item* itemOrClose();

private:
    void refresh();

    KeptItem item_;
};

}  // namespace kyv
