#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/io/Json.h"
#include "engine/scene/Action.h"
#include "foundation/Common.h"
#include "foundation/events/EventMgr.h"

namespace kyv {

class UnrealNpc;
struct MovieShowTriggerInfo;

/// What a show is: none, one of the built-in sequences, or a document. `startShow` takes only 1, 2, 7 and 10; the
/// sequences from 101 on have a type of their own only so that their steps can be resumed once started.
enum class MovieShowType : int {
    None = 0,
    ChuDaoChangLeZhen = 1,
    JiuZhuZhuangQi = 2,
    SiLiaoFang = 7,
    Document = 10,
    HuoDeZhuangYuan = 101,
    XiuZhengZiZhai = 102,
    BuyPet = 103,
    QingChengDiTu = 104,
    YueYaLiKai = 105,
};

/// One cut-scene document of the package's "MovieShowData.json".
struct MovieShowDocInfo {
    /// The trigger of a document that a favour level plays.
    static constexpr int kFavourDocument = 5;

    int _id = 0;
    int triggerType = 0;
    int missionId = 0;
    int npcId = 0;
    int beginTime = 0;
    int endTime = 0;
    int friendship = 0;
    int lvl = 0;
    int posx = 0;
    int posy = 0;
    int mapId = 0;
    /// For an area: map id, x minimum, x maximum, y minimum, y maximum.
    std::vector<int> triggerParam;
    /// Each step is an opcode and up to four arguments.
    std::vector<std::vector<int>> content;

    /// The avatar's record of the document's area.
    MovieShowTriggerInfo triggerInfo() const;
};

/// Plays cut-scenes: the built-in sequences and the documents, step by step, and knows what triggers them. Main
/// thread; a scripted actor's arrival on a worker comes back through the event queue.
class MovieShowMgr {
public:
    /// Documents index their steps from 0 in a signed byte.
    static constexpr int kMostDocumentSteps = 127;

    static MovieShowMgr* getInstance();

    void initRunDocData(const Json& documents);
    /// 0 while none is running.
    int getCurShowId() const { return showType_; }
    int getDocId() const { return docId_; }
    int getStepIndex() const { return stepIndex_; }
    void startShow(int type);
    /// Starts one of the sequences that no show type starts, at its step 1.
    void startSequence(MovieShowType type);
    /// Null for an unknown document.
    const MovieShowDocInfo* getDocInfobyId(int docId) const;
    void startDocShow(int docId);
    void startNextDocShow(int docId) { startDocShow(docId); }
    /// Resumes the running show after a step that waited.
    void goNextStep();
    void finishOneStep() { goNextStep(); }
    /// The same, from any thread: it runs at the main thread's next dispatch of events.
    void finishOneStepFromWorker();
    void clean();

    /// True when a cut-scene began, or was armed.
    bool checkShowWhenGetMission(int missionId);
    bool checkShowWhenCompleteMission(int missionId);
    void checkShowByTownLv(int townLevel);
    void checkShowByActivity();
    /// Arms the friendship shows of the NPC that its favour has reached.
    bool checkShowByNpcFriendship(int npcId, int favor);

    /// Sends what the end of a show sends to the tutorial, and nothing else.
    void guideMovieStopHandle();
    void reset() {}
    void stageTipsHandle() {}

    // The steps of a document (MovieShowSteps.cpp)

    void runStepByDoc();
    void closeUIButtonLayer();
    void setPlayerMap(int mapId);
    void setPlayerPos(int x, int y);
    void playerSlowlyMoveTo(int x, int y);
    void openTalk(int scriptId);
    void talkNpcForMission(int npcId, int missionId);
    /// Null when the actor could not be made.
    UnrealNpc* createUnrealNpc(int npcId, int x, int y);
    /// False when there is no such actor, and nothing walks.
    bool UnrealNpcMoveTo(int npcId, int x, int y);
    void blackAndWhiteFirstHalf();
    void blackAndWhiteSecondHalf();
    void blackAndWhite();
    void cleanAllNpc();
    void cleanOneNpc(int npcId);
    void finishMission(int missionId);
    void finishMovieShow();
    void forceFinishMission(int missionId);
    void sendPlayerPosForStay();
    void dealCamera();
    void openUIButtonLayer();
    void setNpcVisible(int npcId, bool visible);
    void setPlayerFaceTo(int direction);
    void setNpcFaceTo(int npcId, int direction);
    void ForXiufuzizhai();
    void FinishReachPosMission(int missionId, int x, int y, int mapId);
    void CameraScaleTo(int from, int to, int time);
    void CameraMoveBy(int dx, int dy, int time, int wait);
    void DelayGoNext(int time);
    void PlayerFallDown();
    void NPCFallDown(int npcId);
    void playerMoveToNoNext(int x, int y);
    void UnrealNpcMoveToNoNext(int npcId, int x, int y);
    void setPlayerVisible(bool visible);
    void addJiangYueYaCard();
    void setCardLeave(int cardId, bool leave);
    void lockNpcSwitch(int npcId, bool lock);
    UnrealNpc* createUnrealNpcLong(int npcId, int x, int y, int mapId);
    void removeUnrealNpcLong(int npcId);

    /// The first actor of the show, or waiting for a document, with that NPC id; null if none.
    UnrealNpc* findUnrealNpc(int npcId) const;
    UnrealNpc* findLongUnrealNpc(int npcId) const;
    std::size_t unrealNpcCount() const { return unrealNpcs_.size(); }
    /// The show's scripted NPCs, in the order in which they came on.
    const std::vector<Ref<UnrealNpc>>& unrealNpcs() const { return unrealNpcs_; }

    // The built-in sequences (MovieShowSequences.cpp)

    void ChuDaoChangLeZhen();
    void JiuZhuZhuangQi();
    void SiLiaoFang();
    void HuoDeZhuangYuan();
    void XiuZhengZiZhai();
    void BuyPet();
    void QingChengDiTu();
    void YueYaLiKai();

private:
    /// One step of a built-in sequence; the bool says whether it goes on to the next at once.
    using SequenceStep = std::function<bool(MovieShowMgr&)>;

    static SequenceStep talks(int scriptId, bool queued = false);
    /// A step that runs the operation and waits for its timer.
    static SequenceStep waits(void (MovieShowMgr::*operation)());
    /// An actor of a scene: its NPC, where it stands and which way it faces.
    struct ActorPlace {
        int npcId = 0;
        int x = 0;
        int y = 0;
        int dx = 0;
        int dy = 0;
    };
    /// Where a scene plays after the fade: the avatar's place, in working clothes, and the actors; with
    /// `hidesNpcs` the map's own NPCs that they stand in for are hidden meanwhile.
    struct ScenePlace {
        int mapId = 0;
        int x = 0;
        int y = 0;
        std::vector<ActorPlace> actors;
        bool hidesNpcs = false;
    };
    /// The opening fade: the HUD goes and the screen darkens.
    static SequenceStep fadesOut();
    /// Sets the scene in the dark and lightens the screen again.
    static SequenceStep setsScene(ScenePlace scene);
    /// In the dark at the end: the actors go, the NPCs that they stood in for come back if `showsNpcs`, and the
    /// avatar takes the active card's clothes again.
    static SequenceStep clearsScene(bool showsNpcs);
    void runSequence(const std::vector<SequenceStep>& steps);
    /// Runs the built-in sequence of the running show type; false for a type without one.
    bool runBuiltIn();
    /// Where a built-in sequence talks: the talk screen opens at once or through the queue of views.
    void talk(int scriptId, bool queued);
    void endShow();
    /// Reports where the avatar stands on that map, unless it is 0, and brings the HUD back.
    void endSequence(int mapId);
    /// False when the first scripted NPC sets off, true when there is none.
    bool walkFirstActor(int dx, int dy, int x, int y);
    /// Shows the map's own NPCs that the actors stood in for, then removes the actors.
    void removeActorsAndShowNpcs();
    void fade(std::vector<Action> layerActions, float timer);
    void putPlayerOn(int mapId, int x, int y);
    UnrealNpc* addActor(int npcId, int x, int y, int dx, int dy);
    void removeActors(bool cleanup);
    void setSpriteSetOfCard();
    void reportPosition(int mapId);
    /// From here on an arrival posted by an actor resumes the show. Main thread.
    void listenForWorkers();
    void armArea(const MovieShowDocInfo& document);
    bool hasAreaForMission(int missionId) const;
    /// Steps 2 to 4 of the town-level check; false when the check stops here.
    bool armWaitingCopy(const MovieShowDocInfo& document);

    std::int8_t stepIndex_ = 0;
    std::atomic<int> showType_ = 0;  ///< The avatar's path search reads it.
    int docId_ = 0;
    std::vector<Ref<UnrealNpc>> unrealNpcs_;
    std::vector<Ref<UnrealNpc>> longUnrealNpcs_;
    std::unordered_map<int, MovieShowDocInfo> docInfoMap_;
    std::unordered_map<int, int> getMissionDocMap_;
    std::unordered_map<int, int> completeMissionDocMap_;
    std::unordered_map<int, int> getMissionAreaDocMap_;
    std::unordered_map<int, std::vector<int>> npcFriendshipDocMap_;
    /// Ascending by level, which is the order the check walks them in.
    std::map<int, int> townLvDocMap_;
    std::vector<int> activityDocList_;
    Subscription workerArrivals_;
};

}  // namespace kyv
