/*
 * Reads the NPC table into templates, shop entries and starting scripts, and builds the figures
 * that stand for NPCs. The range of the id chooses the picture set, and decides whether a figure
 * wanders and is shared through npcList or is made anew at each request. On each step a visible
 * figure first checks whether to wait for a player close by, and otherwise hands the step to
 * AutoMover. Item templates have to be loaded before the table is read, since shop entries are
 * copied from them.
 */
#include "actors/npc/Npc.h"

#include <algorithm>

#include "actors/npc/ScriptSystem.h"
#include "actors/player/Player.h"
#include "engine/render/SpriteFrame.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "systems/shops/ShopSystem.h"

namespace kyv {
namespace {

constexpr int kWanderRadius = 5;
/// NPC 18 walks in the figure of the second card.
constexpr int kCardFigureNpcId = 18;
constexpr int kCardFigureNumber = 2;
constexpr int kTalkBubbleTag = 1;
constexpr int kTaskTipOrder = 100;
constexpr float kTaskTipLift = 216;
constexpr unsigned kWorldCamera = 2;
constexpr Vec2 kPartyIconPosition{400, 650};
constexpr std::string_view kPartyIconFrame = "ui/socializeSystem/tangbing.png";
constexpr std::string_view kPartyIconSheet = "res/plist/socialize.plist";
constexpr std::string_view kHandInMark = "common/wenhao_renwu.png";
constexpr std::string_view kOfferMark = "common/gantan_renwu.png";

bool isTownsfolk(int id) { return id >= 1 && id <= Npc::kLastTownsfolkId; }
// The first card id itself is excluded, so that id - kFirstCardId counts the picture sets from 1.
bool isCard(int id) { return id > Npc::kFirstCardId && id <= Npc::kLastCardId; }
bool isOtherPlayerId(int id) { return id > Npc::kFirstPlayerId; }

// An item of unknown type still gets an entry, with an empty type name.
ShopEntry shopEntryOf(int npcId, const Item& item) {
    const ItemTypeData* type = ItemProvider::instance->getItemType(item.type);
    return {.npcId = npcId,
            .type = item.type,
            .typeName = type ? type->description : std::string(),
            .itemId = item.itemId,
            .price = item.price,
            .frameName = item.frameName,
            .name = item.name,
            .description = item.description};
}

NpcTemplate templateOf(const Json& row) {
    NpcTemplate entry{.npcId = row["npcId"].asInt(),
                      .name = row["name"].asString(),
                      .buildingid = row["buildingid"].asInt(),
                      .gender = row["gender"].asInt(),
                      .likeItemList = row["likeItemList"].asInts(),
                      .dislikeItemList = row["dislikeItemList"].asInts(),
                      .shopItemList = row["shopItemList"].asInts(),
                      .giftScriptList = row["giftScriptList"].asInts(),
                      .defaultScript = row["defaultScript"].asInt(),
                      .mapId = row["mapId"].asInt(),
                      .x = row["x"].asInt(),
                      .y = row["y"].asInt(),
                      .storeName = row["storeName"].asString()};
    const Json& reactions = row["giftReactionScriptList"];
    entry.like = reactions["like"].asInts();
    entry.normal = reactions["normal"].asInts();
    entry.dislike = reactions["dislike"].asInts();
    // The two lists of a gift run in parallel: the amount at an index belongs to the item id at
    // the same index.
    for (const Json& reward : row["approveGiftMap"].items()) {
        NpcGift& gift = entry.approveGiftMap.emplace_back(NpcGift{.approve = reward["approve"].asInt()});
        for (const Json& stack : reward["itemList"].items()) {
            gift.itemIds.push_back(stack["itemId"].asInt());
            gift.amounts.push_back(stack["amount"].asInt());
        }
    }
    // Rows past this id are places, which have nothing to say.
    if (entry.npcId <= 99999) {
        entry.npcGeneralDialogue = row["npcGeneralDialogue"].asStrings();
        // A text such as "a-b-c" gives three titles, while an empty one is not split and leaves
        // the list empty.
        if (const std::string& titles = row["npcFavorabilityName"].asString(); !titles.empty()) {
            entry.npcFavorabilityName = splitStringByDelimiter(titles, "-");
        }
    }
    return entry;
}

}  // namespace

void Npc::loadJson(const Json& table) {
    // Read again, as by a game started after another in the same process, the table replaces the last reading.
    npcTemplateMap.clear();
    ShopSystem::instance->npcShopEntries.clear();
    for (const Json& row : table.items()) {
        NpcTemplate entry = templateOf(row);
        const int id = entry.npcId;
        // Indexing creates the list, so an NPC that sells nothing still has an empty entry.
        std::vector<ShopEntry>& shop = ShopSystem::instance->npcShopEntries[id];
        for (const int itemId : entry.shopItemList) {
            if (const Item* item = ItemProvider::instance->getTemplate(itemId)) {
                shop.push_back(shopEntryOf(id, *item));
            } else {
                log::warning("the shop of NPC {} skips the unknown item {}", id, itemId);
            }
        }
        // This sets the NPC's talk back to its default script, so progress restored from elsewhere
        // has to be written after the table is read.
        ScriptSystem::instance->talkProgressMap[id] = entry.defaultScript;
        // The entry is moved away last, because the lines above still read it; the id was copied
        // out beforehand.
        npcTemplateMap[id] = std::move(entry);
    }
}

// Asking twice for a resident's id gives the same figure as long as npcList holds it. A card or
// another player gets a new figure on each call and is not registered here. An id outside the
// three ranges gives null.
Ref<Npc> Npc::createNpc(int npcId) {
    if (!isTownsfolk(npcId) && !isCard(npcId) && !isOtherPlayerId(npcId)) {
        log::warning("there is no NPC {}", npcId);
        return nullptr;
    }
    if (const auto known = npcList.find(npcId); known != npcList.end()) {
        if (Npc* npc = known->second.get()) {
            return Ref<Npc>(npc);
        }
    }
    Ref<Npc> npc = make<Npc>();
    npc->setNpcId(npcId);
    if (isTownsfolk(npcId)) {
        npc->wanderEnabled = true;
        npc->wanderRadius = kWanderRadius;
        npcList[npcId] = npc;
    }
    npc->initPartyIcon();
    return npc;
}

void Npc::clear() { npcList.clear(); }

std::string Npc::getNpcNameById(int npcId) {
    const auto found = npcTemplateMap.find(npcId);
    return found == npcTemplateMap.end() ? std::string() : found->second.name;
}

std::string Npc::getNpcShopNameById(int npcId) {
    const auto found = npcTemplateMap.find(npcId);
    return found == npcTemplateMap.end() ? std::string() : found->second.storeName;
}

const NpcTemplate* Npc::getTemplate() const { return findValue(npcTemplateMap, npcId); }

void Npc::setNpcId(int id) {
    npcId = id;
    objectId = id;
    // Tested before the ranges, so that this id gets its special figure even where a range covers
    // it. An id that matches none of the branches is left without frames here.
    if (id == kCardFigureNpcId) {
        setNpcFrames("chr", kCardFigureNumber);
    } else if (isTownsfolk(id)) {
        setNpcFrames("npc", id);
    } else if (isCard(id)) {
        setNpcFrames("chr", id - kFirstCardId);
    }
}

void Npc::initPartyIcon() {
    // Its sheet need not be loaded yet: a missing frame is no fault here, and showing the icon loads it.
    partyIcon = make<Sprite>(frames::find(kPartyIconFrame).get());
    partyIcon->setAnchor({0.5f, 0});
    partyIcon->setPosition(kPartyIconPosition);
    partyIcon->setVisible(false);
    addChild(partyIcon);
}

// A figure made before the team's sheet was loaded has an icon without a picture, which would show nothing.
void Npc::setPartyIconVisible(bool on) {
    if (!partyIcon) {
        return;
    }
    // The sheet is loaded only when an icon without a picture is to be shown; hiding one loads
    // nothing.
    if (on && !partyIcon->frame()) {
        frames::loadSheet(kPartyIconSheet);
        partyIcon->setFrame(kPartyIconFrame);
        partyIcon->setAnchor({0.5f, 0});
    }
    partyIcon->setVisible(on);
}

// A hidden NPC skips the whole step, so it neither moves nor adds to its waiting time.
void Npc::update(float dt) {
    if (isVisible() && !waitForPlayer(dt)) {
        AutoMover::update(dt);
    }
}

// Returns true when waiting has used up the step and the mover must not run. The waiting time adds
// up over the steps and goes back to zero only once the player is at least kWaitDistance away, on
// another map or absent. When it reaches kLongestWait the NPC walks on even with the player still
// beside it, and does not stop again until the player has gone and come back.
bool Npc::waitForPlayer(float dt) {
    const Player* player = Player::instance;
    if (!parentMap || !player || player->currentMap.get() != parentMap.get() ||
        mapPos.distanceTo(player->pos) >= kWaitDistance) {
        waitedFor_ = 0;
        return false;
    }
    // Only a resident about its own wander waits: a walk to a new home, a cut-scene's actor and another player's
    // avatar go their way, and a talk has halted it already.
    const bool wandering = moverState == MoverState::Idle || moverState == MoverState::Walk;
    if (!wanderEnabled || halted || !wandering || waitedFor_ >= kLongestWait) {
        return false;
    }
    // The limit is tested before this addition, so a wait can overrun it by less than one step.
    waitedFor_ += dt;
    // Idle still counts as wandering in the test above, which lets the wait go on at the next
    // step.
    moverState = MoverState::Idle;
    animTimer = 0;
    facing = getDirectionFromVecDiff(player->pos, mapPos);
    showStanding();
    checkTalk();
    return true;
}

// The vertical part is tested last and wins on a diagonal: (1, -1) sets Right, then Up. With (0,
// 0) moveDir becomes zero but the facing stays as it was.
void Npc::setDirection(int dx, int dy) {
    moveDir = {static_cast<float>(dx), static_cast<float>(dy)};
    if (dx == 1) {
        facing = Direction::Right;
    } else if (dx == -1) {
        facing = Direction::Left;
    }
    if (dy == 1) {
        facing = Direction::Down;
    } else if (dy == -1) {
        facing = Direction::Up;
    }
}

// Takes the old mark down before looking for a new one, so repeated calls do not stack marks. The
// talk bubble is hidden even when no mark follows.
void Npc::updateTaskTipsUI() {
    if (taskTip) {
        taskTip->removeFromParent();
        taskTip = nullptr;
    }
    if (Node* bubble = childByTag(kTalkBubbleTag)) {
        bubble->setVisible(false);
    }
    MissionSystem& missions = *MissionSystem::getInstance();
    const std::vector<Mission*> startable = missions.getStartableMissionList();
    std::string_view mark;
    // The first mission that yields a mark decides. Within one mission handing in goes before
    // offering, but an offer from an earlier mission beats a hand-in from a later one.
    for (const Mission* mission : missions.getMissionByNpcId(npcId)) {
        if (mission->finishScript != 0 && missions.isInOngoingList(mission->missionId)) {
            mark = kHandInMark;
        } else if (!mission->autoStart && mission->triggerScript != 0 && contains(startable, mission)) {
            mark = kOfferMark;
        }
        if (!mark.empty()) {
            break;
        }
    }
    if (mark.empty()) {
        return;
    }
    // The mark is centred across the figure and lifted from its middle: a frame of 100 by 200
    // gives (50, 316). Without a frame the size counts as zero and the mark lands at (0, 216).
    const Size shown = frame() ? frame()->size : Size{};
    taskTip = make<Sprite>(mark);
    taskTip->setPosition({shown.width / 2, shown.height / 2 + kTaskTipLift});
    taskTip->setCameraMask(kWorldCamera);
    taskTip->setAnchor({0.5f, 0.5f});
    addChild(taskTip, kTaskTipOrder);
}

}  // namespace kyv
