#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The jewelry box on a table: whether it is open, the switch, the way to arrange it, and taking it off the table.
/// The model opens it with each list of compartments. Main thread.
class JewelryBoxView : public BaseView {
public:
    static Ref<JewelryBoxView> create();

    /// Copies the table and the state from the model.
    void getData();
    void initData();
    /// Both toggle, whatever the state.
    void openbox();
    void closebox();
    /// Opens the arrangement while the box is open.
    void showbox();
    void takebox();

    int tableId = 0;
    int openState = 0;

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
