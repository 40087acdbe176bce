#pragma once

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "foundation/Common.h"

namespace kyv {

class PLabel;

/// A group heading in the tab column of the task journal: a plate, a title and a notice dot that stays hidden. The
/// journal places it and switches its state. Main thread.
class TaskTagNode : public ui::Widget {
public:
    static Ref<TaskTagNode> create(const std::string& title);
    explicit TaskTagNode(const std::string& title);

    void setStateNoramal();
    void setStateSelect();

    ui::Image& background() const { return *background_; }
    ui::Image& dot() const { return *dot_; }
    PLabel& title() const { return *title_; }

private:
    ui::Image* background_;
    PLabel* title_;
    ui::Image* dot_;
};

/// A mission's tab under its group heading: a plate, a title, a notice dot and an arrow that marks the selection.
/// Main thread.
class TaskSubTagNode : public ui::Widget {
public:
    static Ref<TaskSubTagNode> create(const std::string& title);
    explicit TaskSubTagNode(const std::string& title);

    void setStateNoramal();
    void setStateSelect();

    ui::Image& background() const { return *background_; }
    ui::Image& dot() const { return *dot_; }
    ui::Image& arrow() const { return *arrow_; }
    PLabel& title() const { return *title_; }

    /// Filled in by the journal. A game reset replaces the missions, so the tab keeps the id.
    int missionId = 0;
    Weak<TaskTagNode> group;

private:
    ui::Image* background_;
    PLabel* title_;
    ui::Image* dot_;
    ui::Image* arrow_;
};

}  // namespace kyv
