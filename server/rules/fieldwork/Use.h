#pragma once

#include <vector>

#include "server/rules/belongings/Belongings.h"
#include "server/rules/world/Grid.h"

namespace server {

/// What a blow of the pickaxe costs the current card.
inline constexpr int kPickaxeStamina = 2;

/// As the tool request numbers them.
enum class Facing { Up, Down, Left, Right };

/// One use of a backpack item on a cell of the player's map, whose plants have been brought up to now.
struct Use {
    /// The cells that a tool of that width and length reaches from `cell`.
    std::vector<Cell> area(int width, int length) const;
    /// The lower left cell of something of that size that stretches away from the player.
    Cell anchor(int width, int height) const;
    /// Lets items fall out of the cell, for the player.
    void drop(int itemId, int amount = 1) const { dropInto(request, map, mapId, cell, {{itemId, amount}}); }

    /// The player's: its backpack, cards and missions, and the frames that it is sent.
    Request& request;
    /// The account whose map it is: the player's own, or in a teammate's home the host's (Guests.h).
    Request& world;
    int slot;
    const ItemInfo& item;
    int mapId;
    MapState& map;
    /// As it was before the use.
    const Grid& grid;
    Cell cell;
    const Block& block;
    Facing facing;
};

/// The item types of plants that were dug up whole, and of what they grew from. Both have the same number in the type.
inline constexpr std::pair<Goods, Placed> kDugUpTypes[] = {
    {Goods::DugFlower, Placed::Flower}, {Goods::DugFruitTree, Placed::FruitTree}, {Goods::DugTree, Placed::Tree}};

/// The avatar pulls crops and flowers, and changes the ground, with whatever it used last since the login. That tires
/// it as a use does.
struct LastTool {
    static constexpr std::string_view kSection = "lastTool";

    int stamina = 0;

    void fields(auto& field) { field("stamina", stamina); }
};

// Farming.cpp
void hoe(const Use& use);
void water(const Use& use);
void sow(const Use& use);
void replant(const Use& use);
void fertilise(const Use& use);
void harvest(Request& request);

// Gathering.cpp
void reap(const Use& use);
void chop(const Use& use);
void mine(const Use& use);

// mines/RockRules.cpp
/// The pickaxe on a cell of a layer of the mines.
void mineLayerRock(const Use& use);

// Placing.cpp
void build(const Use& use);
void putFence(const Use& use);
void putChest(const Use& use);
void layRoad(const Use& use);
void layCarpet(const Use& use);
void hangPicture(const Use& use);
void takePictureDown(Request& request);

// Shovel.cpp
void dig(const Use& use);

}  // namespace server
