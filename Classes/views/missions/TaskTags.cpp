/*
 * Builds the two kinds of heading in the journal's tab column out of pictures and a label. In
 * both, the plate is a child of the node, and the title, dot and arrow are children of the plate,
 * placed by fractions of its size. Selecting swaps the plate's picture, and for a mission's tab it
 * also shows the arrow.
 */
#include "views/missions/TaskTags.h"

#include "foundation/labels/PLabel.h"

namespace kyv {
namespace {

constexpr std::string_view kGroupNormal = "task/biaotidi_hui.png";
constexpr std::string_view kGroupSelected = "task/biaotidi_liang.png";
constexpr std::string_view kTabNormal = "task/neirongdi_weixuan.png";
constexpr std::string_view kTabSelected = "task/neirongdi_xuanz.png";
constexpr std::string_view kDot = "task/tixing.png";
constexpr std::string_view kArrow = "task/xiaojiantou.png";
constexpr Vec2 kTitleAt{0.5f, 0.53f};
constexpr Color kTabTitleColor{89, 69, 28};

ui::Image& addPicture(Node& parent, std::string_view picture) {
    auto& image = parent.add<ui::Image>(picture);
    image.setAnchor(kCenter);
    image.useOwnSize();
    return image;
}

// The local Ref ends with this function; the label lives on as a child of the background, which is
// what keeps the returned reference valid.
PLabel& addTitle(Node& background, const std::string& text, std::string_view font, float size, Color color) {
    Ref<PLabel> label = PLabel::createWithTTF(text, std::string(font), size);
    label->setTextColor(color);
    label->setAnchor(kCenter);
    label->setNormalizedPosition(kTitleAt);
    background.addChild(label);
    return *label;
}

void showPlate(ui::Image& background, std::string_view picture) {
    background.setPicture(picture);
    // Takes the size of the new picture, since the two plates need not be equally large. The
    // children follow, as their positions are fractions of the plate.
    background.useOwnSize();
}

}  // namespace

Ref<TaskTagNode> TaskTagNode::create(const std::string& title) { return make<TaskTagNode>(title); }

TaskTagNode::TaskTagNode(const std::string& title)
    : background_(&addPicture(*this, kGroupNormal)),
      title_(&addTitle(*background_, title, "fonts/SiYuanSongTi.otf", 36, kBlack)),
      dot_(&addPicture(*background_, kDot)) {
    dot_->setNormalizedPosition({0.85f, 0.95f});
    dot_->setVisible(false);
    setStateNoramal();
}

void TaskTagNode::setStateNoramal() { showPlate(*background_, kGroupNormal); }

void TaskTagNode::setStateSelect() { showPlate(*background_, kGroupSelected); }

Ref<TaskSubTagNode> TaskSubTagNode::create(const std::string& title) { return make<TaskSubTagNode>(title); }

TaskSubTagNode::TaskSubTagNode(const std::string& title)
    : background_(&addPicture(*this, kTabNormal)),
      title_(&addTitle(*background_, title, "fonts/font.otf", 30, kTabTitleColor)),
      dot_(&addPicture(*background_, kDot)),
      arrow_(&addPicture(*background_, kArrow)) {
    dot_->setNormalizedPosition({0.9f, 0.95f});
    // An x above 1 puts the arrow's centre just beyond the plate's right edge.
    arrow_->setNormalizedPosition({1.05f, 0.53f});
    arrow_->setRotation(-90);
    dot_->setVisible(false);
    arrow_->setVisible(false);
    setStateNoramal();
}

void TaskSubTagNode::setStateNoramal() {
    arrow_->setVisible(false);
    showPlate(*background_, kTabNormal);
}

void TaskSubTagNode::setStateSelect() {
    arrow_->setVisible(true);
    showPlate(*background_, kTabSelected);
}

}  // namespace kyv
