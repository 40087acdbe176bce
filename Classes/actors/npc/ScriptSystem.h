#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "foundation/Common.h"

namespace kyv {

/// A choice of a line, or an action that runs by itself when the line is passed.
struct ScriptAction {
    enum Type {
        StartMission = 1,
        CompleteMission = 2,
        SubmitItem = 3,
        SetFinishScript = 4,
        SetFinishTarget = 5,
        Nothing = 6,
        TalkToNpc = 7,
        Jump = 8,
        DailyChat = 9,
        SetTalkProgress = 10,
        CollectPresent = 11,
    };

    std::string message;  ///< The choice's button.
    int needStar = 0;
    bool autoexec = false;
    int action = 0;
    std::vector<int> data;
};

/// One line of a script. What the fields mean on screen is the talk screen's business.
struct ScriptMessage {
    int side = 0;
    int chrId = 0;
    int emotion = 0;
    bool end = false;
    std::string message;
    int selectCount = 0;
    std::vector<ScriptAction> actions;
};

struct ScriptEntry {
    int scriptId = 0;
    bool needComplete = false;
    /// The line being played.
    int seq = 0;
    std::vector<ScriptMessage> messages;
};

/// The townsfolk's dialogue scripts, what each talker says now, and the actions that lines run. Main thread.
class ScriptSystem {
public:
    static constexpr int kFirstCardKey = 10000;
    static constexpr int kLastCardKey = 20000;

    static inline ScriptSystem* instance = nullptr;
    static void init();

    /// "/getTalkScriptList".
    void loadJson(const Json& table);

    /// The script an NPC talks with now: its reward's while one is ready, else its talk progress. Null for none.
    ScriptEntry* getScriptByNPC(int npcId);
    ScriptEntry* getScriptByCard(int talkerKey);
    /// Kind 0 liked, 1 plain, 2 disliked, at the NPC's favour stage. Null past the end of the list.
    ScriptEntry* getGiftReactionScriptByNpc(int npcId, int kind);
    ScriptEntry* getScript(int scriptId);

    /// `context` is the mission chosen on the talk screen, or 0.
    void executeScript(ScriptEntry& entry, const ScriptAction& action, int context);
    void submitItem(ScriptEntry& entry, const std::vector<int>& data);
    void addNpcFavor(int talkerKey);
    void collectNpcPresent(int npcId);
    void setNextSeq(ScriptEntry& entry, int index) { entry.seq = index; }
    void setNpcDailyScript(int talkerKey, int scriptId);

    /// The current script of each talker: an NPC id, or 10000 plus a card id.
    std::map<int, int> talkProgressMap;

private:
    std::map<int, std::unique_ptr<ScriptEntry>> scripts_;
};

}  // namespace kyv
