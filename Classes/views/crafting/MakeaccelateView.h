#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct CraftQueue;

/// Finishes a running job at once for jade: the product, the time left, a bar and the price, which falls by 3 for
/// every half hour less to run. It keeps the job's task id and closes once the craft model no longer holds the job.
/// Main thread.
class MakeaccelateView : public BaseView {
public:
    static Ref<MakeaccelateView> create();

    void getData(const CraftQueue* job);
    /// The title, and the refresh, which runs each frame until the job is seen finished.
    void initdata();

    void update(float dt) override;
    void updatatimetext(const CraftQueue& job);
    void setPercent(const CraftQueue& job);
    void setDiamondNeedText();
    void finishAtonce();
    int getDiamondNeed() const;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    const CraftQueue* job() const;

    Node* frame_ = nullptr;
    int taskId_ = -1;
    int price_ = 0;
    bool refreshing_ = false;
};

}  // namespace kyv
