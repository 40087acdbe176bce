#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Sprite.h"
#include "foundation/Common.h"
#include "foundation/ui/UIViewMgr.h"

namespace kyv {

class BaseView;
class MainView;
class MapObject;

/// Runs one context guide: its steps, one a frame, and the frame, bubble, arrow and floating text that show the
/// player what to do. The guide controller makes it and keeps it by id; it lies, unseen, on the interface layer.
/// The hooks that it gives other screens hold it weakly and do nothing once it has ended. Main thread.
class GuideNode : public Sprite {
public:
    /// Where the bubble stands beside the target, and so where its arrow points.
    enum class ArrowDir {
        Left = 0,   ///< The bubble on the left, its arrow pointing right.
        Right = 1,  ///< On the right, pointing left.
        Above = 2,  ///< Above, pointing down.
        Below = 3,  ///< Below, pointing up.
        None = 4,   ///< The frame alone.
    };

    GuideNode(int guideId, int step);
    ~GuideNode() override;
    static Ref<GuideNode> create(int guideId, int step);

    virtual void initUI();
    void update(float dt) override;
    /// Ends the guide, with step 999, once its mission is finished. True when it did.
    bool endTaskHandler();

    /// Frames `target` with a bubble of `text`; the frame is held in `guideFrame`. Null, and nothing made, without a
    /// target.
    Node* generateGuideNode(Node* target, ArrowDir dir, const std::string& text, bool raiseZ, float scale = 1.1f,
                            Vec2 normalizedPosition = kCenter, float extraWidth = 0);
    /// The second frame, held in `guideFrame2`; a raised target takes the controller's next z order.
    Node* generateGuideNode2(Node* target, ArrowDir dir, const std::string& text, bool raiseZ, float scale = 1.1f,
                             Vec2 normalizedPosition = kCenter);
    /// A text near the top of the screen that fades in, stays `holdSeconds` and fades out.
    Node* generateGuideStr(const std::string& text, float holdSeconds);
    /// Takes both frames away. The controller calls it as the guide ends.
    void releaseGuideNode();
    /// Hides the floating text, so that another guide may speak.
    void hideTextBubble();
    /// Hides the floating text while what it speaks of is covered, or places it for what shows now. The frame step
    /// does it too.
    void updateTip() { placeBubbleText(); }

    void goNext();
    void startGuideByIndex(int index);
    void backtracking();
    void backtracking(int index);

    int guideId = 0;
    int step = 0;
    Ref<Node> guideFrame;
    Ref<Node> guideFrame2;
    /// Set by every fall-back: a quick-bag pick then only looks in the tab on show.
    bool backtracked = false;
    /// Owned by the upper interface layer; null once it has faded out.
    Weak<Node> textBubble;
    float stepTimer = 0;
    int rememberedMapId = 0;
    Weak<MapObject> trackedBuilding;
    /// Guide id → the mission whose completion ends that guide.
    std::unordered_map<int, int> endMissionTable;

private:
    using StepFunction = void (GuideNode::*)(float);
    static const StepFunction* stepFunction(int guideId);

    // The words of the step lists
    void say(const std::string& text) { textBubble = generateGuideStr(text, 3); }
    void pause(float dt, float seconds);
    bool textGone() const { return textBubble.get() == nullptr; }
    void goTo(int index);
    void dropFrames();
    void backtrackTo(int index);
    void removeBubble();
    /// Hides the floating text while what it speaks of is covered; else places it high over the world, clear of the
    /// HUD and the avatar, or beside the open screens, clear of their titles and of the HUD's controls.
    void placeBubbleText();
    /// The step of this frame, unless the map is switching or the guide has ended.
    void runStep(float dt);
    /// A tutorial's mask that cuts out the control a frame lies on hides that frame and its bubble.
    void hideFramesUnderMasks();
    void pointAt(Node* target, ArrowDir dir, const std::string& text, bool raiseZ, float scale = 1.1f,
                 Vec2 normalizedPosition = kCenter, float extraWidth = 0) {
        generateGuideNode(target, dir, text, raiseZ, scale, normalizedPosition, extraWidth);
    }
    /// Says it and goes on to the next step.
    void sayAndGoOn(const std::string& text) {
        say(text);
        goNext();
    }
    /// Ends the guide.
    void endGuide();
    /// Ends it once the floating text has gone.
    void endWhenQuiet();
    /// Takes the frames away and goes on, once `reached` holds.
    void goOnWhen(bool reached);
    /// Frames the item in the quick bag and waits for the player to pick it: at step `at` the guide goes on, and
    /// any other pick sends it back to `back`. Without the HUD it waits.
    void pickItem(const std::string& tab, int itemId, const std::string& text, int at, int back);
    void installToolCheck(int at, int back);
    /// Frames the HUD's tool button and waits for the tool's use, as `installToolCheck` does. Without the HUD it
    /// waits.
    void useTool(const std::string& text, bool raiseZ, int at, int back);
    /// Frames a widget of the HUD, gives the HUD's `slot` the hook `then` and goes on to wait for it. Without the
    /// HUD it waits.
    void frameOnHud(std::string_view name, ArrowDir dir, const std::string& text, bool raiseZ,
                    std::function<void()> MainView::*slot, std::function<void()> then, float scale = 1.1f);
    /// Frames a widget of an open view, gives the view's `slot` the hook `then` and goes on to wait for it. Without
    /// the view it waits.
    template <class View, class Owner>
    void frameIn(View* view, std::string_view name, ArrowDir dir, const std::string& text, bool raiseZ,
                 std::function<void()> Owner::*slot, const std::function<void()>& then, float scale = 1.1f,
                 Vec2 normalizedPosition = kCenter) {
        if (view) {
            pointAt(view->template findWidget<Node>(name), dir, text, raiseZ, scale, normalizedPosition);
            view->*slot = then;
            goNext();
        }
    }
    /// Frames the task tracker's destination and goes on; the avatar's arrival moves the guide past the next step.
    void pointAtDestination(float scale);
    /// A hook that calls `action` on this guide while it runs.
    template <class Action>
    auto hook(Action action) {
        return [guide = Weak<GuideNode>(this), action](auto... args) {
            if (GuideNode* alive = guide.get(); alive && !alive->ended_) {
                action(*alive, args...);
            }
        };
    }
    std::function<void()> advanceAt(int index);
    std::function<void()> onlyAt(int index);
    std::function<void()> advance();
    std::function<void()> backTo(int index);

    static MainView* hud();
    template <class View>
    static View* openView(UINAME id) {
        return UIViewMgr::getInstance()->getView<View>(id);
    }
    static bool isOpen(UINAME id);
    static int currentMapId();
    static void putMapGuide(int mapId, float col, float row, int width, int height, bool arrow);
    static void removeMapGuide(int mapId);
    /// The first building of that item on the map, if the map is loaded.
    static MapObject* firstBuilding(int mapId, int itemId);
    /// Whether the cell two ahead of the avatar is water of that kind, or that building.
    static bool facesWater(int kind);
    static bool facesBuilding(int itemId);
    void installBagItemHook8();
    void installBagItemHook20();

    // Guides 1 to 13
    void useJoystick_1(float dt);
    void useChuTou_2(float dt);
    void useWater_3(float dt);
    void useXianQi_4(float dt);
    void useHarvest_5(float dt);
    void useTuCe_6(float dt);
    void unLockTp_7(float dt);
    void eatFood_8(float dt);
    void useWorkBuild_9(float dt);
    void guideMadeMeiGui_10(float dt);
    void guideGetMake_11(float dt);
    void guideChanZi_12(float dt);
    void guideMoFang_13(float dt);
    void tipGuide(float dt);
    void guideUnLockSpace_24(float dt);
    void guideEnterMineTips_25(float dt);
    void guideSiLiaoCangTips_32(float dt);
    void guideMaoDog_45(float dt);
    void guideCloseMaoDag_46(float dt);

    // Guides 15 to 80
    void guideTaskSelect_15(float dt);
    void guideVudIzeg_17(float dt);
    void guideTeam_18(float dt);
    void guideStartFish_20(float dt);
    void guideFishing_21(float dt);
    void guideGiftNpc_29(float dt);
    void guideFeedChicken_31(float dt);
    void guideHuoZhan_33(float dt);
    void guideXianJin_38(float dt);
    void guideTaskFind_47(float dt);
    void guideXiaoMai_50(float dt);
    void guideTuZaoLu_52(float dt);
    void guideChouKa_53(float dt);
    void guideMiniMapGuide_61(float dt);
    void guideXinXiangArrow_63(float dt);
    void guideTaskGetReward_64(float dt);
    void guideBeautyIcon_80(float dt);

    bool ended_ = false;

    /// What the floating tip speaks of, and what it was last placed by. It moves only when one of these changes, and
    /// the lists keep their room between frames, so that a frame in which nothing changed makes none.
    struct TipPlacing {
        const Node* bubble = nullptr;  ///< Null while the tip waits hidden, or before it stood anywhere.
        bool saidOverScreens = false;  ///< It speaks of the screens that showed as it was said, else of the world.
        bool silenced = false;         ///< Another guide has spoken since.
        Size size;
        Size window;
        bool hudInPlay = false;
        Rect avatar;              ///< Where the avatar stood on the screen, over the world.
        std::vector<Rect> parts;  ///< What the screens showed.
        std::vector<Rect> seen;   ///< What they show in this frame.
        std::vector<Rect> aside;  ///< Over the world all that the interface showed; over screens the HUD's controls.
        std::vector<Rect> seenAside;  ///< The same in this frame.
        std::vector<Rect> pets;       ///< Where the map's pets stood on the screen, over the world.
        std::vector<Rect> seenPets;   ///< The same in this frame.
        std::vector<float> heights;   ///< Where the tip may stand over the world, the nearest first.
        std::vector<float> lefts;
    };
    TipPlacing tipPlacing_;
};

}  // namespace kyv
