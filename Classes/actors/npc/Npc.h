#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "actors/npc/NpcTemplate.h"
#include "engine/io/Json.h"
#include "world/objects/AutoMover.h"

namespace kyv {

class House;
class Item;

/// A backpack stack that an NPC might take as a gift. The item is good for the length of a call.
struct NpcGiftableItem {
    enum Type { Other = 0, Disliked = 1, Plain = 2, Liked = 3 };

    int giftType = Other;
    Item* item = nullptr;
};

/// One of the townsfolk, a card walking about or another player's avatar. Steps on the object workers.
class Npc : public AutoMover {
public:
    /// Other players' avatars have this plus their user id.
    static constexpr int kFirstPlayerId = 30000;
    static constexpr int kLastTownsfolkId = 9999;
    /// Cards walking about have this plus their card id.
    static constexpr int kFirstCardId = 10000;
    static constexpr int kLastCardId = 20000;
    static constexpr int kMaxFavor = 1000;
    /// Favour stops here on its way up; past it only gifts raise it.
    static constexpr int kFavorStop = 800;
    /// From here on an NPC takes only what it likes.
    static constexpr int kChoosyFavor = 500;
    static constexpr int kGiftsPerDay = 10;
    /// At `kFavorStop` a woman or a man takes only this.
    static constexpr int kStopGiftItemId = 26027;
    static constexpr std::int64_t kDayMillis = 86'400'000;

    static inline std::map<int, NpcTemplate> npcTemplateMap;
    static inline std::map<int, Weak<Npc>> npcList;

    static void loadJson(const Json& table);
    /// Null when there is no such NPC.
    static Ref<Npc> createNpc(int npcId);
    static void clear();
    /// Empty for an unknown id.
    static std::string getNpcNameById(int npcId);
    /// The name over the NPC's shop; empty for an unknown id.
    static std::string getNpcShopNameById(int npcId);

    /// The template of this NPC, or null.
    const NpcTemplate* getTemplate() const;
    /// Sets the id and the frames that go with it; leaves wandering and the registry alone.
    void setNpcId(int id);
    void initPartyIcon();
    /// Shows or hides the party icon over the figure, whose picture comes from the team's sheet.
    void setPartyIconVisible(bool on);
    /// A hidden NPC stands still, and a resident waits for the avatar that comes near.
    void update(float dt) override;
    int getPathfindingId() const override { return (1 << 24) + npcId; }
    void setDirection(int dx, int dy);

    // Favour and gifts.

    /// Whether the next favour reward is earned and not yet handed out.
    bool isGiftReady() const;
    /// The backpack's stacks, as candidates for a gift, in the order the picker lists them.
    std::vector<NpcGiftableItem> getGiftableList() const;
    /// Gives one of the stack to the NPC, if it takes it.
    void sendGift(Item* item);
    /// A chat, a script or a reward raises the favour.
    void addFavor(int amount);

    void updateTaskTipsUI();
    /// Walks to the cell below a new building's door, where its move to another map completes.
    void moveToNewBuilding(int col, int row);

    /// The x that a cut-scene reads: its place, plus the shift that puts a hidden or locked NPC out of reach.
    double shiftedX() const;
    /// Moves the NPC that far along x, out of reach or back. The place it left is kept exactly and taken again when
    /// the shift is back at 0; the cell stays the one it stood on.
    void shiftOutOfReach(int shift);

    int npcId = 0;
    int mapIndex = 0;
    int favor = 0;  ///< 0 to 1000.
    std::int64_t lastTalkTime = 0;
    std::int64_t lastSendGiftTime = 0;
    int giftCount = 0;
    int approveGiftIndex = 0;
    int targetCol = -1;
    int targetRow = -1;
    Ref<Sprite> partyIcon;
    Weak<House> house;  ///< Where it lodges; the house keeps this and `room`.
    int room = -1;

    /// Within this of the avatar a resident leaves off wandering: it stops, turns to the avatar and waits.
    static constexpr float kWaitDistance = 256;
    /// How long it waits for an avatar that stays near, in seconds. Then it goes its way, so that one standing in a
    /// doorway or a lane does not hold the avatar up for good, and waits again only once the avatar has gone and come
    /// back.
    static constexpr float kLongestWait = 10;

protected:
    void moveToNPCBuild() override;
    /// Whether the resident waits this frame, which it then spends standing.
    bool waitForPlayer(float dt);
    float waitedFor_ = 0;
    bool isOtherPlayer() const override { return npcId > kFirstPlayerId; }
    const std::vector<std::string>* idleTalkLines() const override {
        static const std::vector<std::string> kNoLines;
        const auto found = npcTemplateMap.find(npcId);
        return isOtherPlayer()                 ? nullptr
               : found == npcTemplateMap.end() ? &kNoLines
                                               : &found->second.npcGeneralDialogue;
    }

private:
    int reachShift_ = 0;
    Vec2 placeBeforeShift_;
};

}  // namespace kyv
