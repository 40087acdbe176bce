// The verbs of a journey.

#include <deque>

#include "actors/npc/Npc.h"
#include "actors/player/Ground.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/Journey.h"
#include "views/hud/MainView.h"
#include "views/hud/QuickBagTabs.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

/// By facing.
constexpr std::array kArrowKeys{Key::Up, Key::Right, Key::Down, Key::Left};
/// A little more than half of a frame's walk.
constexpr float kNearEnough = 5;

/// The facings of the steps of a shortest way to a cell that is `wanted`. It crosses no portal.
std::optional<std::vector<int>> findWay(const GameMap& map, MapCell from, const std::function<bool(MapCell)>& wanted,
                                        const std::vector<MapCell>& avoided) {
    std::map<MapCell, std::vector<int>> ways{{from, {}}};
    for (std::deque open{from}; !open.empty(); open.pop_front()) {
        const MapCell cell = open.front();
        if (wanted(cell)) {
            return ways[cell];
        }
        for (int facing = 0; facing < 4 && !ground::holds(map, cell, TileType::Portal); ++facing) {
            if (const MapCell next = reach::ahead(cell, facing);
                ground::isWalkable(map, next) && !ways.contains(next) && !contains(avoided, next)) {
                (ways[next] = ways[cell]).push_back(facing);
                open.push_back(next);
            }
        }
    }
    return std::nullopt;
}

/// Holds an arrow key until the avatar is level with the middle of the cell. False when it does not get there.
bool tryWalkLevelWith(Journey& journey, MapCell cell, int facing) {
    const GameMap* map = Journey::game().currentMap;
    const auto arrived = [&] {
        return Journey::game().currentMap.get() != map ||
               (reach::centreOf(cell) - Player::instance->pos).dot(reach::ahead(Vec2{}, facing, 1)) < kNearEnough;
    };
    if (arrived()) {
        return true;
    }
    input::queueKey(kArrowKeys[facing], true);
    const bool made = journey.waitUntil(arrived);
    input::queueKey(kArrowKeys[facing], false);
    journey.step();
    return made;
}

/// Where the townsfolk, pets and animals of the current map stand, which a player walks around.
std::vector<MapCell> cellsOfWanderers() {
    std::vector<MapCell> cells;
    for (const Npc* npc : Journey::game().getNpcList()) {
        if (npc->mapIndex == Journey::game().getCurrentMapId()) {
            cells.push_back(reach::cellAt(npc->getPos()));
        }
    }
    if (const GameMap* map = Journey::game().currentMap.get()) {
        for (const MapObjectKind kind : {MapObjectKind::Pet}) {
            for (const auto& [id, creature] : map->objectsOf(kind)) {
                cells.push_back(reach::cellAt(creature->getPos()));
            }
        }
    }
    return cells;
}

/// A cell that the avatar could not step onto is added to `stuck`, which the next way leaves out.
void walkOnce(Journey& journey, const std::function<bool(MapCell)>& wanted, std::vector<MapCell>& stuck) {
    MapCell cell = Journey::playerCell();
    std::vector<MapCell> avoided = cellsOfWanderers();
    avoided.insert(avoided.end(), stuck.begin(), stuck.end());
    auto way = findWay(*Journey::game().currentMap, cell, wanted, avoided);
    if (!way && !stuck.empty()) {
        // The only way leads past where the avatar was held up, which may have cleared since.
        stuck.clear();
        way = findWay(*Journey::game().currentMap, cell, wanted, cellsOfWanderers());
    }
    if (!way) {
        throw std::runtime_error("no way leads there");
    }
    // Someone who stands close may keep the avatar a little off the middle of its cell, which does no harm.
    for (int facing = 0; facing < 4; ++facing) {
        tryWalkLevelWith(journey, cell, facing);
    }
    for (const int facing : *way) {
        cell = reach::ahead(cell, facing);
        if (!tryWalkLevelWith(journey, cell, facing)) {
            stuck.push_back(cell);
            throw std::runtime_error(fmt::format("the avatar is stuck on its way to {},{}", cell.col, cell.row));
        }
    }
}

void walkUntil(Journey& journey, const std::function<bool(MapCell)>& wanted) {
    // Townsfolk and animals wander. One that steps into the way is walked around, or waited for, as a player would.
    // A resident that stands still for an avatar close by is walked around too.
    constexpr int kTries = 4;
    constexpr float kWait = 4;
    std::vector<MapCell> stuck;
    for (int tries = 1;; ++tries) {
        try {
            walkOnce(journey, wanted, stuck);
            break;
        } catch (const std::runtime_error&) {
            if (tries == kTries) {
                throw;
            }
            journey.runFor(kWait);
        }
    }
    if (!journey.waitUntil([] { return !Journey::isOpen(UINAME::LoadingSwitch); })) {
        throw std::runtime_error("the way to the next map does not end");
    }
    journey.settle();
}

}  // namespace

MapCell Journey::playerCell() { return reach::cellAt(Player::instance->pos); }

void Journey::walkTo(MapCell cell) {
    walkUntil(*this, [cell](MapCell reached) { return reached == cell; });
}

void Journey::face(Direction direction) {
    pressKey(kArrowKeys[static_cast<std::size_t>(direction)]);
    step();
}

void Journey::approach(MapCell cell) {
    walkUntil(*this, [cell](MapCell reached) { return contains(reach::neighboursOf(cell), reached); });
    face(getDirectionFromVecDiff(reach::centreOf(cell), Player::instance->pos));
}

Journey& Journey::selectTool(int itemId) {
    const auto isHeld = [itemId] {
        const Item* held = Backpack::instance->heldItem();
        return held && held->itemId == itemId;
    };
    if (isHeld()) {
        return *this;
    }
    const int tab = quickBagTabOf(itemTypeOf(itemId));
    tap(fmt::format("itemType{}", tab + 1));
    constexpr std::array kTabNames{"工具", "产物", "建筑", "道具"};
    if (const Node* cell = MainGame::hud()->getBagQuickItemByItemId(kTabNames[tab], itemId).cell) {
        const Rect strip = showing("ScrollView_bag").worldBox();
        if (!strip.contains(screenCenter(*cell))) {
            drag(strip.center(), strip.center() * 2 - screenCenter(*cell));
            runFor(1);
        }
        // A drag picks up whatever it starts on.
        if (!isHeld()) {
            tap(*cell);
        }
    }
    if (!isHeld()) {
        throw std::runtime_error(fmt::format("item {} cannot be taken from the quick bag", itemId));
    }
    return *this;
}

void Journey::pressActionButton(std::string_view name, float seconds) {
    // The buttons ignore a second press within half a second.
    constexpr float kPauseSeconds = 0.55f;
    waitForTouches();
    hold(name, seconds);
    runFor(kPauseSeconds);
    const Player& player = *Player::instance;
    if (!waitUntil([&] { return player.state == Player::PlayerState::IDLE && !player.isOccupied(); })) {
        throw std::runtime_error("the avatar does not finish");
    }
    settle();
}

void Journey::useTool(float seconds) { pressActionButton("Image_gongjubg", seconds); }

Journey& Journey::useOn(MapCell cell, float seconds) {
    approach(cell);
    useTool(seconds);
    return *this;
}

void Journey::take(MapCell cell) {
    approach(cell);
    pressActionButton("btn_caiji", 0);
}

void Journey::collectFromProgressList() {
    tap("Image_jindu");
    ASSERT_TRUE(isOpen(UINAME::GetBuild));
    waitForTouches();
    tap("getBtn");
    settle();
    step();
}

}  // namespace kyv
