/*
 * Fills the achievements screen: a column of category buttons on one side of the data, and for the
 * selected category a progress summary and one row per open achievement. Choosing a category goes
 * through updateAchievementData, which refreshes the summary, empties the list and has addRow
 * build it again. A claim only sends a request through WSManager; the rows change when
 * UPDATE_ACHIEVEMENT_VIEW arrives and the same path runs for currentType_. The button, selection
 * and claim containers hold raw pointers to nodes in the scroll views, so they are cleared
 * whenever those children are removed.
 */
#include "views/album/SuccessView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "foundation/events/EventNames.h"
#include "foundation/labels/PLabel.h"
#include "foundation/labels/RichLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"

namespace kyv {
namespace {

// Fits five buttons: the last one starts at 1108 - 4 * 227 = 200, and its 200 high touch area ends
// exactly at 0. A sixth category needs a taller column.
constexpr float kColumnHeight = 1108;
constexpr float kButtonPitch = 227;
constexpr Size kButtonTouch{156, 200};
constexpr Size kSelectedSize{179, 166};
constexpr Size kPlainSize{156, 158};
constexpr Color kPlainLabel{127, 126, 126, 255};
constexpr float kRowHeight = 124;
constexpr float kAchievementRowGap = 20;
// Row height plus gap, 124 + 20. All three must change together, or the rows drift from the inner
// height computed in updateAchievementData.
constexpr float kAchievementRowPitch = 144;
constexpr int kScrollsAt = 4;
constexpr Color kBelowTarget{174, 77, 77, 255};
constexpr Color kRewardColor{240, 234, 222, 255};

// Dereferences the instance without a check, so the manager must exist before this screen is
// built.
AchievementManager& achievements() { return *AchievementManager::instance; }

Ref<PLabel> plainLabel(const std::string& text, float size, Color color) {
    Ref<PLabel> made = PLabel::create(text, size);
    made->setTextColor(color);
    return made;
}

}  // namespace

// The category button

Ref<AchievementBtnNode> AchievementBtnNode::create() {
    return createNode<AchievementBtnNode>("game/chengjiu/achievementBtnNode.csb");
}

void AchievementBtnNode::initUI() {
    widget<Node>("bg");
    widget<ui::Text>("btnName").setTextColor(kPlainLabel);
}

// Sets pictureIndex, from which resetBg builds its picture names, so call this before resetBg. The
// button is left with its plain picture.
void AchievementBtnNode::setData(AchievementType type, const std::string& name, bool warning) {
    setText("btnName", name);
    pictureIndex = static_cast<int>(type) + 1;
    setPicture("bg", fmt::format("ui/chengjiuUI/{}.png", pictureIndex));
    setWarning(warning);
}

// The selected picture is larger than the plain one, 179 by 166 against 156 by 158, so the size
// has to follow each swap.
void AchievementBtnNode::resetBg(bool selected) {
    auto& bg = widget<ui::Image>("bg");
    bg.setPicture(selected ? fmt::format("ui/chengjiuUI/s{}.png", pictureIndex)
                           : fmt::format("ui/chengjiuUI/{}.png", pictureIndex));
    bg.setSize(selected ? kSelectedSize : kPlainSize);
    widget<ui::Text>("btnName").setTextColor(selected ? kBlack : kPlainLabel);
}

void AchievementBtnNode::setWarning(bool shown) { setShown("warning", shown); }

// The screen

Ref<SuccessView> SuccessView::create() {
    return createView<SuccessView>("game/chengjiu/AchievementView.csb", {"plist/chengjiuUI.plist"});
}

// The order here is the order of the column, and the first entry is the category shown on opening.
// Pictures follow the enum value instead, so reordering entries does not change them.
SuccessView::SuccessView()
    : categories_{{"劝课农桑", AchievementType::Farming},
                  {"工作坊", AchievementType::Workshops},
                  {"东西市", AchievementType::Markets},
                  {"欢聚一堂", AchievementType::Gatherings},
                  {"贸易探索", AchievementType::Exploring}} {}

void SuccessView::initUI() {
    widget<ui::ListView>("listView");
    widget<ui::ScrollView>("btnScroll");
    widget<ui::LoadingBar>("loadingBar");
    UIViewMgr::getInstance()->hideView(UINAME::PlayerInfo, true);
    initBtnList();
}

void SuccessView::bindEvents() {
    adaptiveMaskLayer("hidebg");
    onRelease("hidebg", [] { UIViewMgr::getInstance()->hideView(UINAME::Success, true); });
    // Reads currentType_ at the tap, so one handler serves every category. The conditions are
    // checked again because the grey state is only a picture and does not stop the tap.
    onRelease("getBtn", [this] {
        const Achievement* big = achievements().getBigAchievement(currentType_);
        // Only the summary of the category shown, and only while it can be claimed.
        if (big && big->toReceive && achievements().getAchievementComplete(currentType_) >= 100) {
            WSManager::instance->receiveAchievement(big->achievementId);
        }
    });
    // The rows and the summary are rebuilt first, then the red dot of the selected button; the
    // dots of the other categories keep the state initBtnList gave them.
    addEvent(GameCustomEvent::UPDATE_ACHIEVEMENT_VIEW, [this] {
        updateAchievementData(currentType_);
        if (AchievementBtnNode* button = selected()) {
            button->setWarning(achievements().checkAchievementComplet(currentType_));
        }
    });
}

// Rebuilds the whole column, which also puts the selection back on the first category.
void SuccessView::initData() { initBtnList(); }

// Can be run repeatedly, since it starts by dropping the old nodes along with the pointers to
// them.
void SuccessView::initBtnList() {
    auto& column = widget<ui::ScrollView>("btnScroll");
    column.inner().removeAllChildren();
    buttons_.clear();
    selection_.clear();
    column.setInnerSize({column.innerSize().width, kColumnHeight});
    const float middle = column.innerSize().width / 2;
    for (int i = 0; i < std::ssize(categories_); ++i) {
        const auto& [name, type] = categories_[i];
        const Vec2 at{middle, kColumnHeight - kButtonPitch * static_cast<float>(i)};
        const Ref<AchievementBtnNode> button = AchievementBtnNode::create();
        // A failed creation ends the loop and keeps the buttons made so far. If the first one
        // fails, nothing is selected and selected() returns null.
        if (!button) {
            return;
        }
        button->setPosition(at);
        button->setData(type, name, achievements().checkAchievementComplet(type));
        column.addChild(button.get());
        buttons_.push_back(button.get());
        if (i == 0) {
            button->resetBg(true);
            selection_.push_back(button.get());
            updateAchievementData(type);
        }
        // A sibling of the button rather than its child, with a fixed size, so the area that takes
        // taps stays the same when resetBg resizes the picture.
        const Ref<ui::Layout> area = make<ui::Layout>(kButtonTouch);
        area->setAnchor({0.5f, 1});
        area->setPosition(at);
        area->setName(fmt::format("category{}", i));
        column.addChild(area.get());
        // The raw target stays valid because the area and the button are children of the same
        // column and are removed together. The old selection is popped before the new one is
        // pushed: selected() reads the front, so the deque must never hold more than one entry.
        onRelease(*area, [this, target = button.get(), type] {
            if (AchievementBtnNode* current = selected()) {
                current->resetBg(false);
                selection_.pop_front();
            }
            target->resetBg(true);
            selection_.push_back(target);
            updateAchievementData(type);
        });
    }
}

// The bar is set even when the category has no summary achievement; the button and its word are
// then left as they were.
void SuccessView::updateAchievementLoading(AchievementType type) {
    const float percent = achievements().getAchievementComplete(type);
    widget<ui::LoadingBar>("loadingBar").setPercent(percent);
    const Achievement* big = achievements().getBigAchievement(type);
    if (!big) {
        return;
    }
    // Green needs both conditions. At 60 percent and unclaimed the button is grey but still reads
    // 领取; once toReceive is false it is grey and reads 已领取.
    const bool claimable = percent >= 100 && big->toReceive;
    setPicture("getBtn", claimable ? "ui/chengjiuUI/greenBtn.png" : "ui/chengjiuUI/greyBtn.png");
    setText("btnName", big->toReceive ? "领取" : "已领取");
}

void SuccessView::updateAchievementData(AchievementType type) {
    updateAchievementLoading(type);
    auto& list = widget<ui::ListView>("listView");
    list.inner().removeAllChildren();
    claims_.clear();
    // Must be set before the rows are built, because addRow copies it into each claim handler.
    currentType_ = type;
    const std::vector<const Achievement*> open = achievements().getAchievementList(type);
    const int n = static_cast<int>(open.size());
    // Four rows need 4 * 124 + 3 * 20 = 556. Below four, the inner area equals the visible one, so
    // there is nothing to scroll.
    if (n >= kScrollsAt) {
        list.setInnerSize({list.innerSize().width,
                           kRowHeight * static_cast<float>(n) + kAchievementRowGap * static_cast<float>(n - 1)});
    } else {
        list.setInnerSize(list.size());
    }
    for (int u = 0; u < n; ++u) {
        // The inner size is read after it was set above, since rows are placed downwards from its
        // top edge: row 2 starts 288 below it.
        addRow(*open[u], u, list.innerSize());
    }
}

void SuccessView::addRow(const Achievement& achievement, int index, Size inner) {
    auto& list = widget<ui::ListView>("listView");
    auto& row = list.add<ui::Image>("ui/chengjiuUI/achieveItemBg.png");
    row.setAnchor({0.5f, 1});
    row.setPosition({inner.width / 2, inner.height - kAchievementRowPitch * static_cast<float>(index)});
    row.setName(fmt::format("row{}", index));
    const Size box = row.size();
    // The template may be null; the row then shows empty brackets, no description and a reward of
    // 0.
    const AchievementTemplate* source = achievement.achievementTemplate.get();
    const std::string title = source ? source->title : std::string();
    const std::string description = source ? source->description : std::string();

    const Ref<PLabel> heading = plainLabel(fmt::format("[{}]", title), 28, kBlack);
    heading->setAnchor({0, 1});
    heading->setPosition({37, box.height - 16});
    row.addChild(heading.get());

    const Ref<RichLabel> words = RichLabel::create(description, 26);
    words->setAnchor({0, 1});
    words->setPosition({33, box.height - 82});
    row.addChild(words.get());

    // Colours only the first number: at 3/10 the 3 is drawn in kBelowTarget, at 10/10 everything
    // is black.
    const bool reached = achievement.complete >= achievement.require;
    auto& progress = row.add<ui::RichText>();
    TextStyle style;
    style.fontFile = std::string(kGameFont);
    style.fontSize = 26;
    style.color = reached ? kBlack : kBelowTarget;
    progress.addRun(fmt::format("{}", achievement.complete), style);
    style.color = kBlack;
    progress.addRun(fmt::format("/{}", achievement.require), style);
    progress.setAnchor({0, 1});
    // After the line as it is drawn: an item's icon stands there at a quarter of its size.
    progress.setPosition({33 + words->laidOutWidth() + 15, 55});
    progress.setName("progress");

    auto& claim = row.add<ui::Image>(reached ? "ui/chengjiuUI/greenBtn.png" : "ui/chengjiuUI/greyBtn.png");
    claim.setAnchor({1, 0.5f});
    claim.setPosition({box.width - 27, box.height / 2});
    // getBtnByGuide finds the button by this name.
    claim.setName("btn");
    const Ref<PLabel> word = plainLabel(achievement.toReceive ? "领取" : "已领取", 26, kBlack);
    word->setAnchor({0.5f, 0.5f});
    word->setPosition(claim.size().center());
    claim.addChild(word.get());
    claims_.push_back(&claim);
    const bool claimable = reached && achievement.toReceive;
    // Reached when the row was built, and still open: a reply may have taken it before the list is built again.
    onRelease(claim, [id = achievement.achievementId, type = currentType_, claimable] {
        const std::vector<const Achievement*> open = achievements().getAchievementList(type);
        const bool stillOpen =
            std::ranges::any_of(open, [id](const Achievement* each) { return each->achievementId == id; });
        if (claimable && stillOpen) {
            WSManager::instance->receiveAchievement(id);
        }
    });

    auto& frame = row.add<ui::Image>("ui/chengjiuUI/itemFrame.png");
    frame.setAnchor({1, 0.5f});
    // The claim button's left edge is 27 plus its width from the row's right edge, so 72 leaves a
    // gap of 45 between the two.
    frame.setPosition({box.width - 72 - claim.size().width, box.height / 2});
    auto& jade = frame.add<ui::Image>("common/baoyu.png");
    jade.setAnchor({0.5f, 0.5f});
    jade.setScale(1.3f);
    jade.setPosition(frame.size().center());
    const Ref<PLabel> amount = plainLabel(fmt::format("{}", source ? source->rewardDiamond : 0), 22, kRewardColor);
    amount->enableOutline(kBlack, 2);
    amount->setAnchor({1, 0});
    amount->setPosition({frame.size().width - 7, 10});
    frame.addChild(amount.get());
}

// Searches by node name and returns null at each missing step, including an empty list. Rows are
// added in order to an emptied list, so the front child is row 0.
ui::Widget* SuccessView::getBtnByGuide() {
    Node* root = getUIChildByName("root");
    auto* list = root ? root->childByName<ui::ListView>("listView") : nullptr;
    if (!list || list->inner().children().empty()) {
        return nullptr;
    }
    Node* first = list->inner().children().front().get();
    return first ? first->childByName<ui::Widget>("btn") : nullptr;
}

}  // namespace kyv
