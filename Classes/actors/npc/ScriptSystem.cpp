/*
 * Keeps the dialogue scripts, finds the one a talker has now and runs the actions of its lines.
 * loadJson fills the scripts, and the lookups choose by a ready reward, by favour stage or by
 * talkProgressMap. executeScript sends an action on to the missions, the backpack or the NPC, and
 * can move the script's `seq`, its place in the dialogue. Townsfolk and cards share one range of
 * keys, so methods that take a talker first tell the two apart.
 */
#include "actors/npc/ScriptSystem.h"

#include <optional>

#include "actors/npc/Npc.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "views/townsfolk/NewTalkToNpcView.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr Color kFavorTextColor{255, 64, 64, 255};

// The lower bound is excluded: 10001 is card 1 and 20000 is card 10000, while 10000 itself is no
// card.
bool isCardKey(int key) { return key > ScriptSystem::kFirstCardKey && key <= ScriptSystem::kLastCardKey; }

ScriptAction actionOf(const Json& row) {
    return {.message = row["message"].asString(),
            .needStar = row["needStar"].asInt(),
            .autoexec = row["autoexec"].asBool(),
            .action = row["action"].asInt(),
            .data = row["data"].asInts()};
}

ScriptMessage lineOf(const Json& row) {
    ScriptMessage line{.side = row["side"].asInt(),
                       .chrId = row["chrId"].asInt(),
                       .emotion = row["emotion"].asInt(),
                       .end = row["end"].asBool(),
                       .message = row["message"].asString(),
                       .selectCount = row["selectCount"].asInt()};
    for (const Json& action : row["action"].items()) {
        line.actions.push_back(actionOf(action));
    }
    return line;
}

/// The entry of `list` at `index`, or 0 past its end.
int scriptAt(const std::vector<int>& list, int index) {
    // A negative index gives 0 too. Callers take 0 as no script.
    return index >= 0 && index < std::ssize(list) ? list[index] : 0;
}

/// Item id to the amount still wanted; a later pair of an item replaces an earlier one.
std::map<int, int> needsOf(const std::vector<int>& data) {
    std::map<int, int> needs;
    // The first two numbers are the mission and the line to go to when something is lacking, so
    // the pairs start at 2. {7, 3, 101, 2, 102, 5} gives 2 of item 101 and 5 of item 102. A last
    // number without a partner is ignored.
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
        needs[data[i]] = data[i + 1];
    }
    return needs;
}

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void ScriptSystem::init() {
    static std::optional<ScriptSystem> created;
    // emplace destroys the previous system with its scripts, so a ScriptEntry pointer from before
    // this call must not be used after it.
    instance = &created.emplace();
}

void ScriptSystem::loadJson(const Json& table) {
    for (const Json& row : table.items()) {
        auto entry = std::make_unique<ScriptEntry>();
        entry->scriptId = row["scriptId"].asInt();
        entry->needComplete = row["needComplete"].asBool();
        for (const Json& line : row["message"].items()) {
            entry->messages.push_back(lineOf(line));
        }
        // A later row with the same id replaces the earlier script and frees it.
        scripts_[entry->scriptId] = std::move(entry);
    }
}

// The system keeps ownership. Callers share the one entry, so a `seq` written through the pointer
// is still there at the next lookup.
ScriptEntry* ScriptSystem::getScript(int scriptId) {
    const auto found = scripts_.find(scriptId);
    return found == scripts_.end() ? nullptr : found->second.get();
}

ScriptEntry* ScriptSystem::getScriptByNPC(int npcId) {
    const Npc* npc = GameHooks::instance->getNpcById(npcId);
    const NpcTemplate* entry = npc ? npc->getTemplate() : nullptr;
    // A ready reward goes before the talk progress, even when it has no script: the result is then
    // null and not the everyday talk.
    if (entry && npc->isGiftReady()) {
        // A reward without its script has none, whatever a row without an id left under 0.
        const int scriptId = scriptAt(entry->giftScriptList, npc->approveGiftIndex);
        return scriptId != 0 ? getScript(scriptId) : nullptr;
    }
    // A talker not yet in the map gets an entry of 0 by this lookup.
    return getScript(talkProgressMap[npcId]);
}

ScriptEntry* ScriptSystem::getScriptByCard(int talkerKey) { return getScript(talkProgressMap[talkerKey]); }

ScriptEntry* ScriptSystem::getGiftReactionScriptByNpc(int npcId, int kind) {
    const Npc* npc = GameHooks::instance->getNpcById(npcId);
    const NpcTemplate* entry = npc ? npc->getTemplate() : nullptr;
    if (!entry || kind < 0 || kind > 2) {
        return nullptr;
    }
    // The order must stay that of the kinds, 0 liked, 1 plain and 2 disliked, because `kind`
    // indexes it.
    const std::vector<int>* lists[] = {&entry->like, &entry->normal, &entry->dislike};
    // The stage is the number of rewards handed out: after two of them the third entry of the list
    // is used.
    const int scriptId = scriptAt(*lists[kind], npc->approveGiftIndex);
    return scriptId != 0 ? getScript(scriptId) : nullptr;
}

void ScriptSystem::executeScript(ScriptEntry& entry, const ScriptAction& action, int context) {
    MissionSystem& missions = *MissionSystem::getInstance();
    const std::vector<int>& data = action.data;
    // An argument missing from the table reads as 0, so a short row does not read past the end.
    const auto arg = [&data](std::size_t index) { return index < data.size() ? data[index] : 0; };
    switch (action.action) {
        case ScriptAction::StartMission: {
            bool flag = true;
            // The flag stays true unless a mission was chosen and the talk screen is there to say
            // whether that mission is listed as ongoing.
            if (context != 0) {
                if (const auto* talk = UIViewMgr::getInstance()->getView<NewTalkToNpcView>(UINAME::NewTalkToNpc)) {
                    flag = talk->isListedOngoing(context);
                }
            }
            missions.startMission(arg(0), flag);
            break;
        }
        case ScriptAction::CompleteMission: missions.completeMission(arg(0)); break;
        case ScriptAction::SubmitItem: submitItem(entry, data); break;
        case ScriptAction::SetFinishScript: missions.setFinishScript(arg(0), arg(1)); break;
        case ScriptAction::SetFinishTarget: missions.setFinishTarget(arg(0), arg(1)); break;
        case ScriptAction::TalkToNpc: missions.talknpc(arg(0), arg(1)); break;
        // `seq` becomes one less than the argument: a jump to 5 sets 4. submitItem does the same
        // with its line when items are lacking.
        case ScriptAction::Jump: entry.seq = arg(0) - 1; break;
        case ScriptAction::DailyChat: addNpcFavor(arg(0)); break;
        case ScriptAction::SetTalkProgress: setNpcDailyScript(arg(0), arg(1)); break;
        case ScriptAction::CollectPresent: collectNpcPresent(arg(0)); break;
        // Nothing ends here, as does a number with no case.
        default: break;
    }
}

// Takes all the items or none. A mission already completable is left alone; if an item is short,
// the script moves to the line given and nothing is sent or spent. Otherwise the pairs are
// reported first and the stacks are reduced after.
void ScriptSystem::submitItem(ScriptEntry& entry, const std::vector<int>& data) {
    if (data.size() < 2) {
        return log::warning("script {}: a hand-in without its mission and line", entry.scriptId);
    }
    const int missionId = data[0];
    MissionSystem& missions = *MissionSystem::getInstance();
    if (missions.isMissionCompletable(missionId)) {
        return;
    }
    Backpack& backpack = *Backpack::instance;
    const std::vector<Item*> stacks = backpack.getHasItems();
    std::map<int, int> needs = needsOf(data);
    // Whether all is there is asked of a copy: the needs themselves are spent below.
    std::map<int, int> missing = needs;
    // Stacks of one item add up: a need of 5 met by stacks of 3 and 4 goes to 2 and then to 0.
    for (const Item* stack : stacks) {
        if (int* need = findValue(missing, stack->itemId); need && *need > 0) {
            *need = std::max(0, *need - stack->amount);
        }
    }
    if (std::ranges::any_of(missing, [](const auto& need) { return need.second > 0; })) {
        entry.seq = data[1] - 1;
        return;
    }
    // A jump can leave `seq` outside the lines, so the range is tested before the speaker is read;
    // 0 stands for no speaker.
    const int speaker = entry.seq >= 0 && entry.seq < std::ssize(entry.messages) ? entry.messages[entry.seq].chrId : 0;
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
        RequestHooks::instance->submitItem(data[i], data[i + 1], 1, speaker, missionId);
        missions.submititem(missionId, data[i], data[i + 1]);
    }
    for (Item* stack : stacks) {
        int* need = findValue(needs, stack->itemId);
        if (!need || *need == 0) {
            continue;
        }
        // With a need of 5 and stacks of 3 and 4, the first stack is exchanged for nothing and
        // leaves 2 to find, and the second drops to 2. The need is lowered before the exchange, as
        // the stack is not read after it.
        if (*need < stack->amount) {
            stack->amount -= *need;
            *need = 0;
        } else {
            *need -= stack->amount;
            backpack.exchange(stack->uniqueId, nullptr);
        }
    }
    // Posted once, after the last stack has changed, so that listeners find the final amounts.
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
}

// The request and the missions hear of each chat; the favour rises by it at most once a day.
void ScriptSystem::addNpcFavor(int talkerKey) {
    Npc* npc = GameHooks::instance->getNpcById(talkerKey);
    if (isCardKey(talkerKey)) {
        RequestHooks::instance->talkCard(talkerKey - kFirstCardKey);
        MissionSystem::getInstance()->chatCard(talkerKey - kFirstCardKey);
    } else {
        RequestHooks::instance->talk(talkerKey);
        MissionSystem::getInstance()->chatNpc(talkerKey);
    }
    const std::int64_t now = currentTimeMillis();
    if (!npc || now - npc->lastTalkTime < Npc::kDayMillis) {
        return;
    }
    npc->addFavor(1);
    // Rounded down to the start of the day, as in Npc::sendGift: a chat late in one day does not
    // hold back the next day's.
    npc->lastTalkTime = now - now % Npc::kDayMillis;
    if (npc->parentMap) {
        npc->parentMap->spawnFloatingIndicatorText("好感度+1", kFavorTextColor, kBlack);
    }
}

void ScriptSystem::collectNpcPresent(int npcId) {
    if (isCardKey(npcId)) {
        return;
    }
    Npc* npc = GameHooks::instance->getNpcById(npcId);
    const NpcTemplate* entry = npc ? npc->getTemplate() : nullptr;
    // Without an NPC or its template there is no reward table to read here, so only the request
    // goes out.
    if (!entry) {
        RequestHooks::instance->requestNpcGifts(npcId);
        return;
    }
    if (npc->approveGiftIndex < 0 || npc->approveGiftIndex >= std::ssize(entry->approveGiftMap)) {
        return log::warning("NPC {} has no favour reward left to hand out", npcId);
    }
    const NpcGift& gift = entry->approveGiftMap[npc->approveGiftIndex];
    std::vector<std::unique_ptr<Item>> items;
    // Stops at the shorter of the two lists, so an item without an amount is not given. An item
    // that could not be spawned is skipped.
    for (std::size_t i = 0; i < gift.itemIds.size() && i < gift.amounts.size(); ++i) {
        if (std::unique_ptr<Item> item =
                ItemProvider::instance->spawnItemWithAmount(gift.itemIds[i], gift.amounts[i])) {
            items.push_back(std::move(item));
        }
    }
    // The index moves on only when the backpack takes the items. If it does not, the same reward
    // stays next and can be collected another time.
    if (Backpack::instance->tryPutMultiple(items)) {
        npc->approveGiftIndex += 1;
        RequestHooks::instance->requestNpcGifts(npcId);
    }
}

// Requests for a card carry its own id, without the 10000 of the key: key 10025 is sent as card
// 25. The map keeps the full key.
void ScriptSystem::setNpcDailyScript(int talkerKey, int scriptId) {
    talkProgressMap[talkerKey] = scriptId;
    if (isCardKey(talkerKey)) {
        RequestHooks::instance->changeCardTalkProgress(talkerKey - kFirstCardKey, scriptId);
    } else {
        RequestHooks::instance->changeNpcTalkProgress(talkerKey, scriptId);
    }
}

}  // namespace kyv
