#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "views/townsfolk/TalkFrameNode.h"

namespace engine {
class Skeleton;
}

namespace kyv {

struct ScriptAction;
struct ScriptEntry;
struct ScriptMessage;

/// The talk screen: plays one dialogue script at a time, a line at a tap, with the speakers' portraits, their
/// bubbles or a narration, and the line's choices; or offers an NPC's menus of chat, missions, trade and work.
/// It keeps the script's id, and `Weak`s of its portraits and bubbles. Made anew at each opening. Main thread.
class NewTalkToNpcView : public BaseView {
public:
    /// The speaker of a narration.
    static constexpr int kNarrator = 999;
    /// Seconds that auto-play gives a line.
    static constexpr float kAutoSeconds = 3;
    static constexpr float kChoicePitch = 78;

    struct TalkNode {
        Weak<TalkFrameNode> frame;
        bool playerSide = false;
    };

    static Ref<NewTalkToNpcView> create();
    ~NewTalkToNpcView() override;

    // Playing a script

    void loadScript(int scriptId);
    /// Plays the NPC's reaction to a gift: 0 liked, 1 plain, 2 disliked.
    void startTalkToNpcAfterGift(int npcId, int reaction);
    /// The cut-scene document that opened the talk.
    void setMovieShowId(int docId) { movieShowId_ = docId; }
    void continueScript();
    /// Leaves the line, running its automatic actions, and moves on by `step` lines.
    void goNext(int step);
    void actionButtonCallback(int index);
    /// Runs through the lines up to the next that offers choices, or to the end.
    void skip();
    void checkTalkList();
    void loadCurRole(int cardId);
    void loadCurNpc(int npcId);
    void loadMiddle(const ScriptMessage& line);
    void loadMiddleRole(const ScriptMessage& line);
    void blackScene();
    void setNpcFavorData(int npcId);
    void update(float dt) override;

    // The NPC's menus

    void startTalkToNpc(int npcId);
    void reloadBtn();
    bool isMissionBtnVisible() const;
    void missionButtonListBuild();
    void loadNpcScript();
    void redeemAnimalMeatBtn();
    /// Whether the screen listed the mission as one of the ongoing, rather than one to take.
    bool isListedOngoing(int missionId) const;
    /// The first button of the mission list, for the tutorial; null when none is listed.
    ui::Widget* firstMissionButton() const { return firstMissionButton_.get(); }

    // What is on screen

    /// Null when no script plays.
    ScriptEntry* script() const;
    const std::vector<TalkNode>& talkList() const { return talkList_; }
    bool choicesShown() const { return choicesShown_; }
    bool autoPlays() const { return autoPlay_; }
    int chosenOption() const { return chosenOption_; }
    int chosenMission() const { return chosenMission_; }
    int talkNpc() const { return talkNpc_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    struct Portrait {
        Weak<Skeleton> animation;
        std::vector<std::string> sheets;
    };
    using Portraits = std::map<int, Portrait>;

    void play(ScriptEntry* entry);
    const ScriptMessage* currentLine() const;
    /// Runs the line's automatic actions with that context. False when they closed the talk or started another
    /// script, so that the caller leaves it be.
    bool runAutoActions(const ScriptMessage& line, int context);
    bool runAction(const ScriptAction& action, int context);
    /// Shows the next line, or ends the talk when the script has none.
    void advance();
    /// Every ending of a talk: inside a cut-scene it hands back to the show, else the HUD returns.
    void endTalk();
    void clearChoices();
    void addTalkFrame(const ScriptMessage& line, bool playerSide);
    void tintPortraits(bool playerSpeaks);
    /// A portrait of the speaker, made once in an opening; the last one shown stays when its skeleton is missing.
    void loadPortrait(bool card, int id);
    /// A column of buttons in "scollTop", 78 px apart, each calling `onPress` with its row.
    void addRows(const std::vector<std::string>& captions, const std::function<void(int)>& onPress,
                 std::vector<ui::Widget*>* buttons = nullptr);
    void pressMission(int missionId, bool ongoing);
    void redeem(int itemId);

    int talkNpc_ = 0;
    int scriptId_ = 0;
    bool playing_ = false;
    /// Counts the scripts started, so that a caller sees when an action started another.
    int scriptsStarted_ = 0;
    bool ended_ = false;
    bool partOfShow_ = false;  ///< The script began while a cut-scene ran.
    std::vector<TalkNode> talkList_;
    std::vector<btnItem> choiceItems_;
    Portraits rolePortraits_;
    Portraits npcPortraits_;
    Weak<Skeleton> currentRole_;
    Weak<Skeleton> currentNpc_;
    float autoTimer_ = 0;
    bool autoPlay_ = false;
    bool choicesShown_ = false;
    bool letterboxPending_ = true;
    Weak<ui::Widget> firstMissionButton_;
    std::unordered_map<int, bool> missionKinds_;
    int chosenMission_ = 0;
    int favorNpc_ = 0;
    int chosenOption_ = -1;
    int movieShowId_ = 0;
};

}  // namespace kyv
