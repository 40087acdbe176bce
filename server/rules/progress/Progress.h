#pragma once

#include <cstdint>

namespace server {

class Request;

/// What missions and achievements can ask of a player, by the numbers of their tables. Behind each: its id and amount.
enum class Deed : int {
    BreakRock = 1,  ///< The rock's item.
    CutGrass = 2,
    Chop = 3,               ///< The item of a trunk that is gone. A felled tree counts through `FellTree`.
    Water = 4,              ///< One for each pouring.
    Upgrade = 5,            ///< The new building's item.
    Craft = 6,              ///< The product and its amount.
    Hoe = 7,                ///< One for each cell.
    Plant = 8,              ///< The seed or sapling.
    Harvest = 9,            ///< Once for each item that a harvest yields, whatever the amount.
    Present = 10,           ///< The resident that takes a gift, and the item, through `reportGift`.
    Buy = 11,               ///< The item and its amount.
    Sell = 12,              ///< The item and its amount.
    Place = 13,             ///< The item.
    FinishMission = 14,     ///< The mission.
    PickUp = 15,            ///< The drop's item and amount.
    Obtain = 16,            ///< Whatever enters the backpack from outside, and its amount. Also fills the codex.
    AddFavour = 17,         ///< The resident and the favour that a gift, a chat or a dialogue gave it.
    TalkToNpc = 20,         ///< The NPC.
    TalkToCard = 21,        ///< The card.
    SettleCard = 29,        ///< The card that moves into a room.
    SubmitItem = 30,        ///< The item and its amount, for the mission that asked for it only.
    SownInAll = 35,         ///< The total of sowings so far.
    PresentCard = 36,       ///< The card that takes a gift, and the item, through `reportGift`.
    ChatNpc = 38,           ///< The NPC, at every chat, whether or not it raised the favour.
    ChatCard = 40,          ///< The card, likewise.
    RetrieveCrabCage = 32,  ///< The catch of a cage and its amount.
    FellTree = 39,          ///< The tree's item. Counts as `Chop` too.
    InvitedEat = 41,        ///< One for each banquet.
    Draw = 43,              ///< One for each card or item drawn.
    DrawRarity = 44,        ///< The rarity of each card drawn.
    BeautyInAll = 47,       ///< The town's beauty now.
    MakeSquad = 46,         ///< One for each squad list that the client sends.
    DrawTen = 52,           ///< A draw of ten at once.
    Achieve = 76,           ///< The achievement whose reward was taken.
    CraftedInAll = 77,      ///< The product and its total so far.
    FinishOrder = 78,       ///< One for each order of the storehouse.
    WearAccessory = 83,     ///< The card that puts one on, and its item, through `reportGift`.
    AnimalExchange = 84,    ///< The stunned animal that is turned into meat, and how many.
    RetrieveTrap = 85,      ///< The kind of the first animal in a trap that is taken back.
    LevelCard = 87,         ///< The card.
    UnlockMine = 88,        ///< The layer that one goes down from, by the stairs or the lift: 0 for the hall.
    BuyArea = 90,           ///< The area.
    AreasInAll = 91,        ///< The number bought so far.
    LightTheLamp = 108,     ///< The map of the lamp.
    CrushStones = 109,      ///< The map of a rock that a blow of the pickaxe broke.
    OpenTeleport = 116,     ///< The map.
    Arrive = 117,
    OpenMailbox = 118,
    OpenGear = 119,              ///< The map of a gear turned on.
    PushBoxToPosition = 120,     ///< The map whose five goal cells all hold stones.
    PushStoneOffTeleport = 127,  ///< The map of layer 25, whose stairs a push uncovers.
    UnlockMineDoor = 128,        ///< The map of the copper door that leads down.
};

/// Counts a deed of the request's player towards missions, achievements and the codex. Call it wherever the client
/// counts the same for itself: a mission is finished only when both have reached its goals.
void report(Request& request, Deed deed, int id = 0, std::int64_t amount = 1);
/// Counts one gift, or one accessory put on: an objective that names an item counts only that item.
void reportGift(Request& request, Deed deed, int receiverId, int itemId);

}  // namespace server
