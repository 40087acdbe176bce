/*
 * Shows a list of header buttons in a scroll area, where a tap unfolds five child buttons under a
 * header and folds the row that was open. updateScorllData builds the headers, toggle changes
 * openRow_ and creates children when needed, and both end in resetScroll, which places everything
 * anew from rows_ and openRow_.
 */
#include "views/samples/TestView.h"

#include "engine/ui/ScrollView.h"

namespace kyv {
namespace {

constexpr std::string_view kScroll = "ScrollView_1";
constexpr float kRowHeight = 50;
constexpr std::size_t kChildrenPerRow = 5;

}  // namespace

Ref<TestView> TestView::create() { return createView<TestView>("game/demo/demo.csb", {"plist/demo.plist"}); }

void TestView::initUI() {
    std::vector<std::string> texts = {"1", "2", "3"};
    texts.resize(20, "4");
    updateScorllData(texts);
}

void TestView::updateScorllData(const std::vector<std::string>& texts) {
    widget(kScroll).removeAllChildren();
    // The rows and the open index describe the buttons just removed, so both are emptied before
    // new ones are added.
    rows_.clear();
    openRow_.reset();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ui::Layout& header = addButton(fmt::format("button{}", i), texts[i], 400);
        onRelease(header, [this, i] { toggle(i); });
        rows_.push_back({&header, {}});
    }
    resetScroll();
}

ui::Layout& TestView::addButton(const std::string& name, const std::string& text, float width) {
    auto& button = widget(kScroll).add<ui::Layout>(Size{width, kRowHeight});
    button.setName(name);
    button.setTouchEnabled(true);
    button.setBackgroundColor({128, 128, 128});
    button.add<ui::Text>(text, "", 30).setNormalizedPosition(kCenter);
    return button;
}

void TestView::toggle(std::size_t index) {
    // Tapping the open row closes it; tapping another replaces it, so at most one is open.
    openRow_ = openRow_ == index ? std::nullopt : std::optional(index);
    std::vector<Ref<Node>>& children = rows_[index].children;
    // Children are made at the first opening and kept, so later taps add none.
    for (std::size_t i = children.size(); i < kChildrenPerRow; ++i) {
        children.emplace_back(
            &addButton(fmt::format("childButton_{}_{}", index, i), fmt::format("childButton{}", i), 200));
    }
    resetScroll();
}

void TestView::resetScroll() {
    auto& scroll = widget<ui::ScrollView>(kScroll);
    // Twenty rows with one open need 50 * 25 = 1250.
    scroll.setInnerSize({scroll.innerSize().width, kRowHeight * (rows_.size() + (openRow_ ? kChildrenPerRow : 0))});

    float y = scroll.innerSize().height;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].header->setY(y -= kRowHeight);
        for (Node* child : rows_[i].children) {
            // Children of closed rows are hidden and take no height. With row 0 open in 1250, its
            // header is at 1200, its children run from 1150 to 950, and row 1 follows at 900.
            child->setVisible(openRow_ == i);
            if (openRow_ == i) {
                child->setY(y -= kRowHeight);
            }
        }
    }
}

}  // namespace kyv
