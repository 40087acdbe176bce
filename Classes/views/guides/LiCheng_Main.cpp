/*
 * Shows the milestones: groups on the left, the selected group's nodes on a map to the right, and
 * the title, mission and reward of a tapped node. initUI loads the pictures and has initGroup
 * build the entries, of which the first main one selects itself. Later taps reach showNodeData
 * through selectGroup, and node taps go to tapNode. Groups, nodes and rewards come from
 * LiChengDataMrg, locks from the town level and finished states from MissionSystem. The pictures
 * must be registered before entries are built, since a missing frame is skipped without a message.
 */
#include "views/guides/LiCheng_Main.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/io/Files.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/missions/MissionSystem.h"
#include "views/missions/CommonPop_Licheng.h"

namespace kyv {
namespace {

constexpr std::string_view kMilestoneFont = "fonts/SiYuanSongTi.otf";
constexpr float kListWidth = 370;
// The height reserved per entry, more than the pitch of 194 at which entries are placed. The 26
// left over from each entry help to make room for the two headers.
constexpr float kEntryRoom = 220;
constexpr float kEntryPitch = 194;
constexpr float kEntryX = 184;
constexpr float kHeaderX = 184.33f;
constexpr float kSelectedScale = 1.05f;
constexpr int kMarkerOrder = 100;
// Far outside the visible area. The markers are created here and stay out of sight until a
// selection moves them.
constexpr Vec2 kHidden{-1000, -1000};
constexpr Color kNodeTitleColor{169, 84, 64, 255};

// Without game hooks the town counts as level 1, so groups that need a higher level appear locked.
int townLevel() { return GameHooks::instance ? GameHooks::instance->townLevel : 1; }

const Mission* missionOf(int taskId) {
    return MissionSystem::instance ? MissionSystem::instance->getMissionById(taskId) : nullptr;
}

// A mission that cannot be found counts as unfinished, so its node is shown as locked instead of
// failing.
bool missionFinished(int taskId) {
    const Mission* mission = missionOf(taskId);
    return mission && mission->finished;
}

/// The pictures that lie outside the sheet: the stage pictures, the group pictures and the paths.
std::vector<std::string> loosePictures() {
    std::vector<std::string> names;
    const LiChengDataMrg& data = *LiChengDataMrg::getInstance();
    // The 6 covers the fixed names added after the loop: two each for main groups 1 and 2, and two
    // for branch group 1. Pictures for a further group must be added here, or loadTexture will not
    // register them.
    names.reserve(data.nodes.size() + 6);
    for (const auto& [taskId, node] : data.nodes) {
        if (!node.noStage) {
            names.push_back(fmt::format("licheng/pic_course_jiedian_{}.png", taskId));
        }
    }
    for (const int n : {1, 2}) {
        names.push_back(fmt::format("licheng/pic_course_zhu_{}.png", n));
        names.push_back(fmt::format("licheng/line_zhu_{}.png", n));
    }
    names.emplace_back("licheng/pic_course_zhi_1.png");
    names.emplace_back("licheng/line_zhi_1.png");
    return names;
}

// Returns null and adds nothing when no frame has that name, so a missing picture leaves a gap and
// not an error.
Sprite* addSpriteIfFramed(Node& parent, const std::string& name, Vec2 at) {
    const Ref<SpriteFrame> frame = frames::find(name);
    if (!frame) {
        return nullptr;
    }
    auto& sprite = parent.add<Sprite>(frame.get());
    sprite.setAnchor(kCenter);
    sprite.setPosition(at);
    return &sprite;
}

}  // namespace

Ref<LiCheng_Main> LiCheng_Main::create() {
    return createView<LiCheng_Main>("game/licheng/licheng_main.csb", {"plist/licheng.plist"});
}

// Besides dropping the pictures, works out afresh whether milestones are still unread, since
// groups may have been looked at while the view was open, and passes the result to the town
// button's red point.
LiCheng_Main::~LiCheng_Main() {
    unloadTexture();
    if (auto* hud = dynamic_cast<HudHooks*>(UIViewMgr::getInstance()->getView(UINAME::Main))) {
        const bool unread =
            CollectionSystem::instance && !CollectionSystem::instance->unreadIds(UnReadType::Licheng).empty();
        hud->setTownRedPointInfo(TownSubBtn::Milestones, unread, true);
    }
}

void LiCheng_Main::initUI() {
    // Must come before initGroup, which looks up the group pictures by name and already draws the
    // nodes of the first group.
    loadTexture();
    leftList_ = &widget<ui::ScrollView>("leftScroll");
    leftList_->setBounces(false);
    widget<ui::ScrollView>("rightScroll").setBounces(false);
    setShown("rewardBg", false);
    setShown("desBg", false);
    adaptiveMaskLayer("panel_bg");
    initGroup();
}

void LiCheng_Main::bindEvents() {
    onRelease("panel_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::LiChengMain, true); });
}

// Registers each loose picture as a frame under its own file name, so that it can be looked up
// just like one from the sheet. Names that already have a frame, or no file, are passed over,
// which makes a second call harmless.
void LiCheng_Main::loadTexture() {
    for (const std::string& name : loosePictures()) {
        if (frames::find(name) || !files::exists(name)) {
            continue;
        }
        if (const Ref<Texture> texture = textures::load(name)) {
            const Ref<SpriteFrame> frame = make<SpriteFrame>(texture);
            frame->anchor = kCenter;
            frames::add(name, frame);
        }
    }
}

// Uses the same name list as loadTexture, so the two stay in step. Both the frame and the texture
// are dropped, since the frame was made from the texture.
void LiCheng_Main::unloadTexture() {
    for (const std::string& name : loosePictures()) {
        if (files::exists(name)) {
            frames::drop(name);
            textures::drop(name);
        }
    }
}

// Places everything downwards from the top of the inner area. With two main groups and one branch
// and an inner height of 3 * 220 = 660, the main entries are at 505 and 311, the branch header at
// 660 - 155 - 194 - 122 = 189 and the branch entry at 189 - 125 = 64.
void LiCheng_Main::initGroup() {
    const LiChengDataMrg& data = *LiChengDataMrg::getInstance();
    ui::ScrollView& list = *leftList_;
    const auto mainCount = static_cast<float>(data.mainGroups.size());
    const auto branchCount = static_cast<float>(data.branchGroups.size());
    list.setInnerSize({kListWidth, (mainCount + branchCount) * kEntryRoom});
    const float height = list.innerSize().height;

    // Created before the entries because the first main entry moves it at once; the high local
    // order keeps it above the entries added after it.
    auto& marker = addAt<Sprite>(list, kHidden, kCenter, "ui/licheng/renwu_xz.png");
    marker.setLocalOrder(kMarkerOrder);
    groupMarker_ = &marker;
    addAt<Sprite>(list, {kHeaderX, height - 30}, kCenter, "ui/licheng/zhuxian.png");

    for (std::size_t i = 0; i < data.mainGroups.size(); ++i) {
        const auto position = static_cast<int>(i);
        addGroupEntry(data.mainGroups[i], position, kMainKind,
                      {kEntryX, height - 155 - kEntryPitch * static_cast<float>(i)}, position);
    }
    const float branchHeader = height - 155 - kEntryPitch * (mainCount - 1) - 122;
    addAt<Sprite>(list, {kHeaderX, branchHeader}, kCenter, "ui/licheng/zhixian.png");
    for (std::size_t i = 0; i < data.branchGroups.size(); ++i) {
        const auto position = static_cast<int>(i);
        addGroupEntry(data.branchGroups[i], position, kBranchKind,
                      {kEntryX, branchHeader - 125 - kEntryPitch * static_cast<float>(i)},
                      static_cast<int>(data.mainGroups.size()) + position);
    }
}

void LiCheng_Main::addGroupEntry(const LiChengDataMrg::GroupData& group, int position, int kind, Vec2 at, int tag) {
    const bool main = kind == kMainKind;
    auto& entry =
        addAt<ui::Image>(*leftList_, at, kCenter, main ? "ui/licheng/renwu_zhu.png" : "ui/licheng/renwu_zhi.png");
    entry.setTag(tag);
    entry.setTouchEnabled(true);
    addSpriteIfFramed(
        entry,
        fmt::format(fmt::runtime(main ? "licheng/pic_course_zhu_{}.png" : "licheng/pic_course_zhi_{}.png"),
                    position + 1),
        {166.3f, 98});
    const bool locked = townLevel() < group.unLockLv;
    if (locked) {
        addAt<Sprite>(entry, {167, 98.5f}, kCenter, "ui/licheng/pic_course_zhezhao2.png");
        // The lock and its text are children of the list, not of the entry, so they keep their
        // size when the entry is enlarged on selection.
        addAt<Sprite>(*leftList_, {at.x, at.y + 25}, kCenter, "ui/licheng/suo.png");
        PLabel& label = addLabel(*leftList_, fmt::format("等级为{}级解锁", group.unLockLv), 26, {at.x, at.y - 25});
        label.enableOutline(kWhite, 2);
    } else if (CollectionSystem::instance && CollectionSystem::instance->checkNewLicheng(position + 1, kind)) {
        // Recorded with 0 when the dot goes up; selecting the group records 1 and removes the dot.
        CollectionSystem::instance->setLichengUnread(position + 1, kind, 0);
        auto& dot = entry.add<Sprite>("mainUI/warning.png");
        // The name is how the dot is found again when the group is selected, so it must match the
        // name in the removeChildByName calls.
        dot.setName("redPoint");
        dot.setNormalizedPosition(main ? Vec2{1.0f, 1.0f} : Vec2{0.97f, 0.97f});
    }
    // The tap comes after this method has returned, so the group is captured by copy and not
    // through the reference parameter.
    onRelease(entry, [this, &entry, kind, position, group] { selectGroup(entry, kind, position, group); });

    // The first main entry selects itself, so the map on the right is filled as soon as the view
    // opens. It sets scale, marker and tag directly, as there is no earlier selection to undo.
    if (main && position == 0) {
        entry.setScale(kSelectedScale);
        groupMarker_->setPosition({at.x - 2, at.y + 2});
        selectedTag_ = 0;
        showNodeData(kMainKind, group.index);
        if (CollectionSystem::instance) {
            CollectionSystem::instance->setLichengUnread(1, kMainKind, 1);
        }
        if (!locked) {
            entry.removeChildByName("redPoint");
        }
    }
}

// Moves the selection to a tapped entry and redraws the map. A locked group can be selected and
// looked at as well; only its unread state is left untouched.
void LiCheng_Main::selectGroup(ui::Widget& entry, int kind, int position, const LiChengDataMrg::GroupData& group) {
    // A second tap on the selected entry would otherwise rebuild the map and lose the node details
    // on show.
    if (entry.tag() == selectedTag_) {
        return;
    }
    // A tag of -1 stands for no selection, when there is no entry to shrink back.
    if (selectedTag_ != -1) {
        if (Node* previous = leftList_->inner().childByTag(selectedTag_)) {
            previous->setScale(1.0f);
        }
    }
    entry.setScale(kSelectedScale);
    groupMarker_->setPosition({entry.x() - 2, entry.y() + 2});
    selectedTag_ = entry.tag();
    showNodeData(kind, group.index);
    if (townLevel() >= group.unLockLv) {
        if (CollectionSystem::instance) {
            CollectionSystem::instance->setLichengUnread(position + 1, kind, 1);
        }
        entry.removeChildByName("redPoint");
    }
}

void LiCheng_Main::createBlackPoint(int kind, int groupIndex) {
    const std::string name = fmt::format(
        fmt::runtime(kind == kMainKind ? "licheng/line_zhu_{}.png" : "licheng/line_zhi_{}.png"), groupIndex);
    addSpriteIfFramed(widget<ui::ScrollView>("rightScroll"), name, {520, 380});
}

// Rebuilds the map for one group from nothing. Removing the children also removes the labels and
// markers of the group before, so the four member pointers to them are set again here before a tap
// can use them.
void LiCheng_Main::showNodeData(int kind, int groupIndex) {
    auto& map = widget<ui::ScrollView>("rightScroll");
    rightExtent_ = map.size().height;
    map.removeAllChildren();
    widget("rewardBg").removeAllChildren();
    widget("desBg").removeAllChildren();
    setShown("rewardBg", false);
    setShown("desBg", false);
    // The path is added ahead of the nodes so that it lies beneath them.
    createBlackPoint(kind, groupIndex);

    Node& details = widget("desBg");
    for (ui::Text** label : {&nodeTitle_, &nodeMission_}) {
        auto& text = details.add<ui::Text>("", kMilestoneFont, 24.0f);
        text.setAnchor(kLeftMiddle);
        text.setNormalizedPosition(kCenter);
        *label = &text;
    }
    nodeTitle_->setTextColor(kNodeTitleColor);
    nodeMission_->setTextColor(kBlack);

    // Two markers are needed because small points and stage pictures have different shapes;
    // tapNode shows one and hides the other.
    plainMarker_ = &addAt<Sprite>(map, kHidden, kCenter, "ui/licheng/select_point.png");
    plainMarker_->setLocalOrder(kMarkerOrder);
    stageMarker_ = &addAt<Sprite>(map, kHidden, kCenter, "ui/licheng/pic_course_xuanzhong_2.png");
    stageMarker_->setLocalOrder(kMarkerOrder);

    const LiChengDataMrg& data = *LiChengDataMrg::getInstance();
    const auto& groups = kind == kMainKind ? data.mainGroupTasks : data.branchGroupTasks;
    const auto tasks = groups.find(groupIndex);
    if (tasks != groups.end()) {
        for (const int taskId : tasks->second) {
            const auto found = data.nodes.find(taskId);
            // A task that has no node data is left out, and the rest of the group is still shown.
            if (found == data.nodes.end()) {
                continue;
            }
            const LiChengDataMrg::NodeData node = found->second;
            const Vec2 at{node.nodePosX, node.nodePosY};
            const bool finished = missionFinished(taskId);
            const Ref<ui::Image> image = make<ui::Image>();
            image->setAnchor(kCenter);
            image->setPosition(at);
            image->setTouchEnabled(true);
            rightExtent_ = std::max(rightExtent_, node.nodePosX);
            // A node without a stage is only a small point in one of two colours; a stage node
            // gets a frame, its picture and a name plate, and until its mission is finished a
            // cover and a lock.
            if (node.noStage) {
                image->setPicture(finished ? "ui/licheng/small_point_1.png" : "ui/licheng/small_point_2.png");
            } else {
                image->setPicture("ui/licheng/jiedianCG.png");
                auto& nameFrame =
                    addAt<ui::Image>(map, {at.x - 3, at.y - 122}, kCenter, "ui/licheng/jiedianmingzikuang.png");
                if (const Ref<SpriteFrame> picture =
                        frames::find(fmt::format("licheng/pic_course_jiedian_{}.png", taskId))) {
                    auto& shown = image->add<Sprite>(picture.get());
                    shown.setNormalizedPosition({0.485f, 0.515f});
                }
                auto& title = nameFrame.add<ui::Text>(node.title, kMilestoneFont, 30.0f);
                title.setTextColor(kBlack);
                title.setAnchor(kCenter);
                title.setNormalizedPosition(kCenter);
                addAt<ui::Image>(*image, {259, 41.5f}, kCenter, "ui/licheng/quanquan.png").setTouchEnabled(true);
                if (!finished) {
                    addAt<Sprite>(*image, {143, 107.23f}, kCenter, "ui/licheng/pic_course_zhezhao1.png");
                    image->add<Sprite>("ui/licheng/suo.png").setNormalizedPosition(kCenter);
                }
            }
            map.addChild(image);
            // The handler outlives this loop, so it keeps its own copy of the node and a plain
            // pointer to the picture it is attached to.
            onRelease(*image, [this, node, shown = image.get()] { tapNode(node, *shown); });
        }
    }
    // Done after the loop, when the x of each placed node has been taken into account; the height
    // is left as it was.
    map.setInnerSize({rightExtent_, map.innerSize().height});
}

// Fills in the details of the tapped node. A small point shows only its title and mission; a stage
// node also shows its reward and, once its mission is finished, opens the story popup.
void LiCheng_Main::tapNode(const LiChengDataMrg::NodeData& node, Node& image) {
    setShown("desBg", true);
    nodeTitle_->setString(node.title);
    nodeTitle_->setPosition({15, 21});
    const Mission* mission = missionOf(node.taskId);
    nodeMission_->setString(fmt::format("完成任务【{}】", mission ? mission->title : "任务json里没这个任务数据"));
    // The title starts at 15, so the mission text begins 10 past its end: a title 100 wide ends at
    // 115 and the mission starts at 125. The title must be set first, or the width would be that
    // of the node before.
    nodeMission_->setPosition({nodeTitle_->size().width + 25, 21});

    if (node.noStage) {
        stageMarker_->setVisible(false);
        setShown("rewardBg", false);
        plainMarker_->setVisible(true);
        plainMarker_->setPosition(image.position());
        return;
    }
    plainMarker_->setVisible(false);
    stageMarker_->setVisible(true);
    stageMarker_->setPosition(image.position());
    Node& reward = widget("rewardBg");
    setShown("rewardBg", true);
    // Clears the reward of the node tapped before, which would otherwise show through the new one.
    reward.removeAllChildren();
    PLabel& caption = addLabel(reward, "完成剧情获得奖励：", 24, {}, kLeftMiddle);
    caption.setNormalizedPosition({0.03f, 0.5f});
    const LiChengDataMrg& data = *LiChengDataMrg::getInstance();
    if (const auto pays = data.rewards.find(node.taskId); pays != data.rewards.end()) {
        // The first number is the money and the second the jade; a list that is too short counts
        // as 0 for what it lacks, and an amount below 1 is not shown.
        const int money = pays->second.empty() ? 0 : pays->second[0];
        const int jade = pays->second.size() < 2 ? 0 : pays->second[1];
        float moneyEnd = 0;
        if (money >= 1) {
            addAt<Sprite>(reward, {250, 28.5f}, kCenter, "common/item_bag_tongqian.png");
            PLabel& amount = addLabel(reward, fmt::format("x{}", money), 24, {278, 28.5f}, kLeftMiddle);
            moneyEnd = amount.x() + amount.size().width;
        }
        if (jade >= 1) {
            // Jade follows the money label when there is one. If that label starts at 278 and is
            // 40 wide, it ends at 318, so the jade icon goes to 358 and its amount to 386; without
            // money the fixed places 259 and 289 are used.
            const float iconX = money >= 1 ? moneyEnd + 40 : 259;
            const float labelX = money >= 1 ? iconX + 28 : 289;
            addAt<Sprite>(reward, {iconX, 28.5f}, kCenter, "common/baoyu.png");
            addLabel(reward, fmt::format("x{}", jade), 24, {labelX, 28.5f}, kLeftMiddle);
        }
    }
    if (missionFinished(node.taskId)) {
        // The text is copied into the callback, so it does not depend on the node still being
        // there when the popup is shown.
        UIViewMgr::getInstance()->showViewFromThread(UINAME::CommonPopLicheng, [text = node.popContent](Node* shown) {
            if (auto* pop = dynamic_cast<CommonPop_Licheng*>(shown)) {
                pop->setContent(text, 2);
                pop->setOkButtonCallBack([] {});
            }
        });
    }
}

// A page of pictures for the scripts

Ref<LiCheng_PointView> LiCheng_PointView::create(const std::string& layout) {
    Ref<LiCheng_PointView> view = make<LiCheng_PointView>();
    return view->init(layout, {"plist/licheng.plist"}) ? view : nullptr;
}

}  // namespace kyv
