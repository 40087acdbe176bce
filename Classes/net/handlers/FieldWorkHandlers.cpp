// The server's reports of field work, the player's own and that of others.

#include <cctype>

#include "actors/npc/Npc.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "net/WSCommand.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

/// The first `Count` fields. Nothing when one is missing or does not begin with a number.
template <std::size_t Count>
std::optional<std::array<int, Count>> readNumbers(const std::string& payload) {
    const Fields fields(payload);
    std::array<int, Count> numbers{};
    for (std::size_t i = 0; i < Count; ++i) {
        // Spaces and signs may come before the first digit, and only that digit is checked: "-3"
        // and "5abc" pass, while "x" and "-" make the whole payload unreadable. Fields after the
        // first Count are ignored.
        const std::size_t start = fields[i].find_first_not_of(" +-");
        if (start == std::string::npos || !std::isdigit(fields[i][start])) {
            return std::nullopt;
        }
        numbers[i] = fields.intAt(i);
    }
    return numbers;
}

/// The wire counts up, down, left, right.
std::optional<Direction> facingOf(int wireDirection) {
    // The order of this array is the translation, so 2 gives Left. A number outside 0 to 3 gives
    // nothing.
    constexpr std::array kFacings{Direction::Up, Direction::Down, Direction::Left, Direction::Right};
    return wireDirection >= 0 && wireDirection < std::ssize(kFacings) ? std::optional(kFacings[wireDirection])
                                                                      : std::nullopt;
}

// Slots on the wire count from 1 and the backpack from 0, so 1 is at(0), and 0 means no stack.
Item* stackIn(int wireSlot) { return wireSlot >= 1 ? Backpack::instance->at(wireSlot - 1) : nullptr; }

void playToolUse(Npc& avatar, ItemType type, MapCell cell, Direction facing) {
    if (type == ItemType::WateringCan) {
        // A can used on water is being refilled. If the map or the block is not known, the
        // ordinary watering animation is played.
        const MAPBLOCK* block = avatar.parentMap ? avatar.parentMap->getMapBlock(cell.col, cell.row) : nullptr;
        avatar.playAnimation(facing, block && block->isWater() ? ActionAnimation::Refill : ActionAnimation::WaterCan);
    } else if (const ActionAnimation* animation = findValue(itemTypeActionMap, type)) {
        avatar.playAnimation(facing, *animation);
    }
}

}  // namespace

void WSManager::processUseToolCallback(const std::string& payload) {
    const auto numbers = readNumbers<6>(payload);
    // Empty for unreadable numbers as well as for an unknown direction, so the one test below
    // covers both.
    const std::optional<Direction> facing = numbers ? facingOf((*numbers)[4]) : std::nullopt;
    if (!facing) {
        return logRejected(WSCommand::USE_TOOL_CALLBACK, payload);
    }
    // direction is still the wire's number; the calls below take *facing, which has been
    // translated.
    const auto [user, itemId, col, row, direction, mapId] = *numbers;
    // The user's own report plays no animation here, but it still reaches the map change below.
    if (Npc* avatar = user != userId() ? GameHooks::instance->getOtherPlayer(user) : nullptr) {
        playToolUse(*avatar, itemTypeOf(itemId), {col, row}, *facing);
    }
    GameMap* map = GameHooks::instance->getMapById(mapId);
    const Item* tool = ItemProvider::instance->getTemplate(itemId);
    if (map && tool && itemTypeOf(itemId) == ItemType::Shovel) {
        map->shoveTile(col, row, static_cast<int>(*facing), tool->value(0), tool->value(1));
        MissionSystem::instance->useitem(itemId);
    }
}

void WSManager::processPourWaterCallback(const std::string& payload) {
    const auto numbers = readNumbers<7>(payload);
    const std::optional<Direction> facing = numbers ? facingOf((*numbers)[4]) : std::nullopt;
    if (!facing) {
        return logRejected(WSCommand::POUR_WATER_CALLBACK, payload);
    }
    const auto [mapId, col, row, itemId, direction, wireSlot, waterLeft] = *numbers;
    GameMap* map = GameHooks::instance->getMapById(mapId);
    if (const Item* can = ItemProvider::instance->getTemplate(itemId); can && map) {
        // Done before the guest check, because a guest too has to see the tile watered. The can,
        // the backpack view and the mission concern only the player's own work.
        map->waterTile(col, row, static_cast<int>(*facing), can->value(1), can->value(2), WaterTileMode::Confirmed);
    }
    if (isGuest()) {
        return;
    }
    // The type is checked because the slot may hold something other than a can; useLeft then takes
    // the server's figure and not a local subtraction.
    if (Item* can = stackIn(wireSlot); can && can->type == ItemType::WateringCan) {
        can->useLeft = waterLeft;
    }
    postEvent(GameCustomEvent::UPDATE_BACK_PACK);
    MissionSystem::instance->watercan(0, 1);
}

void WSManager::processPlantCallback(const std::string& payload) {
    const auto numbers = readNumbers<5>(payload);
    if (!numbers) {
        return logRejected(WSCommand::PLANT_CALLBACK, payload);
    }
    const auto [mapId, col, row, wireSlot, itemId] = *numbers;
    // A guest sees the host's planting, whose slot says nothing about the guest's own backpack.
    Item* stack = isGuest() ? nullptr : stackIn(wireSlot);
    // A null stack is allowed only for a guest. For anyone else an empty slot means that nothing
    // is planted.
    if (GameMap* map = GameHooks::instance->getMapById(mapId); map && (stack || isGuest())) {
        map->plantItem(col, row, stack, itemId);
    }
}

void WSManager::processHarvestBroadcastCallback(const std::string& payload) {
    const auto numbers = readNumbers<3>(payload);
    if (!numbers) {
        return logRejected(WSCommand::HARVEST_BROADCAST_CALLBACK, payload);
    }
    const auto [user, col, row] = *numbers;
    if (Npc* avatar = GameHooks::instance->getOtherPlayer(user)) {
        // Converts the cell to world coordinates: a cell three columns from kCenter lies three
        // tile sizes away. The report carries no direction, so the facing is worked out from this
        // point and the avatar's position.
        const Vec2 point = (Vec2{col, row} - kCenter) * kTileSize;
        avatar->playAnimation(getDirectionFromVecDiff(point, avatar->getPos()), ActionAnimation::Harvest);
    }
}

}  // namespace kyv
