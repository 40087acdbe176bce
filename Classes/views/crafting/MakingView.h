#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class Button;
class ScrollView;
}  // namespace engine::ui

namespace kyv {

/// The jobs as they stood when the list was made, a row each with the product, the card, the time left and a button
/// that collects a finished job. The construction menu adds it as a child. A row keeps its job's task id, so a job
/// collected meanwhile is never read. Main thread.
class MakingView : public BaseView {
public:
    static constexpr float kRowHeight = 110;

    static Ref<MakingView> create();

    void set_text_nomaking();
    void init_making_layout();
    /// The inner height of the rows, on its own.
    void set_scroll();

    std::size_t rowCount() const { return buttons_.size(); }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void addRow(int index, float top);
    void collect(std::size_t row);

    std::vector<int> taskIds_;
    std::vector<Weak<ui::Text>> timeTexts_;
    std::vector<Weak<ui::Button>> buttons_;
    ui::ScrollView* scroll_ = nullptr;
};

}  // namespace kyv
