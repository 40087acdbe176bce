#pragma once

#include <span>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct NewArrival;

/// A row of the new arrivals: a resident's portrait, the month and the message, on the left or the right half; or a
/// filler that holds only products. Main thread.
class NewProductNode : public BaseView {
public:
    static Ref<NewProductNode> create();

    void setLeftData(const NewArrival& notice);
    void setRightData(const NewArrival& notice);
    void setEmptyData();

protected:
    void initUI() override;

private:
    void showSide(const NewArrival& notice, bool left);
};

/// The mailbox's page of new products, from the new-arrivals table, as it stood when the page opened. Main thread.
class NewArrivalView : public BaseView {
public:
    static constexpr float kRowPitch = 209;

    static Ref<NewArrivalView> create();

    void initData();

    /// The rows that a notice needs beyond its own.
    static int rowCount(const NewArrival& notice);
    static float initScrollHeight(float rowHeight, float gap, std::span<const NewArrival> notices, float defaultHeight);

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
