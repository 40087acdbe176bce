/*
 * Builds one objective line from a circle, a tick that stays hidden until setComplete(), and a
 * text that wraps within a fixed width.
 */
#include "views/hud/CustomTaskNode.h"

#include "engine/ui/Image.h"
#include "foundation/ui/Placing.h"

namespace kyv {
namespace {

constexpr float kTextWidth = 240;
constexpr float kLeastHeight = 26;
constexpr float kLineGap = 6;

}  // namespace

ui::Text& addTaskText(Node& parent, std::string_view text, float fontSize, Vec2 position, Color outline) {
    ui::Text& label = addAt<ui::Text>(parent, position, {0, 1}, text, kSerifFont, fontSize);
    label.setTextColor(kBlack);
    label.setOutline(outline, 2);
    return label;
}

CustomTaskNode::CustomTaskNode(const std::string& markup) {
    ui::Image& circle = addAt<ui::Image>(*this, {0, -2}, kCenter, "mainUI/yuanquan.png");
    tick_ = &addAt<ui::Image>(circle, {10, 12}, kCenter, "mainUI/gou.png");
    tick_->setName("tick");
    tick_->setVisible(false);
    text_ = &addTaskText(*this, {}, 22, {circle.size().width, 17});
    text_->setBox({kTextWidth, 0});
    setString(markup);
}

void CustomTaskNode::setString(const std::string& markup) {
    // Only what stands before the first '@' is shown, and only then are the '#' marks dropped:
    // "#Fish@x" becomes "Fish", while "Room #2", having no '@', stays whole.
    std::string words = markup.substr(0, markup.find('@'));
    if (words.size() < markup.size()) {
        std::erase(words, '#');
    }
    text_->setString(words);
}

// A text 40 high takes 46; a lower or empty one still takes 26 + 6 = 32.
float CustomTaskNode::lineHeight() const { return std::max(text_->size().height, kLeastHeight) + kLineGap; }

}  // namespace kyv
