/*
 * Runs the tutorials as small state machines: a scheduled `update` calls the handler of the
 * current tutorial, which acts on the value of `step_`. A handler typically shows a hint or frames
 * a control, then leaves `step_` at a value that it has no case for, where it rests. A tap in a
 * mask's cut-out, a hook on a view or a call from outside raises `step_`, and the next update
 * takes up the following case. A finished tutorial saves a done mark in the settings, which keeps
 * `setStageId` from running it again.
 */
#include "views/guides/NoviceGuideMgr.h"

#include <fmt/format.h>

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "core/screens/GuideView.h"
#include "core/screens/PlayerInfoView.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/UIViewMgr.h"
#include "views/album/SuccessView.h"
#include "views/animals/AnimalSelectFood.h"
#include "views/bag/BagItemPop.h"
#include "views/bag/BagView.h"
#include "views/cards/CardView.h"
#include "views/crafting/SelectCraftView.h"
#include "views/guides/GuideSystemController.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

// Out of 255, so the dark stays see-through, at a little under half strength.
constexpr int kMaskAlpha = 111;
constexpr int kCaptionSize = 22;
constexpr int kCaptionOutline = 2;
/// `clearGuideState` and `clearAllSavedInfo` reach different ids, as they always have.
constexpr int kLastClearedId = 29;
constexpr int kLastDeletedId = 23;

/// The quick bag's tabs, by their captions.
constexpr const char* kQuickBagTabs[] = {"工具", "产物", "建筑", "道具"};

// The settings key of a tutorial's done mark, such as "guidingStage_6"; the value 1 means done.
// Reading, saving and clearing all go through it, so a change here would lose the marks already
// stored.
std::string doneKey(int tutorialId) { return fmt::format("guidingStage_{}", tutorialId); }

/// The view, while it is on show.
template <class View>
View* shownView(UINAME id) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    return views.isViewShow(id) ? views.getView<View>(id) : nullptr;
}

// With `caption` false the direction has no place for words, and the text passed to `buildMask` is
// not drawn.
struct ArrowPlace {
    float rotation = 0;
    Vec2 arrow;
    bool caption = false;
    Vec2 captionAnchor{0.5f, 0.5f};
    Vec2 captionAt;
};

/// Where the arrow and its caption stand around a cut-out of `w` × `h` centred on the mask's origin.
ArrowPlace arrowPlace(int arrowDir, float w, float h, float targetHeight, int tutorialId, int step) {
    // Offsets count from the centre of the cut-out. For direction 10 and a height of 60 the arrow,
    // turned by 180, stands at y 55 - 30 = 25 and the caption at -30 - 171 = -201. A direction
    // without a case gives an unturned arrow at the centre and no caption.
    switch (arrowDir) {
        case -11: return {270, {w / 2 - 85, 0}, true, {0.5f, 0.5f}, {-221, 0}};
        case -10: return {0, {0, 15}, true, {0.5f, 0.5f}, {0, 231}};
        case 6: return {90, {w - 138, 141 - h}};
        case 8: {
            Vec2 at{0, targetHeight / 2 - 50};
            // Goes by the step at the moment of framing: tutorial 6 at step 1 gets y 50, other
            // framings past step 0 get the centre, and step 0 goes by the target's height, where
            // 200 gives 100 - 50 = 50.
            if (tutorialId == 6 && step == 1) {
                at = {0, 50};
            } else if (step != 0) {
                at = {0, 0};
            }
            return {0, at};
        }
        case 10: return {180, {0, 55 - h / 2}, true, {0.5f, 0.5f}, {0, -h / 2 - 171}};
        case 11: return {90, {15, 0}, true, {0, 0.5f}, {221, 0}};
        case 11162: return {90, {90, 0}, true, {0.5f, 0.5f}, {381, 0}};
        case -100208: return {0, {0, 55}, true, {0.5f, 0.5f}, {0, 271}};
        default: return {};
    }
}

/// An invisible panel that swallows every touch on it.
void addBlocker(Node& mask, Size size, Vec2 anchor, Vec2 position) {
    ui::Layout& panel = mask.add<ui::Layout>(size);
    panel.setAnchor(anchor);
    panel.setPosition(position);
    panel.setTouchEnabled(true);
}

}  // namespace

// Builds the shared object at the first call and starts it again after `endGame`, so the caller
// gets a running manager.
NoviceGuideMgr* NoviceGuideMgr::getInstance() {
    if (!shared_) {
        shared_ = make<NoviceGuideMgr>();
    }
    if (!shared_->running_) {
        shared_->init();
    }
    return shared_.get();
}

// Starts idle: a `guideDone_` of 1 makes `update` return until `setStageId` picks a tutorial that
// is not done.
bool NoviceGuideMgr::init() {
    guideDone_ = 1;
    tutorialId_ = 1;
    step_ = 0;
    frames::loadSheet("plist/common.plist");
    scheduler::every(kUpdateKey, 0, [this](float dt) { update(dt); });
    running_ = true;
    return true;
}

void NoviceGuideMgr::endGame() {
    if (!shared_ || !shared_->running_) {
        return;
    }
    // The object stays, for the hooks that views and masks hold on to; the next use starts it idle again, with its
    // sheet and its step, which the engine's end lets go of.
    shared_->removeGuide();
    scheduler::cancel(kUpdateKey);
    shared_->guideDone_ = 1;
    shared_->running_ = false;
}

void NoviceGuideMgr::update(float) {
    // Tutorials stand still while a cutscene is on show. `step_` is kept, so they go on from the
    // same place.
    if (MovieShowMgr::getInstance()->getCurShowId() != 0 || guideDone_ == 1) {
        return;
    }
    // Each handler does nothing on a step that it has no case for, which is how a tutorial waits.
    // A new tutorial needs its id here, and one no higher than 23 to be reached by both clearing
    // functions.
    switch (tutorialId_) {
        case 1: guideToolUse(); break;
        case 3: guidePlacePainting(); break;
        case 4: guidePlaceWorktable(); break;
        case 6: guideFindWay(); break;
        case 7: guideIntake(); break;
        case 8: guideJoinTeam(); break;
        case 9: guideFarmIng(); break;
        case 10: guideWatering(); break;
        case 11: guideMagic(); break;
        case 12: guideHarvest(); break;
        case 15: guideExtractCard(); break;
        case 2: guideFish(); break;
        case 5: guideFixHouse(); break;
        case 13: guideUseWorktable(); break;
        case 14: guidePlaceCrabpot(); break;
        case 16: guideBuild(); break;
        case 17: guidePlaceHay(); break;
        case 18: guideEatFood(); break;
        case 19: guidePet(); break;
        case 20: guideDispatchCenter(); break;
        case 21: guideChengJiu(); break;
        case 22: guideShouLie(); break;
        default: break;
    }
}

// A tutorial with a saved done mark becomes the current one but stays idle, whatever `step` says.
void NoviceGuideMgr::setStageId(int tutorialId, int step) {
    tutorialId_ = tutorialId;
    step_ = step;
    guideDone_ = isGuideIdHasOk(tutorialId, 0) ? 1 : 0;
}

// Raises the step without checking which one is waiting and without taking the masks down, unlike
// the function that `waitHere` gives.
void NoviceGuideMgr::goNextStage() { ++step_; }

void NoviceGuideMgr::goContinueGuide() { step_ = 0; }

// Puts tutorial 13 at 7, past the framing of the make button and of the worker. Step 7 has no
// case, so it takes one more raise to reach 8, which saves.
void NoviceGuideMgr::dealWithUseWrokTable() {
    if (tutorialId_ == 13) {
        step_ = 7;
    }
}

// The unnamed number is not used. With `keepMask` set, a mask made here gets no touch listener and
// stands until something else, such as a hook from `waitHere`, takes it down.
void NoviceGuideMgr::showGuide(Node* target, int, Vec2 position, int arrowDir, bool keepMask, const std::string& text,
                               Size size) {
    buildMask(target, position, arrowDir, keepMask, text, size, EndsOn::Callback);
}

void NoviceGuideMgr::buildMask(Node* target, Vec2 position, int arrowDir, bool keepMask, const std::string& text,
                               Size size, EndsOn endsOn) {
    // A target that is gone, or has no parent to hold the mask, is skipped: the rest of the step goes on.
    if (!target || !target->parent()) {
        log::info("tutorial {} step {}: nothing to frame", tutorialId_, step_);
        return;
    }
    // A width of 0 leaves the size to the target.
    const Size cut = size.width == 0 ? target->size() : size;
    const float w = cut.width;
    const float h = cut.height;
    const Size window = windowSize();
    const Size twice{window.width * 2, window.height * 2};

    // The stencil is the hole: inverted, it lets the dark layer show everywhere but in this
    // rectangle. A cut-out of 100 by 60 reaches from (-50, -30) to (50, 30), and `position` is its
    // centre in the target's parent.
    const Ref<ShapeNode> stencil = make<ShapeNode>();
    stencil->fillRect({{-w / 2, -h / 2}, cut}, kWhite);
    StencilClip& mask = target->parent()->add<StencilClip>(stencil);
    mask.setInverted(true);
    mask.setAlphaThreshold(0);
    mask.setPosition(position);
    mask.setSize(cut);
    // A guide leaves the control that it framed raised above its siblings. The mask lies above it all the same, or
    // the control would take the touches in the cut-out first and the wait would never end.
    if (target->localOrder() > 0) {
        mask.setLocalOrder(target->localOrder());
    }
    lastMask_ = &mask;

    ColorLayer& dark = mask.add<ColorLayer>(kBlack.withAlpha(kMaskAlpha), twice);
    dark.setAnchor({0.5f, 0.5f});
    dark.setPosition({-window.width, -window.height});

    // Left, top, right and bottom of the cut-out. The left panel spans the full height, and the
    // top and bottom ones start at the cut-out's left edge and run on to the right, so no gap is
    // left at the corners. Twice the window's size lets them reach the screen's edges wherever the
    // cut-out lies.
    addBlocker(mask, twice, {1, 0.5f}, {-w / 2, 0});
    addBlocker(mask, twice, {0, 0}, {-w / 2, h / 2});
    addBlocker(mask, twice, {0, 0}, {w / 2, -h / 2});
    addBlocker(mask, twice, {0, 1}, {-w / 2, -h / 2});

    // The blockers take every touch outside the cut-out, so what reaches the layer fell inside it. It goes on to
    // the control beneath.
    const Weak<Node> self(&mask);
    if (!keepMask) {
        // A touch ends this kind of wait as soon as it begins. It takes down the other masks too,
        // and it raises whichever step is current.
        dark.setTouchListener([this, self](const Touch& touch) {
            if (touch.phase != TouchPhase::Began || !self || !self->parent()) {
                return;
            }
            removeGuide();
            ++step_;
        });
    } else if (endsOn == EndsOn::Use) {
        // The touch has to start and end in the cut-out, so a drag out of it does not end the
        // wait. `waitHere()` is called while the mask is built and holds the step of that moment,
        // so `step_` must have its waiting value by then.
        const Rect cutOut{{-w / 2, -h / 2}, cut};
        dark.setTouchListener([self, cutOut, wait = waitHere()](const Touch& touch) {
            if (touch.phase != TouchPhase::Ended || !self || !self->parent()) {
                return;
            }
            if (cutOut.contains(self->toLocal(touch.start)) && cutOut.contains(self->toLocal(touch.position))) {
                wait();
            }
        });
    }

    // -1 asks for the cut-out alone; a caption passed with it is left out too.
    if (arrowDir != -1) {
        const ArrowPlace place = arrowPlace(arrowDir, w, h, target->size().height, tutorialId_, step_);
        ui::Image& arrow = mask.add<ui::Image>("common/jiantou.png");
        arrow.setAnchor({0.5f, 0});
        arrow.setName("arrows");
        arrow.setRotation(place.rotation);
        arrow.setPosition(place.arrow);
        if (place.caption && !text.empty()) {
            const Ref<PLabel> caption = PLabel::create(text, kCaptionSize);
            caption->setTextColor(kWhite);
            caption->enableOutline(kBlack, kCaptionOutline);
            caption->setAnchor(place.captionAnchor);
            caption->setPosition(place.captionAt);
            mask.addChild(caption.get());
        }
    }
    // Both references are weak: the parent owns the mask, and a screen that closes may take its
    // masks with it without telling this list. The target is kept for `cutsOut`.
    masks_.push_back({Weak<Node>(&mask), Weak<Node>(target)});
    hideGuidesTips();
}

void NoviceGuideMgr::removeGuide() {
    // The list is emptied before the nodes go, so a call back into this class during the removal
    // does not meet masks on their way out. Entries whose node is already gone are passed over.
    for (const Mask& mask : std::exchange(masks_, {})) {
        if (Node* node = mask.node.get()) {
            node->removeFromParent();
        }
    }
}

int NoviceGuideMgr::maskCount() const {
    int count = 0;
    for (const Mask& mask : masks_) {
        count += mask.node && mask.node->parent() ? 1 : 0;
    }
    return count;
}

bool NoviceGuideMgr::showsMasks() const {
    return std::ranges::any_of(masks_, [](const Mask& mask) { return mask.node && mask.node->isShowing(); });
}

// A target that is gone gives null here and so matches no node.
bool NoviceGuideMgr::cutsOut(const Node& target) const {
    return std::ranges::any_of(
        masks_, [&](const Mask& mask) { return mask.node && mask.node->parent() && mask.target.get() == &target; });
}

// `finish` writes the saved mark and leaves `guideDone_` as it is, so both have to be asked.
bool NoviceGuideMgr::isCurGuideOver() { return guideDone_ == 1 || isGuideIdHasOk(tutorialId_, 0); }

bool NoviceGuideMgr::isGuideIdHasOk(int tutorialId, int) { return settings::getInt(doneKey(tutorialId)) == 1; }

// The number in the middle is not used. A `value` other than 1 leaves the tutorial open, since
// `isGuideIdHasOk` tests for exactly 1.
void NoviceGuideMgr::saveGuideIdLocation(int tutorialId, int, int value) {
    settings::setInt(doneKey(tutorialId), value);
}

void NoviceGuideMgr::fishingGuide(int tutorialId) { settings::setInt(doneKey(tutorialId), 1); }

// Changes the saved marks and not the tutorial in progress; `guideDone_` is worked out afresh at
// the next `setStageId`.
void NoviceGuideMgr::clearGuideState() {
    for (int id = 1; id <= kLastClearedId; ++id) {
        settings::setInt(doneKey(id), 0);
    }
}

void NoviceGuideMgr::clearAllSavedInfo() {
    for (int id = 1; id <= kLastDeletedId; ++id) {
        settings::remove(doneKey(id));
    }
}

// Shared steps

void NoviceGuideMgr::tip(const std::string& text, std::function<void()> ok) {
    auto* pop = UIViewMgr::getInstance()->showView<GuideView>(UINAME::Guide);
    if (!pop) {
        return;
    }
    pop->setContent(text);
    // Runs when the player confirms, in a later frame, so whatever the function captures has to
    // last until then.
    pop->setOkButtonCallBack(std::move(ok));
    hideGuidesTips();
}

void NoviceGuideMgr::hideGuidesTips() {
    // The tutorial steps after the context guides in a frame: their tips would show over its hint or its mask in the
    // frame that made them.
    if (GuideSystemController* guides = GuideSystemController::getInstance(true)) {
        guides->updateTips();
    }
}

// Gives a function that takes down the masks and raises the step, provided that tutorial and step
// are still those of this call. Call it once `step_` has its waiting value. Made at step 3, its
// first use gives 4; a second finds 4 where it expects 3 and returns.
std::function<void()> NoviceGuideMgr::waitHere() {
    // A wait ends once: a hook or a tap that comes after the tutorial has moved on, by whatever means, does nothing.
    return [this, tutorial = tutorialId_, waiting = step_] {
        if (tutorialId_ != tutorial || step_ != waiting) {
            return;
        }
        removeGuide();
        ++step_;
    };
}

void NoviceGuideMgr::highlightHud(std::string_view name, int arrowDir, bool keepMask, const std::string& caption,
                                  EndsOn endsOn) {
    highlightIn(UINAME::Main, name, arrowDir, keepMask, caption, endsOn);
}

// False means that the view is not on show. A view without a child of that name still gives true:
// `buildMask` then logs it and frames nothing.
bool NoviceGuideMgr::highlightIn(UINAME id, std::string_view name, int arrowDir, bool keepMask,
                                 const std::string& caption, EndsOn endsOn) {
    UIViewMgr& views = *UIViewMgr::getInstance();
    auto* view = views.isViewShow(id) ? views.getView<BaseView>(id) : nullptr;
    if (!view) {
        return false;
    }
    Node* target = view->getUIChildByName(name);
    // The widget as it is drawn, whatever its anchor and scale, so that the cut-out lies over it.
    const Rect box = target ? target->boundingBox() : Rect{};
    buildMask(target, box.center(), arrowDir, keepMask, caption, box.size(), endsOn);
    return true;
}

void NoviceGuideMgr::quickBagPair(int type, int number) {
    auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main);
    if (!hud) {
        return;
    }
    // Frames the whole bag and, below, the cell in it. Neither mask ends on a touch: the hook set
    // on the HUD at the end takes both down and raises the step.
    highlightHud("ScrollView_bag", -1, true);
    // A number above 1 names the item itself; otherwise the first item of the type on show.
    MainView::QuickCell found;
    if (number > 1) {
        for (const char* tab : kQuickBagTabs) {
            if (hud->getBagQuickItemByItemId(tab, number).cell) {
                found = hud->scrolltoQuickBagByItemType(tab, number, false, true);
                break;
            }
        }
    } else {
        found = hud->scrolltoQuickBagByItemType(static_cast<ItemType>(type));
    }
    if (Node* cell = found.cell) {
        const Size s = cell->size();
        // Takes the cell's position as its lower left corner: a cell of 80 by 80 at (160, 0) is
        // framed round (200, 40).
        showGuide(cell, 0, {cell->x() + s.width / 2, cell->y() + s.height / 2}, -1, true);
    }
    hud->setGuideButtonCallBack(waitHere());
}

void NoviceGuideMgr::save() { settings::setInt(doneKey(tutorialId_), 1); }

// `next` has to be a step that the handler has no case for, so that the tutorial rests there.
void NoviceGuideMgr::finish(int next) {
    save();
    step_ = next;
}

// The step moves when the hint is shown, not when it is confirmed, so the next update does not
// show it again. `ok` later runs with `step_` at `next`, and a frame that it builds waits there. A
// function from `waitHere()` does not fit as `ok`: made before the move, it would hold the old
// step.
void NoviceGuideMgr::tipStep(int next, const std::string& text, std::function<void()> ok) {
    tip(text, std::move(ok));
    step_ = next;
}

void NoviceGuideMgr::tipOnTop(const std::string& text, std::function<void()> ok) {
    tip(text, std::move(ok));
    // These hints come up while another screen is open, so the pop-up is raised above its
    // siblings.
    if (Node* pop = UIViewMgr::getInstance()->getView(UINAME::Guide)) {
        pop->setLocalOrder(10);
    }
}

void NoviceGuideMgr::tipOnTopStep(int next, const std::string& text, std::function<void()> ok) {
    tipOnTop(text, std::move(ok));
    step_ = next;
}

// The view is looked up when the function runs, not now. `name` is kept as a `string_view`, so it
// has to be a literal or otherwise outlive the function; the caption is kept as a string of its
// own.
std::function<void()> NoviceGuideMgr::thenFrame(UINAME view, std::string_view name, int arrowDir, bool keepMask,
                                                std::string caption, EndsOn endsOn) {
    return [this, view, name, arrowDir, keepMask, caption = std::move(caption), endsOn] {
        highlightIn(view, name, arrowDir, keepMask, caption, endsOn);
    };
}

std::function<void()> NoviceGuideMgr::thenFrameAndHook(UINAME view, std::string_view name, int arrowDir,
                                                       std::string caption, EndsOn endsOn) {
    // The mask is kept until the view's callback comes. With `EndsOn::Use` a tap in the cut-out
    // can end it as well, and whichever comes second finds the step moved on and does nothing.
    return [this, view, name, arrowDir, caption = std::move(caption), endsOn] {
        highlightIn(view, name, arrowDir, true, caption, endsOn);
        hookOn(view);
    };
}

bool NoviceGuideMgr::frameWhenOpen(int next, UINAME view, std::string_view name, int arrowDir, bool keepMask,
                                   const std::string& caption, EndsOn endsOn) {
    // Returning before `step_` changes makes the handler ask again at the next update, until the
    // view opens.
    if (!UIViewMgr::getInstance()->isViewShow(view)) {
        return false;
    }
    // Has to come before the framing, as the mask's wait and the arrow's place both read `step_`.
    step_ = next;
    highlightIn(view, name, arrowDir, keepMask, caption, endsOn);
    return true;
}

void NoviceGuideMgr::frameAndHookWhenOpen(int next, UINAME view, std::string_view name, int arrowDir,
                                          const std::string& caption, EndsOn endsOn) {
    if (frameWhenOpen(next, view, name, arrowDir, true, caption, endsOn)) {
        hookOn(view);
    }
}

// A null cell does nothing, so a caller can pass the result of a search straight in.
void NoviceGuideMgr::highlightCell(Node* cell, int arrowDir, bool keepMask, const std::string& caption, EndsOn endsOn) {
    if (cell) {
        const Rect box = cell->boundingBox();
        buildMask(cell, box.center(), arrowDir, keepMask, caption, box.size(), endsOn);
    }
}

// A hook serves one waiting step, so a later step on the same view has to be hooked afresh.
void NoviceGuideMgr::hookOn(UINAME id) {
    if (auto* view = UIViewMgr::getInstance()->getView<BaseView>(id)) {
        view->setGuideButtonCallBack(waitHere());
    }
}

void NoviceGuideMgr::walkThen(void (Player::*finder)()) {
    // The step moves on first, so that an arrival that comes at once still counts.
    step_ = 1;
    if (Player::instance) {
        (Player::instance->*finder)();
    }
}

// Acts at `first` and two and four steps later, with waits between: frame the bag, frame the tool
// button, save. With `first` 2 that is 2, 4 and 6, and it rests at 7. `lesson` is captured by
// reference for a later confirmation, which is why the callers hold theirs in statics.
void NoviceGuideMgr::quickBagLesson(const QuickBagLesson& lesson, int first) {
    if (step_ == first) {
        tipStep(first + 1, lesson.chooseTip, [this, &lesson] { quickBagPair(lesson.type, lesson.number); });
    } else if (step_ == first + 2) {
        tipStep(first + 3, lesson.useTip, thenFrame(UINAME::Main, "Image_gongjubg", -10, false, lesson.caption));
    } else if (step_ == first + 4) {
        finish(first + 5);
    }
}

// Step 0 starts the walk and 1 waits for the arrival; the lesson takes over at 2.
void NoviceGuideMgr::walkingLesson(void (Player::*finder)(), const QuickBagLesson& lesson) {
    if (step_ == 0) {
        return walkThen(finder);
    }
    quickBagLesson(lesson, 2);
}

// The tutorials that teach the quick bag and the tool button, after a walk or at once

void NoviceGuideMgr::guideToolUse() {
    static const QuickBagLesson lesson{
        "拖动画面下方的包袱栏可以将其左右滚动，点击图标即可选中相应的工具或物品。",
        "选中的工具会在右侧的“工具”按键当中显示，此时点击“工具”按键便会使用该工具进行劳作。", "使用工具", 7, 1};
    quickBagLesson(lesson, 0);
}

void NoviceGuideMgr::guideMagic() {
    static const QuickBagLesson lesson{"使用仙气可以将作物直接催熟，先在包袱栏中选中仙气。",
                                       "此时点击 “工具”按键便会对最近的作物使用仙气。", "使用仙气", 47, 1};
    quickBagLesson(lesson, 0);
}

void NoviceGuideMgr::guideFarmIng() {
    static const QuickBagLesson lesson{"想要进行播种时，先在包袱栏中选中需要进行播种的种子。",
                                       "此时点击 “工具”按键便会播种选中的种子。", "播种种子", 8, 1};
    walkingLesson(&Player::findBlankFarmland, lesson);
}

void NoviceGuideMgr::guideWatering() {
    static const QuickBagLesson lesson{"想给作物浇水时，需要先将水盆装满水。",
                                       "选中水盆时，在水源边对着水源点击 “工具”按键即可将水盆装满水。", "点击装水", 4,
                                       1};
    switch (step_) {
        // The lesson starts at 2, so it would save at 6. Taking 6 here puts one more hint before
        // the end, and 7 saves in its place.
        case 6: return tipStep(7, "包袱栏和“工具”按键里均会提示水盆的剩余水量。", {});
        case 7: return finish(8);
        default: walkingLesson(&Player::findNearestFreshWater, lesson);
    }
}

void NoviceGuideMgr::guidePlaceHay() {
    static const QuickBagLesson lesson{"动物需要有饲料喂养才能成长和生产产物，往禽舍的饲料槽里添加一些干草吧。",
                                       "选中包袱栏里的干草后，对着饲料槽点击“工具”按键即可将干草放入其中。", "放入干草",
                                       12, 12010};
    // Nothing moves while any screen is open, the hint included.
    if (UIViewMgr::getInstance()->getUiCounts() > 0) {
        return;
    }
    walkingLesson(&Player::findGrassFeeder, lesson);
}

void NoviceGuideMgr::guidePlacePainting() {
    static const QuickBagLesson lesson{"在包袱栏中选中中国结。", "走到墙边，点击“工具”按钮将中国结挂在墙上。",
                                       "点击放置", 38, 1};
    walkingLesson(&Player::findDecorableWall, lesson);
}

void NoviceGuideMgr::guidePlaceWorktable() {
    static const QuickBagLesson lesson{"在工作台可以制作已经学会如何制作的摆件。首先选中包袱栏里的工作台。",
                                       "此时点击“工具”按键即可将工作台放置在所示位置。", "放置道具", 36, 36202};
    walkingLesson(&Player::findWorkbenchPlaceBlock, lesson);
}

void NoviceGuideMgr::guideHarvest() {
    switch (step_) {
        case 0: return walkThen(&Player::findHarvestableCrop);
        case 2:
            // The mask is not kept, so a touch in the cut-out raises 3 to 4 at once and the HUD
            // needs no hook.
            return tipStep(3, "在成熟的作物附近点击右侧的“交互”按键即可收获作物。",
                           thenFrame(UINAME::Main, "btn_caiji", -10, false, "点击收获"));
        case 4: return finish(5);
        default: break;
    }
}

void NoviceGuideMgr::guideDispatchCenter() {
    switch (step_) {
        case 0: return walkThen(&Player::findDispatchCenter);
        case 2:
            return tipStep(3, "和货栈交互即可打开货栈任务界面。",
                           thenFrameAndHook(UINAME::Main, "btn_caiji", -10, "点击打开"));
        case 4: return tipStep(5, "货栈每天会刷出一定数量的居民委托，提交居民们需要的物品即可获得相应的奖励。", {});
        // Step 5 has a case, so the tutorial is saved at the next update, without waiting for the
        // hint above to be confirmed.
        case 5: return finish(6);
        default: break;
    }
}

// The tutorials of the town menu. The town button and the squad button open their screens without a tutorial
// callback, so a tap in their cut-out ends the wait, whether or not the screen then opens; otherwise their masks
// would hold the HUD for good.

void NoviceGuideMgr::guideJoinTeam() {
    switch (step_) {
        case 0:
            return tipStep(1, "伙伴有了住处之后就可以参与工作了，现在点击左上方的“庄园”并打开队伍界面把伙伴加入队伍。",
                           thenFrameAndHook(UINAME::Main, "townBtn", 10, "点击打开界面", EndsOn::Use));
        case 2: return frameAndHookWhenOpen(3, UINAME::PlayerInfo, "Image_duiwu", -10, "点击队伍", EndsOn::Use);
        // It rests at 4, without masks, until something outside moves it on: the squad screen has no step here.
        case 8: return finish(9);
        default: break;
    }
}

void NoviceGuideMgr::guideChengJiu() {
    switch (step_) {
        case 0:
            return tipStep(1, "点击左上方的“庄园”按键并打开成就界面。",
                           thenFrameAndHook(UINAME::Main, "townBtn", 10, "点击庄园", EndsOn::Use));
        case 2: return frameAndHookWhenOpen(3, UINAME::PlayerInfo, "Image_chengjiu", 10, "打开成就界面");
        case 4: {
            // It waits here while the achievements screen is shut or lists nothing to claim.
            auto* achievements = shownView<SuccessView>(UINAME::Success);
            if (!achievements || !achievements->getBtnByGuide()) {
                return;
            }
            // Set before the capture below calls `waitHere()`, so that the wait holds 5.
            step_ = 5;
            tip("完成成就可以获得宝玉奖励，不知道该做什么的时候就来看看吧。", [this, wait = waitHere()] {
                // `save` marks whichever tutorial is current, so without this test a late
                // confirmation could mark a different one; `wait` by itself would just do nothing.
                // Once confirmed in time, the step is 6, which has no case, and the tutorial
                // rests.
                if (tutorialId_ != 21 || step_ != 5) {
                    return;
                }
                wait();
                save();
            });
            break;
        }
        default: break;
    }
}

// The card pool's button opens its screen without a tutorial callback, like the town button.
void NoviceGuideMgr::guideExtractCard() {
    switch (step_) {
        case 0:
            return tipStep(1, "你获得了1张可用于抽取仙缘的银宣纸，现在点击右上方的“仙缘”按键。",
                           thenFrameAndHook(UINAME::Main, "btn_kachi", 10, "点击仙缘", EndsOn::Use));
        case 2:
            return tipStep(3, "使用银宣纸在初缘卡池点击“得缘”按键进行抽取。",
                           thenFrame(UINAME::ExtractCard, "Image_get1", -10, false, "点击抽取"));
        case 4: return finish(5);
        default: break;
    }
}

// The task list opens the task screen without a tutorial callback, so its use ends the wait. The screen that the
// next hint points into does not open from here, so the tutorial then rests without masks.
void NoviceGuideMgr::guideFindWay() {
    switch (step_) {
        case 0:
            return tipStep(1, "若要查看任务的详细信息，可以点击屏幕左侧的“任务追踪”界面。",
                           thenFrameAndHook(UINAME::Main, "ScrollView_task", 8, {}, EndsOn::Use));
        case 2:
            tip("一些任务的详情界面里有目标城中居民或目标地点，点击后会自动寻路到目的地。",
                thenFrame(UINAME::Task, "text_npc_name", 10, false, "导航地点"));
            if (Node* pop = UIViewMgr::getInstance()->getView(UINAME::Guide)) {
                pop->setZ(-100);
                pop->setLocalOrder(10);
            }
            step_ = 3;
            break;
        case 4: return finish(5);
        default: break;
    }
}

// The card screens' highlighted controls end their masks' wait when used. The HUD's button opens the newer card
// screen, so from there the tutorial rests without masks until the older one is open.
void NoviceGuideMgr::guideIntake() {
    switch (step_) {
        case 0:
            return tipStep(1, "只有拥有住处的伙伴才能参与工作，现在点击右上方的“亲邻”按键为伙伴安排住处。",
                           thenFrameAndHook(UINAME::Main, "btn_vudize", 10, "点击亲邻", EndsOn::Use));
        case 2: {
            // It waits for the list to hold a card to frame.
            auto* cards = shownView<CardView>(UINAME::Card);
            Node* cell = cards ? cards->scrolltoQuickBagByItemType() : nullptr;
            if (!cell) {
                return;
            }
            step_ = 3;
            // Two frames: the list, and the chosen cell in it. Both end on use and belong to the
            // same step, so a tap that reaches both still raises it once.
            highlightIn(UINAME::Card, "scroll", -1, true, {}, EndsOn::Use);
            // Centred on the cell's own position and not on the middle of its box, as
            // `highlightCell` would do. The empty size makes `buildMask` take the cell's size.
            buildMask(cell, cell->position(), 10, true, "选择上方伙伴", {}, EndsOn::Use);
            hookOn(UINAME::Card);
            break;
        }
        case 4: return frameAndHookWhenOpen(5, UINAME::Card, "panel_house", -10, "点击居住", EndsOn::Use);
        case 6: return frameAndHookWhenOpen(7, UINAME::HouseWindow, "Panel_guide1", -10, "点此处入住", EndsOn::Use);
        case 8: frameWhenOpen(9, UINAME::Replace, "yes_btn", -10, false, "点击入住"); break;
        case 10: return finish(11);
        default: break;
    }
}

// The bait tutorials

void NoviceGuideMgr::baitLesson(const BaitLesson& lesson) {
    // The shared path: walk (0), open the bag (2), choose the bait (4), use it (6), choose the
    // tool (8), close the bag (10), then select (12) and use (14) the loaded tool. The odd steps
    // that it sets in between are waits. `lesson` is captured by reference, so the callers hold
    // theirs in statics.
    switch (step_) {
        case 0: return walkThen(lesson.finder);
        case 2:
            tip(lesson.openTip, [this] {
                highlightHud("btn_beibao", -10, true, "打开包袱");
                hookOn(UINAME::Main);
            });
            step_ = 3;
            break;
        case 4:
            return tipOnTopStep(5, lesson.baitTip, [this, &lesson] {
                auto* bag = UIViewMgr::getInstance()->getView<BagView>(UINAME::Bag);
                if (!bag || !highlightIn(UINAME::Bag, "ScrollView_bg", -1, lesson.baitListKept, {})) {
                    return;
                }
                // Framed inside the list's cut-out. This mask ends at a touch and takes the list's
                // mask down with it, even when that one is kept.
                highlightCell(bag->scrolltoQuickBagByItemType(lesson.baitType), -1, false);
            });
        case 6:
            return tipOnTopStep(7, lesson.useTip, thenFrame(UINAME::BagItemPop, "Image_use", -10, false, "点击使用"));
        case 8: {
            auto* pop = shownView<BagItemPop>(UINAME::BagItemPop);
            Node* tool = pop ? pop->scrolltoQuickBagByItemType(lesson.toolType) : nullptr;
            // Stays at 8 and looks again at the next update, until the pop-up is open and shows a
            // tool of that type.
            if (!tool) {
                return;
            }
            step_ = 9;
            highlightIn(UINAME::BagItemPop, "ScrollView_dy", -100208, true, lesson.toolCaption);
            // `step_` is already 9, so direction 8, which fishing and hunting pass, puts the arrow
            // at the cell's centre. The crab pot's -1 draws none.
            highlightCell(tool, lesson.toolArrow, false);
            break;
        }
        case 10:
            UIViewMgr::getInstance()->hideView(UINAME::Bag, true);
            step_ = 12;
            break;
        case 12:
            return tipStep(13, lesson.setTip, [this, &lesson] { quickBagPair(static_cast<int>(lesson.toolType), 1); });
        case 14:
            return tipStep(15, lesson.setWithToolTip,
                           thenFrame(UINAME::Main, "Image_gongjubg", -10, false, lesson.setCaption));
        case 16:
            // A lesson without a status hint saves here; the others show theirs and save at 18,
            // once it is confirmed.
            if (lesson.statusTip.empty()) {
                return finish(17);
            }
            // The step is set before `waitHere()` runs. Through `tipStep` the function would be
            // made first and hold 16, then find 17 at the confirmation, and the tutorial would
            // stay there.
            step_ = 17;
            tip(lesson.statusTip, waitHere());
            break;
        case 18:
            if (!lesson.statusTip.empty()) {
                finish(19);
            }
            break;
        default: break;
    }
}
// Sets no `statusTip`, so it saves at 16, where the crab pot and hunting lessons go on to 18.
void NoviceGuideMgr::guideFish() {
    static const BaitLesson lesson{
        .finder = &Player::findNearestWater,
        .openTip = "在进行钓鱼前，需要先将鱼饵安装到鱼竿上。",
        .baitTip = "点击面团饵。",
        .baitType = ItemType::Bait,
        .baitListKept = true,
        .useTip = "点击“使用”，再选中右方的竹鱼竿，便可将鱼饵装备在竹鱼竿上。",
        .toolCaption = "选择挂鱼饵的竿",
        .toolType = ItemType::FishingRod,
        .toolArrow = 8,
        .setTip = "在水边使用装有鱼饵的鱼竿即可开始钓鱼。",
        .setWithToolTip = "此时点击“工具”按键即可开始钓鱼，待到出现黄色感叹号后再次点击“工具”按键即可提竿。",
        .setCaption = "点击钓鱼",
    };
    baitLesson(lesson);
}

void NoviceGuideMgr::guidePlaceCrabpot() {
    static const BaitLesson lesson{
        .finder = &Player::findNearestWater,
        .openTip = "在进行捕蟹前，同样需要先将鱼饵安装到蟹笼内。",
        .baitTip = "点击面团饵。",
        .baitType = ItemType::Bait,
        .baitListKept = false,
        .useTip = "点击“使用”，再选中右方的蟹笼，便可将鱼饵装备在蟹笼上。",
        .toolCaption = "选择挂鱼饵的笼",
        .toolType = ItemType::CrabCage,
        .toolArrow = -1,
        .setTip = "在水边使用装有鱼饵的蟹笼即可开始捕蟹。",
        .setWithToolTip =
            "此时点击“工具”按键即可放下蟹笼，等待一段时间后返回对放下的蟹笼点击“交互”按键即可收取已经捕获到"
            "的虾蟹。",
        .setCaption = "放下蟹笼",
        .statusTip = "打开包袱，可以查看蟹笼的使用状态。",
    };
    baitLesson(lesson);
}

void NoviceGuideMgr::guideShouLie() {
    static const BaitLesson lesson{
        .finder = &Player::findShouLiePos,
        .openTip = "在进行捕猎前，需要先将诱饵安装到捕兽夹上",
        .baitTip = "点击蔬菜诱饵。",
        .baitType = ItemType::HuntingBait,
        .baitListKept = true,
        .useTip = "点击“使用”，再选中右方的捕兽夹，便可将诱饵装备在捕兽夹上",
        .toolCaption = "选择铜捕兽夹",
        .toolType = ItemType::HuntingTrap,
        .toolArrow = 8,
        .setTip = "一些区域会有野生动物出没，在这些区域使用装有诱饵的捕兽夹即可捕猎动物。",
        .setWithToolTip =
            "此时点击“工具”按键即可放下捕兽夹，等待一段时间后返回对放下的捕兽夹点击“交互”按键即可收取已经"
            "捕获到的动物。",
        .setCaption = "放下捕兽夹",
        .statusTip = "打开包袱，可以查看捕兽夹的使用状态。",
    };
    baitLesson(lesson);
}

// The house tutorial ends at once where the home map holds no house to mend.
void NoviceGuideMgr::guideFixHouse() {
    switch (step_) {
        case 0:
            // Set before the search, so that an arrival that comes at once still counts; `finish`
            // overrides it when there is no house.
            step_ = 1;
            if (!Player::instance || !Player::instance->findHouse()) {
                finish(7);
            }
            break;
        case 2:
            return tipStep(3, "和需要修复的建筑进行交互可以打开修复界面。",
                           thenFrameAndHook(UINAME::Main, "btn_caiji", -10, "点击交互"));
        case 4:
            if (UIViewMgr::getInstance()->isViewShow(UINAME::BulidUpgrade)) {
                tip("收集到足够的材料后，点击“建造”按键即可开始建筑的修复。", {});
            }
            // Moves on whether or not the screen has opened; if it has not, the hint is just left
            // out.
            step_ = 6;
            break;
        case 6: return finish(7);
        default: break;
    }
}

// The craft reply of the bench's first recipe moves it on from its rest at 2 (`dealWithUseWrokTable`).
void NoviceGuideMgr::guideUseWorktable() {
    switch (step_) {
        case 0:
            return tipStep(1, "对着工作台点击“交互”按键可以打开工作台界面。",
                           thenFrameAndHook(UINAME::Main, "btn_caiji", -10, "点击交互"));
        case 4: return frameAndHookWhenOpen(5, UINAME::WorkingTable, "build_btn", -10, "点击制作", EndsOn::Use);
        case 6: {
            auto* workers = shownView<SelectCraftView>(UINAME::SelectCraft);
            Node* worker = workers ? workers->scrolltoQuickBagByItemType() : nullptr;
            if (!worker) {
                return;
            }
            step_ = 7;
            // Neither mask is kept, so a touch in the worker's cut-out takes both down and raises
            // the step without a hook.
            highlightIn(UINAME::SelectCraft, "scroll", -1, false, {});
            highlightCell(worker, -10, false, "点击制作");
            break;
        }
        case 8: return finish(9);
        default: break;
    }
}

// The catalogue's button and its make button open their screens without a tutorial callback, so their use ends
// the wait.
void NoviceGuideMgr::guideBuild() {
    UIViewMgr& views = *UIViewMgr::getInstance();
    switch (step_) {
        case 0:
            return tipStep(1, "点击左下方的“营造”按键。",
                           thenFrameAndHook(UINAME::Main, "btn_yingzao", -10, "点击营造按钮", EndsOn::Use));
        case 2:
            // A touch on the catalogue's list goes on to the hint about building.
            frameWhenOpen(3, UINAME::Build, "scroll", -1, false, {});
            break;
        case 4:
            // Moved before `waitHere()` is called, for the same reason as at the bait lessons'
            // status hint.
            step_ = 5;
            tip("营造建筑不需要学习图纸，收集够材料后点击“制作”即可开始营造。", waitHere());
            break;
        case 6: return frameAndHookWhenOpen(7, UINAME::Build, "build_btn", -10, "点击制作", EndsOn::Use);
        case 8: {
            auto* workers = shownView<SelectCraftView>(UINAME::SelectCraft);
            // Without a worker to touch, the kept frame of the list would hold the screen: it waits for one.
            Node* worker = workers ? workers->scrolltoQuickBagByItemType() : nullptr;
            if (!worker) {
                return;
            }
            step_ = 9;
            // Direction 0 has no case in `arrowPlace`, so the list gets an unturned arrow at its
            // centre.
            highlightIn(UINAME::SelectCraft, "scroll", 0, true, {});
            highlightCell(worker, -10, false, "点击制作");
            break;
        }
        case 10:
            views.hideView(UINAME::Build, true);
            step_ = 12;
            break;
        case 12:
            views.hideView(UINAME::WorkingTable, true);
            return tipStep(13, "可在进度队列界面查看正在进行的工作和领取已完成的工作，点击左下方的“进度队列”按键。",
                           thenFrameAndHook(UINAME::Main, "Image_jindu", -10, "点击查看工作"));
        case 14:
            views.hideView(UINAME::WorkingTable, true);
            return tipStep(15, "当制作任务完成后，在工作界面内点击“收取”即可领取已完成的工作。", {});
        case 15: return finish(16);
        default: break;
    }
}

// The backpack's framing leaves only the food open, so its use ends the wait, as closing the backpack would; else
// the framed backpack could never be closed.
void NoviceGuideMgr::guideEatFood() {
    switch (step_) {
        case 0:
            return tipStep(1,
                           "使用工具劳作会消耗当前角色的体力，可以通过食用食物的方式为角色恢复体力，首先点击包袱栏旁的"
                           "“包袱”按键。",
                           thenFrameAndHook(UINAME::Main, "btn_beibao", -10, "打开包袱"));
        case 2:
            return tipOnTopStep(3, "点击包袱里的汤饼。", [this] {
                auto* bag = UIViewMgr::getInstance()->getView<BagView>(UINAME::Bag);
                if (!bag || !highlightIn(UINAME::Bag, "ScrollView_bg", -1, true, {})) {
                    return;
                }
                highlightCell(bag->scrolltoQuickBagByEatFood(), -1, true, {}, EndsOn::Use);
                hookOn(UINAME::Bag);
            });
        case 4:
            return tipOnTopStep(5, "点击“使用”即可食用汤饼来恢复体力。",
                                thenFrame(UINAME::BagItemPop, "Image_use", -10, false, "点击使用"));
        case 6: return tipOnTopStep(7, "也可在包袱栏中选中汤饼后点击“工具”按键食用汤饼。", {});
        // Reached without a wait: the save comes one update after the last hint is shown.
        case 7: return finish(8);
        default: break;
    }
}

void NoviceGuideMgr::guidePet() {
    UIViewMgr& views = *UIViewMgr::getInstance();
    // The pet house's frames hook the house only while it is open.
    const auto frameInHouse = [this](std::string_view name, std::string caption) {
        return [this, name, caption = std::move(caption)] {
            if (highlightIn(UINAME::AnimalHouse, name, -10, true, caption)) {
                hookOn(UINAME::AnimalHouse);
            }
        };
    };
    switch (step_) {
        case 0: return walkThen(&Player::findPetHouse);
        case 2:
            return tipStep(3, "对着宠物屋点击“交互”按键即可打开宠物屋界面。",
                           thenFrameAndHook(UINAME::Main, "btn_caiji", -10, "点击交互"));
        case 4: return tipOnTopStep(5, "放置宠物到宠物屋。", frameInHouse("Image_addmao", "放置宠物"));
        case 6:
            return tipOnTopStep(7, "宠物也是需要吃饭的，给它们投喂一些食物。",
                                frameInHouse("Panel_xingxiang", "点击打开界面"));
        case 8: return frameAndHookWhenOpen(9, UINAME::AnimalInfo, "Image_touwei", -10, "点击投喂按钮");
        case 10: {
            auto* foods = shownView<AnimalSelectFood>(UINAME::AnimalSelectFood);
            Node* food = foods ? foods->scrolltoQuickBagByItem() : nullptr;
            if (!food) {
                return;
            }
            step_ = 11;
            // Both masks are kept and neither ends on a touch, so they stand until the hook on the
            // food screen runs.
            highlightIn(UINAME::AnimalSelectFood, "ScrollView_bg", -1, true, {});
            highlightCell(food, -1, true);
            hookOn(UINAME::AnimalSelectFood);
            break;
        }
        // Closes the food screen here and the animal's screen at 14, one per update and with no
        // wait between, before the naming hint at 16 frames a field of the pet house.
        case 12:
            views.hideView(UINAME::AnimalSelectFood, true);
            step_ = 14;
            break;
        case 14:
            views.hideView(UINAME::AnimalInfo, true);
            step_ = 16;
            break;
        case 16:
            return tipStep(17, "需要给你的宠物改名字么？取个喜欢的名字吧。",
                           thenFrame(UINAME::AnimalHouse, "TextField_petName", -10, false, "点击下方区域"));
        case 18: return finish(19);
        default: break;
    }
}

}  // namespace kyv
