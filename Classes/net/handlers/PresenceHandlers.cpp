// The other players of the game box, and the members in the team home: their avatars appear, walk, change maps
// and go as the server says.

#include <cmath>
#include <limits>

#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "net/WSManager.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/team/SocializeSystem.h"
#include "world/GameMap.h"
#include "world/objects/buildings/GatheringPlace.h"

namespace kyv {
namespace {

/// A player record that names a loaded map and a place on it.
struct PlayerPlace {
    int userId = 0;
    int cardId = 0;
    GameMap* map = nullptr;
    Vec2 position;
    MapCell cell;
};

/// Truncated towards zero twice, so that a little left of or above the map is still its first cell.
MapCell cellOf(Vec2 position) {
    return {static_cast<int>(position.x) / kTileSize, static_cast<int>(position.y) / kTileSize};
}

/// The position as the avatar keeps it, unless it is no pair of finite numbers of that size.
std::optional<Vec2> positionOf(const Json& position) {
    const double x = position["x"].asDouble();
    const double y = position["y"].asDouble();
    const auto fits = [](double value) { return std::abs(value) <= std::numeric_limits<float>::max(); };
    return fits(x) && fits(y) ? std::optional(Vec2(static_cast<float>(x), static_cast<float>(y))) : std::nullopt;
}

/// Why the avatar cannot stand there, or nothing. A position within a cell of the map is taken as the server's.
std::string_view faultOf(const GameMap* map, std::optional<Vec2> position) {
    if (!map) {
        return "names a map that is not loaded";
    }
    if (!position) {
        return "has a position that is no finite number";
    }
    const auto within = [](float pixels, int cells, int side) {
        return pixels >= static_cast<float>(-side) && pixels <= static_cast<float>((cells + 1) * side);
    };
    if (!within(position->x, map->width, map->tileWidth) || !within(position->y, map->height, map->tileHeight)) {
        return "stands more than a cell off its map";
    }
    return {};
}

std::optional<PlayerPlace> placeOf(WSCommand command, const Json& record) {
    const int userId = record["uid"].asInt();
    GameMap* map = GameHooks::instance->getMapById(record["mapIndex"].asInt());
    const std::optional<Vec2> position = positionOf(record["position"]);
    if (const std::string_view fault = faultOf(map, position); !fault.empty() || !map || !position) {
        log::warning("{} skips player {}, whose record {}: {}", commandName(command), userId, fault, record.dump());
        return std::nullopt;
    }
    return PlayerPlace{userId, record["cardId"].asInt(), map, *position, cellOf(*position)};
}

void standAt(Npc& avatar, const PlayerPlace& place) {
    avatar.setPos(place.position, true);
    avatar.setMapPos(place.cell.col, place.cell.row);
    avatar.setParentMap(place.map);
}

/// The steps that every avatar takes before it is drawn: made, dressed, placed and seen by its map's camera.
Npc* prepareAvatar(WSCommand command, const PlayerPlace& place) {
    Npc* avatar = GameHooks::instance->addNewOtherPlayer(place.userId);
    if (!avatar) {
        log::warning("{} cannot show player {}", commandName(command), place.userId);
        return nullptr;
    }
    avatar->setCardFrames(place.cardId);
    standAt(*avatar, place);
    avatar->setCameraMask(place.map->cameraMask(), true);
    return avatar;
}

Npc* spawnAvatar(WSCommand command, const PlayerPlace& place) {
    Npc* avatar = prepareAvatar(command, place);
    if (avatar) {
        place.map->addChild(avatar);
    }
    return avatar;
}

void showPartyIcon(Npc& avatar, const PlayerPlace& place) {
    const SocializeSystem& team = *SocializeSystem::instance;
    if (place.map->mapId == kTeamHomeMapId && team.partying && team.willJoinParty(place.userId)) {
        avatar.setPartyIconVisible(true);
    }
}

/// A member in the team home is also in its map's table, where the team finds its figures and their party icons.
void spawnMember(WSCommand command, const PlayerPlace& place) {
    Npc* avatar = prepareAvatar(command, place);
    if (!avatar) {
        return;
    }
    place.map->registerObject(MapObjectKind::Npc, kOtherPlayerIdBase + place.userId, avatar);
    place.map->addChild(avatar);
    showPartyIcon(*avatar, place);
}

/// The game box shows every connected player from the login on, in no map's table. When such a player is met in the
/// team home, the avatar moves onto its node and into its table as if the team home had spawned it.
void enterTeamHome(Npc& avatar, const PlayerPlace& place) {
    const int id = kOtherPlayerIdBase + place.userId;
    if (place.map->mapId != kTeamHomeMapId || place.map->objectsOf(MapObjectKind::Npc).contains(id)) {
        return;
    }
    if (avatar.parent() != place.map) {
        const Ref<Npc> kept(&avatar);
        avatar.removeFromParent(false);
        place.map->addChild(&avatar);
    }
    avatar.setParentMap(place.map);
    place.map->registerObject(MapObjectKind::Npc, id, &avatar);
    showPartyIcon(avatar, place);
}

/// A member's record, unless it names a map that is not loaded, a place off it or a card that the game does not know.
std::optional<PlayerPlace> memberPlaceOf(WSCommand command, const Json& record) {
    std::optional<PlayerPlace> place = placeOf(command, record);
    if (place && !CharacterSystem::instance->getTemplate(place->cardId)) {
        log::warning("{} skips player {}, whose record names no known card: {}", commandName(command), place->userId,
                     record.dump());
        return std::nullopt;
    }
    return place;
}

std::optional<PlayerPlace> readPlace(WSCommand command, const std::string& payload) {
    return placeOf(command, Json::parse(payload));
}

}  // namespace

void WSManager::processGetGameBoxPlayerList(const std::string& payload) {
    const Json list = Json::parse(payload);
    for (const Json& record : list.items()) {
        if (const std::optional<PlayerPlace> place = placeOf(WSCommand::GET_GAMEBOX_PLAYER_LIST, record)) {
            spawnAvatar(WSCommand::GET_GAMEBOX_PLAYER_LIST, *place);
        }
    }
}

// A second entry of the same player takes the avatar away.
void WSManager::processEnterGameBox(const std::string& payload) {
    const std::optional<PlayerPlace> place = readPlace(WSCommand::ENTER_GAMEBOX_CALLBACK, payload);
    if (!place) {
        return;
    }
    if (GameHooks::instance->getOtherPlayer(place->userId)) {
        return GameHooks::instance->removeOtherPlayer(place->userId);
    }
    spawnAvatar(WSCommand::ENTER_GAMEBOX_CALLBACK, *place);
}

// The avatar finds its way on the map it is now recorded on, but stays drawn on the node it stands on.
void WSManager::processGameBoxMoveCallBack(const std::string& payload) {
    if (!GameHooks::instance->isRunning()) {
        return;
    }
    const std::optional<PlayerPlace> place = readPlace(WSCommand::GAMEBOX_MOVE_CALLBACK, payload);
    if (!place) {
        return;
    }
    Npc* avatar = GameHooks::instance->getOtherPlayer(place->userId);
    if (!avatar) {
        spawnAvatar(WSCommand::GAMEBOX_MOVE_CALLBACK, *place);
        return;
    }
    if (avatar->parentMap.get() != place->map) {
        avatar->setParentMap(place->map);
    }
    avatar->moveToDest(place->position);
}

// Leaving the team home takes the avatar away, unless the player is a guest there.
void WSManager::processTransmittingCallBack(const std::string& payload) {
    const Json record = Json::parse(payload);
    Npc* avatar = GameHooks::instance->getOtherPlayer(record["uid"].asInt());
    if (!avatar) {
        return;
    }
    const GameMap* home = avatar->parentMap.get();
    if (home && home->mapId == kTeamHomeMapId && !SocializeSystem::instance->isGuest()) {
        return GameHooks::instance->removeOtherPlayer(record["uid"].asInt());
    }
    const std::optional<PlayerPlace> place = placeOf(WSCommand::TRANSMITTING_CALLBACK, record);
    if (!place) {
        return;
    }
    avatar->removeFromParent();
    place->map->addChild(avatar);
    standAt(*avatar, *place);
    // A walk that was still on its way led to a place on the map that the avatar has left.
    avatar->endTravel();
}

void WSManager::processExitGameBoxCallBack(const std::string& payload) {
    const std::optional<int> userId = parseInt(payload);
    if (!userId) {
        return logRejected(WSCommand::EXIT_GAMEBOX_CALLBACK, payload);
    }
    GameHooks::instance->removeOtherPlayer(*userId);
}

// Entering and leaving alike flip the gathering place's switch and put the player where the server says.
void WSManager::processPlayerGatheringPlacePosCallback(const std::string& payload) {
    if (!GameHooks::instance->isRunning()) {
        return;
    }
    const Json place = Json::parse(payload);
    const int mapId = place["mapIndex"].asInt();
    const std::optional<Vec2> position = positionOf(place["position"]);
    if (const std::string_view fault = faultOf(GameHooks::instance->getMapById(mapId), position); !fault.empty()) {
        return log::warning("{} does not move the player, whose place {}: {}", commandName(WSCommand::ENTER_ZOVIRUVE),
                            fault, payload);
    }
    if (const GameMap* town = GameHooks::instance->getMapById(GatheringPlace::kMapId)) {
        for (Building* building : town->getBuildingList()) {
            if (auto* gathering = dynamic_cast<GatheringPlace*>(building);
                gathering && building->buildingId == GatheringPlace::kItemId) {
                gathering->closeSwitch();
                break;
            }
        }
    }
    Player::instance->validateServerPos(mapId, position->x, position->y);
}

// An avatar already there jumps to its place at once; the player's own record is no avatar.
void WSManager::processOtherMemberPos(const std::string& payload) {
    if (!GameHooks::instance->isRunning()) {
        return;
    }
    const Json list = Json::parse(payload);
    if (!list.isArray()) {
        return logRejected(WSCommand::GET_ZOVIRUVE_POSITION, payload);
    }
    for (const Json& record : list.items()) {
        if (record["uid"].asInt64() == GameHooks::instance->userId) {
            continue;
        }
        const std::optional<PlayerPlace> place = memberPlaceOf(WSCommand::GET_ZOVIRUVE_POSITION, record);
        if (!place) {
            continue;
        }
        if (Npc* avatar = GameHooks::instance->getOtherPlayer(place->userId)) {
            enterTeamHome(*avatar, *place);
            avatar->setPos(place->position, true);
            avatar->setMapPos(place->cell.col, place->cell.row);
        } else {
            spawnMember(WSCommand::GET_ZOVIRUVE_POSITION, *place);
        }
    }
}

void WSManager::processOtherMemberPosCallback(const std::string& payload) {
    const std::optional<PlayerPlace> place = memberPlaceOf(WSCommand::ZOVIRUVE_POSITION_CALLBACK, Json::parse(payload));
    if (!place) {
        return;
    }
    Npc* avatar = GameHooks::instance->getOtherPlayer(place->userId);
    if (!avatar) {
        return spawnMember(WSCommand::ZOVIRUVE_POSITION_CALLBACK, *place);
    }
    enterTeamHome(*avatar, *place);
    if (avatar->parentMap.get() != place->map) {
        avatar->setParentMap(place->map);
    }
    if (avatar->cardId != place->cardId) {
        avatar->setCardFrames(place->cardId);
    }
    avatar->moveToDest(place->position);
}

}  // namespace kyv
