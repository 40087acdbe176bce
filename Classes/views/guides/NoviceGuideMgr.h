#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "foundation/Common.h"
#include "foundation/ItemType.h"
#include "foundation/ui/UINAME.h"

namespace kyv {

class Player;

/// The scripted first-time tutorials. One is current at a time; its script runs once a frame while it is open and no
/// cut-scene plays. What is done is kept on the device under "guidingStage_%d". Main thread.
class NoviceGuideMgr : public Object {
public:
    static NoviceGuideMgr* getInstance();
    /// At the game's end: takes the masks down and stops the tutorials, which a game started after it in the same
    /// process finds idle.
    static void endGame();

    bool init();
    void update(float dt);
    void setStageId(int tutorialId, int step = 0);
    void goNextStage();
    void goContinueGuide();
    void dealWithUseWrokTable();
    void guideChengJiu();
    void showGuide(Node* target, int unused, Vec2 position, int arrowDir, bool keepMask = false,
                   const std::string& text = {}, Size size = {});
    void removeGuide();

    bool isCurGuideOver();
    bool isGuideIdHasOk(int tutorialId, int unused);
    void saveGuideIdLocation(int tutorialId, int unused, int value);
    void fishingGuide(int tutorialId);
    void clearGuideState();
    void clearAllSavedInfo();

    // What the tutorials stand at, for the debug panel and tests

    int tutorialId() const { return tutorialId_; }
    int step() const { return step_; }
    bool idle() const { return guideDone_ == 1; }
    /// The masks on screen; those that went with their view are not counted.
    int maskCount() const;
    /// Whether a mask shows, darkening all but its cut-out.
    bool showsMasks() const;
    /// Whether a mask on screen cuts out `target`.
    bool cutsOut(const Node& target) const;

private:
    // The tutorials' scripts, one step each call
    void guideToolUse();
    void guidePlacePainting();
    void guidePlaceWorktable();
    void guideFindWay();
    void guideIntake();
    void guideJoinTeam();
    void guideExtractCard();
    void guideFarmIng();
    void guideWatering();
    void guideMagic();
    void guideHarvest();
    void guidePlaceHay();
    void guideDispatchCenter();

    // The bait, the house, the bench, the building, the food and the pet tutorials
    void guideFish();
    void guideFixHouse();
    void guideUseWorktable();
    void guidePlaceCrabpot();
    void guideBuild();
    void guideEatFood();
    void guidePet();
    void guideShouLie();

    /// A tutorial that baits a tool in the backpack, then sets it with the tool button.
    struct BaitLesson {
        void (Player::*finder)() = nullptr;
        std::string openTip;
        std::string baitTip;
        ItemType baitType{};
        bool baitListKept = false;
        std::string useTip;
        std::string toolCaption;
        ItemType toolType{};
        int toolArrow = -1;
        std::string setTip;
        std::string setWithToolTip;
        std::string setCaption;
        /// The hint that ends it; none for a tutorial that saves at once.
        std::string statusTip;
    };
    void baitLesson(const BaitLesson& lesson);

    /// A tutorial that teaches an item: choose it in the quick bag, then use it with the tool button.
    struct QuickBagLesson {
        std::string chooseTip;
        std::string useTip;
        std::string caption;
        int type = 0;
        int number = 1;
    };
    /// Its steps from `first`: the two hints, each with its wait, and the save.
    void quickBagLesson(const QuickBagLesson& lesson, int first);
    /// Walks the avatar there first, then teaches the item from step 2.
    void walkingLesson(void (Player::*finder)(), const QuickBagLesson& lesson);
    /// Moves to the waiting step and sends the avatar off; its arrival ends the wait.
    void walkThen(void (Player::*finder)());

    /// What ends the wait of a framed control that calls no tutorial callback of its own.
    enum class EndsOn { Callback, Use };
    /// Builds one mask; with `EndsOn::Use` a tap that starts and ends in its cut-out ends the wait.
    void buildMask(Node* target, Vec2 position, int arrowDir, bool keepMask, const std::string& text, Size size,
                   EndsOn endsOn);

    /// Lets the context guides' tips that the hint or a mask now covers wait hidden from this frame on.
    static void hideGuidesTips();
    /// Opens the hint pop-up with that text; `ok` runs when it is confirmed.
    void tip(const std::string& text, std::function<void()> ok);
    /// The hint pop-up, drawn over the screen that it speaks of.
    void tipOnTop(const std::string& text, std::function<void()> ok);
    /// Opens the hint and moves to `next`, where the step waits for what `ok` frames.
    void tipStep(int next, const std::string& text, std::function<void()> ok);
    void tipOnTopStep(int next, const std::string& text, std::function<void()> ok);
    /// What a hint's confirmation does: frame a widget of a view, if it is open.
    std::function<void()> thenFrame(UINAME view, std::string_view name, int arrowDir, bool keepMask,
                                    std::string caption, EndsOn endsOn = EndsOn::Callback);
    /// The same with a kept mask, and the view hooked, so that its control ends the wait.
    std::function<void()> thenFrameAndHook(UINAME view, std::string_view name, int arrowDir, std::string caption,
                                           EndsOn endsOn = EndsOn::Callback);
    /// Once the view is open, moves to `next` and frames its widget; false, and nothing done, while it is shut.
    bool frameWhenOpen(int next, UINAME view, std::string_view name, int arrowDir, bool keepMask,
                       const std::string& caption, EndsOn endsOn = EndsOn::Callback);
    /// The same with a kept mask, and the view hooked.
    void frameAndHookWhenOpen(int next, UINAME view, std::string_view name, int arrowDir, const std::string& caption,
                              EndsOn endsOn = EndsOn::Callback);
    /// Hooks a view, if it is there, so that its control ends the wait.
    void hookOn(UINAME view);
    /// Frames the quick-bag strip and the first item of `type` on show, and waits for an item to be chosen.
    void quickBagPair(int type, int number);
    /// Frames a HUD widget at its own position.
    void highlightHud(std::string_view name, int arrowDir, bool keepMask, const std::string& caption = {},
                      EndsOn endsOn = EndsOn::Callback);
    /// Frames a cell that a view's lookup gave, at its middle; a null cell is skipped.
    void highlightCell(Node* cell, int arrowDir, bool keepMask, const std::string& caption = {},
                       EndsOn endsOn = EndsOn::Callback);
    /// Frames a widget of an open view at its own middle; false when the view is not open.
    bool highlightIn(UINAME view, std::string_view name, int arrowDir, bool keepMask, const std::string& caption,
                     EndsOn endsOn = EndsOn::Callback);
    /// Marks the current tutorial done.
    void save();
    /// Marks it done and moves to `next`, past its last step.
    void finish(int next);
    /// Ends the wait that the tutorial is in now, once: the masks go and the step moves on.
    std::function<void()> waitHere();

    static constexpr std::string_view kUpdateKey = "NoviceGuideMgrUpdate";
    static inline Ref<NoviceGuideMgr> shared_;

    Node* lastMask_ = nullptr;
    bool running_ = false;  ///< Scheduled by `init`, until the game's end.
    int guideDone_ = 1;
    int tutorialId_ = 1;
    int step_ = 0;
    struct Mask {
        Weak<Node> node;
        Weak<Node> target;
    };
    std::vector<Mask> masks_;
};

}  // namespace kyv
