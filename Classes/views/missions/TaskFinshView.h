#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct Mission;

/// Orders missions by id, as the finished list shows them.
bool missionComparator(const Mission* a, const Mission* b);

/// The finished missions, by id, two to a row, each with what it paid. Only scripts open it, and it reads the
/// missions once, at its opening. Main thread.
class TaskFinshView : public BaseView {
public:
    static constexpr Size kCellSize{550, 200};
    /// Between cells, across and down.
    static constexpr float kCellGap = 50;

    static Ref<TaskFinshView> create();

    void setScroll();
    void showAll();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// A game reset replaces the missions, so the list keeps their ids.
    std::vector<int> finishedList_;
};

}  // namespace kyv
