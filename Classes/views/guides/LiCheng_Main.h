#pragma once

#include <string>

#include "engine/ui/ScrollView.h"
#include "foundation/ui/BaseView.h"
#include "systems/milestones/LiChengDataMrg.h"

namespace kyv {

/// The story's milestones (view 127): the groups on the left, main line first, with their lock and new marks; the
/// selected group's nodes on the right over its path; below them what a tapped node asks and pays. A finished stage
/// node opens its pop-up. Main thread.
class LiCheng_Main : public BaseView {
public:
    static constexpr int kMainKind = 1;
    static constexpr int kBranchKind = 2;

    static Ref<LiCheng_Main> create();
    ~LiCheng_Main() override;

    void initGroup();
    /// Draws the nodes of the group of that kind and index.
    void showNodeData(int kind, int groupIndex);
    void createBlackPoint(int kind, int groupIndex);

    int selectedTag() const { return selectedTag_; }
    float rightExtent() const { return rightExtent_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void loadTexture();
    void unloadTexture();
    void addGroupEntry(const LiChengDataMrg::GroupData& group, int position, int kind, Vec2 at, int tag);
    void selectGroup(ui::Widget& entry, int kind, int position, const LiChengDataMrg::GroupData& group);
    void tapNode(const LiChengDataMrg::NodeData& node, Node& image);

    ui::ScrollView* leftList_ = nullptr;
    Node* groupMarker_ = nullptr;
    Node* plainMarker_ = nullptr;
    Node* stageMarker_ = nullptr;
    ui::Text* nodeTitle_ = nullptr;
    ui::Text* nodeMission_ = nullptr;
    int selectedTag_ = -1;
    float rightExtent_ = 0;
};

/// A bare page of milestone pictures from a scene that the scripts name (view 129). Main thread.
class LiCheng_PointView : public BaseView {
public:
    static Ref<LiCheng_PointView> create(const std::string& layout);
};

}  // namespace kyv
