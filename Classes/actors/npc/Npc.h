#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "actors/npc/NpcTemplate.h"
#include "engine/io/Json.h"
#include "world/objects/AutoMover.h"

namespace kyv {

class House;

/// One of the townsfolk, a card walking about or another player's avatar. Steps on the object workers.
class Npc : public AutoMover {
public:
    /// Other players' avatars have this plus their user id.
    static constexpr int kFirstPlayerId = 30000;

    static inline std::map<int, NpcTemplate> npcTemplateMap;
    static inline std::map<int, Weak<Npc>> npcList;

    static void loadJson(const Json& table);
    /// Null when there is no such NPC.
    static Ref<Npc> createNpc(int npcId);
    static void clear();
    /// Empty for an unknown id.
    static std::string getNpcNameById(int npcId);

    int getPathfindingId() const override { return (1 << 24) + npcId; }
    void addFavor(int amount);
    void updateTaskTipsUI();
    void moveToNewBuilding(int col, int row);

    int npcId = 0;
    int mapIndex = 0;
    int favor = 0;  ///< 0 to 1000.
    std::int64_t lastTalkTime = 0;
    std::int64_t lastSendGiftTime = 0;
    int giftCount = 0;
    int approveGiftIndex = 0;
    Ref<Sprite> partyIcon;
    Weak<House> house;  ///< Where it lodges; the house keeps this and `room`.
    int room = -1;

protected:
    bool isOtherPlayer() const override { return npcId > kFirstPlayerId; }
    const std::vector<std::string>* idleTalkLines() const override {
        static const std::vector<std::string> kNoLines;
        const auto found = npcTemplateMap.find(npcId);
        return isOtherPlayer()                 ? nullptr
               : found == npcTemplateMap.end() ? &kNoLines
                                               : &found->second.npcGeneralDialogue;
    }
};

}  // namespace kyv
