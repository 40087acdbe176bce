#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "actors/npc/NpcGift.h"
#include "foundation/Common.h"
#include "systems/cards/SkillPairs.h"
#include "systems/items/Item.h"

namespace engine {
class Json;
}

namespace kyv {

class Accessory;
class Building;
class House;
struct CraftQueue;

/// Entry i is the experience that leads out of card level i + 1.
inline std::vector<int> characterlevelSplit;

/// The four abilities and their caps, as cards and accessories have them.
struct Abilities {
    int build = 0;
    int buildMax = 0;
    int stamina = 0;
    int staminaMax = 0;
    int trade = 0;
    int tradeMax = 0;
    int craft = 0;
    int craftMax = 0;

    /// Reads all eight from a table row or a reply.
    void readAbilities(const Json& record);
};

struct CharacterTemplate : Abilities {
    int id = 0;
    std::string name;
    int rarity = 0;
    std::string description;
    std::string skillName;
    /// With a "%g" for each value; see `formatCharacterSkillDescription`.
    std::string skillDescription;
    int skillLevelCount = 0;
    std::vector<int> classUpFragments;
    SkillPairs skillPairs;
    std::vector<int> likedItems;
    std::vector<int> dislikedItems;
    std::vector<NpcGift> favourGifts;
};

enum class CardTaskKind { Idle = 0, Producing = 1, Visiting = 2, Sleeping = 3 };

/// The kinds of work, in the order of a card's work switches.
enum class WorkKind { Build = 0, Stamina = 1, Trade = 2, Craft = 3 };

/// A resident that the player owns. Its abilities include the bonuses of the accessory it wears. Main thread only.
/// A game reset deletes every card, so keep the id rather than the pointer.
class CharacterCard : public Abilities {
public:
    bool addExp(int value);
    bool isMaxExp() const;
    /// Spends `points`, unless the card has fewer.
    bool useStamina(int points);
    bool isBusy() const { return taskId != 0; }
    /// Forgets the job, the visit or the bed.
    void clearTask();
    /// Derives the two effective maxima from the base ones and the stamina ability, before skills.
    void resetEffectiveMaxima();

    double getBuildCoefficient() const;
    double getStaminaCoefficient() const;
    double getTradeCoefficient() const;
    double getCraftCoefficient() const;

    /// The record of the accessory that the card wears, or null.
    Accessory* wornAccessory() const;
    /// Puts on one of a backpack stack.
    bool equipAccessory(Item* item);
    bool unequipAccessory();
    void addAccessoryData();
    void reduceAccessoryData();

    // A switch that is on keeps the card out of the offer for that kind of work.
    void setBuildable(bool on) { setWorkSwitch(WorkKind::Build, on); }
    void setStaminadable(bool on) { setWorkSwitch(WorkKind::Stamina, on); }
    void setTradeadable(bool on) { setWorkSwitch(WorkKind::Trade, on); }
    void setCraftadable(bool on) { setWorkSwitch(WorkKind::Craft, on); }
    void setCardLeaveSquad(bool on);

    /// Where it lives, or null.
    Building* getHouseBuilding() const;
    /// The same, if that building has rooms, which the player's own home need not.
    House* getHouse() const;
    /// Null makes the card homeless. The room stays as it is.
    void setHouse(Building* house);
    void setHouse(Building* house, int roomIndex);
    bool hasHouse() const { return getHouseBuilding() != nullptr; }

    int id = 0;
    int rarity = 0;
    std::string name;
    /// Inside the present level.
    int exp = 0;
    int level = 1;
    int favour = 0;
    /// Stamina points, which tools and work spend.
    int sp = 0;
    int spMax = 0;
    int effectiveSpMax = 0;
    int hp = 0;
    int hpMax = 0;
    int effectiveHpMax = 0;
    int fragments = 0;
    /// The card's class.
    int skillLevel = 1;
    int talkProgress = 0;
    std::string skillName;
    std::string skillDescription;
    SkillPairs skillPairs;
    std::vector<int> likedItems;
    std::vector<int> dislikedItems;
    std::string avatarFrame;
    CardTaskKind taskKind = CardTaskKind::Idle;
    /// The craft or build job it works on. A visiting task is found by `taskId`.
    std::weak_ptr<CraftQueue> job;
    /// The id of its job, visiting task or bed; 0 when it is free.
    int taskId = 0;
    /// Shared only with the copy that stands in for the card during a visit.
    std::shared_ptr<Item> accessory;
    /// In its house; -1 without one.
    int room = -1;
    /// By `WorkKind`.
    std::array<int, 4> workSwitches{};
    /// Disabled by the server or sent away by a cut-scene.
    bool leavesSquad = false;

private:
    void setWorkSwitch(WorkKind kind, bool on);
    double coefficient(int Abilities::*ability) const;
    void shiftByAccessory(int sign, int newOwnerId);

    Weak<Building> house_;
};

}  // namespace kyv
