#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

/// A demonstration list whose rows unfold, one at a time. No view id opens it. Main thread.
class TestView : public BaseView {
public:
    static Ref<TestView> create();

    void updateScorllData(const std::vector<std::string>& texts);
    /// Stacks the rows, with the open row's children below it.
    void resetScroll();

private:
    struct Row {
        Ref<Node> header;
        std::vector<Ref<Node>> children;
    };

    void initUI() override;
    void toggle(std::size_t index);
    ui::Layout& addButton(const std::string& name, const std::string& text, float width);

    std::vector<Row> rows_;
    std::optional<std::size_t> openRow_;
};

}  // namespace kyv
