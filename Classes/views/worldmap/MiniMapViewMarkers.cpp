/*
 * Puts the movable and the fixed marks on the world map: the player, the NPCs, building names,
 * teleport circles and traps, and the list of NPCs at the side. The layers and mapLayers_ have to
 * exist first. placePlayer comes before generateByBuild, because it notes the building that the
 * player is in and markBuilding puts the player's marker on that building. After that followMovers
 * keeps the markers of outdoor movers in place.
 */
#include <algorithm>
#include <vector>

#include "actors/animals/HuntingTrap.h"
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "core/MainGame.h"
#include "engine/ui/Text.h"
#include "foundation/Tables.h"
#include "foundation/ui/Placing.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"
#include "views/worldmap/MiniMapView.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"
#include "world/objects/buildings/BuildingDataProvider.h"

namespace kyv {
namespace {

constexpr std::string_view kNameFont = "fonts/SiYuanSongTi.otf";
constexpr int kGuidedCircleMapId = 6;
// Names the picture of any trap that is not a HuntingTrap.
constexpr int kCrabcageItemId = 6001;
// NPCs with higher ids are left out of the side list but still get their markers on the map.
constexpr int kLastListedNpcId = 5000;

constexpr int kNameOrder = 5;
// Among the pins of markerLayer_ the player's lies above those of the NPCs.
constexpr int kNpcOrder = 7;
constexpr int kPlayerOrder = 9;

// An object that is on no map gives 0.
int mapIdOf(const MapObject& object) { return object.parentMap ? object.parentMap->mapId : 0; }

// The building whose interior is the given map, or null when no building is entered for it.
Building* holderOf(int interiorMapId) {
    const auto& holders = MainGame::instance->interiorMapBuildings;
    const auto found = holders.find(interiorMapId);
    return found == holders.end() ? nullptr : found->second.get();
}

/// The map position that many cells above the middle of the footprint's top edge.
Vec2 aboveRoof(const Building& building, int cells = 0) {
    // buildingEntry must not be null. getPos is the footprint's lower left corner and y goes down,
    // so upwards is minus. A building 4 cells wide and 3 high, with cells = 2, gives a point 2
    // cells right of the corner and 5 above it.
    const BuildingEntry& entry = *building.buildingEntry;
    return building.getPos() + Vec2{entry.mapOccupyWidth * kTileSize / 2, -(entry.mapOccupyHeight + cells) * kTileSize};
}

// The first mission in the list that passes either test decides, so the order of the list matters
// when an NPC has both one to finish and one to start. Missions that start by themselves get no
// mark before they are ongoing. Null means no mark.
const char* questMarkOf(int npcId) {
    MissionSystem& missions = *MissionSystem::instance;
    for (const Mission* mission : missions.getMissionByNpcId(npcId)) {
        if (mission->finishScript != 0 && missions.isInOngoingList(mission->missionId)) {
            return "Minimap/wenhao_renwu.png";
        }
        if (!mission->autoStart && mission->triggerScript != 0 && missions.isInLeftList(mission->missionId)) {
            return "Minimap/gantan_renwu.png";
        }
    }
    return nullptr;
}

ui::Text& addName(Node& parent, const std::string& name, float fontSize, Vec2 top) {
    ui::Text& label = addAt<ui::Text>(parent, top, {0.5f, 1}, name, kNameFont, fontSize);
    label.setTextColor(kBlack);
    label.setOutline(kWhite, 2);
    return label;
}

/// Two buildings side by side would run their names together: from the top of the map down, and from the left
/// within a row, a name that meets one already placed moves down under it.
void keepNamesApart(std::vector<ui::Text*>& names) {
    constexpr float kGap = 2;
    // The container's y goes up, so the greater maxY is the higher name.
    std::ranges::sort(names, [](const ui::Text* a, const ui::Text* b) {
        const Rect boxA = a->boundingBox();
        const Rect boxB = b->boundingBox();
        return boxA.maxY() != boxB.maxY() ? boxA.maxY() > boxB.maxY() : boxA.x < boxB.x;
    });
    for (auto name = names.begin(); name != names.end(); ++name) {
        // A name is tested only against those before it, which no longer move. Going down may
        // bring it onto one that it had already passed, so the tests repeat until a whole round
        // moves nothing. Each move goes further down, so the loop ends.
        for (bool moved = true; moved;) {
            moved = false;
            for (auto placed = names.begin(); placed != name; ++placed) {
                const Rect box = (*name)->boundingBox();
                const Rect other = (*placed)->boundingBox();
                // Names that merely touch do not count as meeting. If the placed name spans y 100
                // to 130 and this one 95 to 125, it drops by 25 + 2 and spans 68 to 98.
                if (box.x < other.maxX() && other.x < box.maxX() && box.y < other.maxY() && other.y < box.maxY()) {
                    (*name)->setY((*name)->y() - (box.maxY() - other.y) - kGap);
                    moved = true;
                }
            }
        }
    }
}

}  // namespace

// Both pictures are placed by their lower left corners, while the point is where the middle of the
// pin's lower edge belongs. For a pin 60 wide at x 300 the left edge is 270, and a portraitShift
// of 2 puts the portrait at 272. The shift has to be set before this is called.
void MiniMapView::Marker::moveTo(Vec2 point) const {
    pin->setPosition({point.x - pin->size().width / 2, point.y});
    portrait->setPosition(pin->position() + Vec2{portraitShift, 24});
}

// The new marker still lies at the layers' origin, so the caller has to move it. The order applies
// to the pin only.
MiniMapView::Marker MiniMapView::addMarker(std::string_view pin, std::string_view portrait, int order) {
    Marker marker{&addAt<ui::Image>(*markerLayer_, {}, {}, pin), &addAt<ui::Image>(*avatarLayer_, {}, {}, portrait)};
    marker.pin->setLocalOrder(order);
    marker.portrait->setScale(0.6f);
    return marker;
}

// On a map with its own picture the player gets a marker at once. Indoors only the building is
// noted and centred on, and the marker follows when markBuilding meets that building. Anywhere in
// the mines counts as being in the building that leads to the mine entrance. If neither applies,
// the view goes to the focusPoint_ it had.
void MiniMapView::placePlayer() {
    const int mapId = MainGame::instance->getCurrentMapId();
    if (hasOwnMiniMap(mapId)) {
        createPlayerUI(mapId, Player::instance->pos);
    } else if ((playerBuilding_ = holderOf(Player::instance->isInMineMap() ? kMineEntranceMapId : mapId))) {
        focusPoint_ = pointOf(mapIdOf(*playerBuilding_), playerBuilding_->getPos()).value_or(focusPoint_);
    }
    scrollBothToCenter(focusPoint_);
}

void MiniMapView::createPlayerUI(int mapId, Vec2 position) {
    const std::optional<Vec2> point = pointOf(mapId, position);
    if (!point) {
        return;
    }
    const CharacterCard* card = CharacterSystem::instance->getCurrentCard();
    playerMarker_ = addMarker("Minimap/touxiang_wanjia.png", card ? card->avatarFrame : "", kPlayerOrder);
    playerMarker_->pin->setName("player");
    playerMarker_->portrait->setName("player");
    playerMarker_->portraitShift = 2;
    playerMarker_->moveTo(focusPoint_ = *point);
}

// Gives nothing, and draws nothing, when the map is not shown. The quest mark is a child of the
// pin, so it moves along with it, and it is chosen once, when the marker is made.
std::optional<MiniMapView::Marker> MiniMapView::createNpcUI(int mapId, Vec2 position, int npcId) {
    const std::optional<Vec2> point = pointOf(mapId, position);
    if (!point) {
        return std::nullopt;
    }
    const Marker marker = addMarker("Minimap/touxiang_npc.png", fmt::format("npc_avatar_{}", npcId), kNpcOrder);
    marker.pin->setTag(npcId);
    marker.portrait->setTag(npcId);
    marker.moveTo(*point);
    if (const char* picture = questMarkOf(npcId)) {
        ui::Image& mark = marker.pin->add<ui::Image>(picture);
        mark.setScale(0.7f);
        mark.setNormalizedPosition({0.5f, 1.2f});
    }
    return marker;
}

// Sorts the NPCs into those outdoors and those in a building, goes through the buildings of the
// shown maps, and only then adds the outdoor markers. An NPC on a map that is neither shown nor
// some building's interior gets no marker.
void MiniMapView::generateByBuild() {
    const MainGame& game = *MainGame::instance;
    std::vector<Npc*> outdoors;
    // By the building's item id: of several under one kind of roof, the last is shown.
    std::map<int, Npc*> indoors;
    std::vector<ui::Text*> names;
    for (Npc* npc : game.getNpcList()) {
        if (hasOwnMiniMap(mapIdOf(*npc))) {
            outdoors.push_back(npc);
        } else if (const Building* holder = holderOf(mapIdOf(*npc))) {
            indoors[holder->buildingId] = npc;
        }
    }
    for (const auto& [mapId, layer] : mapLayers_) {
        // Every map in mapLayers_ has to be loaded by now, since the result is used without a
        // test.
        const GameMap& map = *game.getMapById(mapId);
        for (const auto& [id, object] : map.objectsOf(MapObjectKind::Building)) {
            Building* building = map.getBuildingById(id);
            // This check also keeps aboveRoof from meeting a building without an entry.
            if (!building || !building->buildingEntry ||
                !ItemProvider::instance->checkItemInTag(ItemTag::MinimapBuilding, building->buildingId)) {
                continue;
            }
            // Extracting uses the NPC up: of several buildings with the same item id only the
            // first one met gets the marker. It is not entered in npcMarkers_, so it stays on the
            // roof.
            if (const auto inside = indoors.extract(building->buildingId)) {
                createNpcUI(mapId, aboveRoof(*building, 2), inside.mapped()->npcId);
            }
            if (ui::Text* name = markBuilding(map, *building)) {
                names.push_back(name);
            }
        }
    }
    // The names are sorted against each other, so all maps have to be done first.
    keepNamesApart(names);
    for (Npc* npc : outdoors) {
        if (const std::optional<Marker> marker = createNpcUI(mapIdOf(*npc), npc->getPos(), npc->npcId)) {
            npcMarkers_.emplace_back(npc, *marker);
        }
    }
}

// The player's marker and the circle's icon do not depend on the item template, so they come
// before the return for a missing one.
ui::Text* MiniMapView::markBuilding(const GameMap& map, Building& building) {
    const Vec2 roof = aboveRoof(building);
    if (&building == playerBuilding_) {
        createPlayerUI(map.mapId, roof);
    }
    if (building.buildingId == kTeleportCircleItemId) {
        createTpTips(map.mapId, building, *pointOf(map.mapId, roof));
    }
    const Item* item = ItemProvider::instance->getTemplate(building.buildingId);
    if (!item) {
        return nullptr;
    }
    // The point is the middle of the footprint's lower edge, and the name hangs below it.
    ui::Text& name = addName(*nameLayer_, item->name, 28, *pointOf(map.mapId, {roof.x, building.getPos().y}));
    name.setLocalOrder(kNameOrder);
    return &name;
}

void MiniMapView::createTpTips(int mapId, Building& circle, Vec2 point) {
    ui::Image& icon = addAt<ui::Image>(*markerLayer_, point, {0.5f, 0}, "Minimap/chuansongzhen.png");
    icon.setName(fmt::format("circle{}", mapId));
    // The building may be gone by the time the icon is tapped, so only a weak reference is kept.
    onReleaseOf(icon, [this, mapId, target = Weak<Building>(&circle)] {
        if (target) {
            tp(mapId, *target);
        }
    });
    // The first circle found on that map is kept. scrollToTpGuidePos depends on the point noted
    // here.
    if (mapId == kGuidedCircleMapId && !tpGuideIcon) {
        tpGuideIcon = &icon;
        tpGuidePoint_ = point;
    }
}

void MiniMapView::markTraps() {
    for (const auto& [mapId, layer] : mapLayers_) {
        for (const MapObjectKind kind : {MapObjectKind::HuntingTrap, MapObjectKind::Crabcage}) {
            for (const auto& [id, object] : MainGame::instance->getMapById(mapId)->objectsOf(kind)) {
                const auto* trap = dynamic_cast<const HuntingTrap*>(object.get());
                ui::Image& icon =
                    addAt<ui::Image>(*markerLayer_, *pointOf(mapId, object->getPos()), {0.5f, 0},
                                     fmt::format("Minimap/xl_{}.png", trap ? trap->trapItemId : kCrabcageItemId));
                icon.setScale(0.3f);
                icon.setTouchEnabled(true);
            }
        }
    }
}

void MiniMapView::generateNpcList() {
    std::vector<Npc*> npcs = MainGame::instance->getNpcList();
    std::erase_if(npcs, [](const Npc* npc) { return npc->npcId > kLastListedNpcId; });

    ui::ScrollView& list = addAt<ui::ScrollView>(widget("bg"), {1385, 1015}, {0, 1}, Size{130, 950});
    // Ten NPCs ask for a height of 1480. The rows below are 147 apart, so the tenth plate's top
    // lies 1323 under the first.
    list.setInnerSize({130, 145 * npcs.size() + 30});
    // It lies over the map's right edge, which an empty list leaves to the map's taps and drags.
    list.setTouchEnabled(!npcs.empty());
    // Three layers put all portraits over all plates and all names over both, whatever overlaps
    // from row to row.
    Node& plates = list.add<ui::Layout>();
    Node& portraits = list.add<ui::Layout>();
    Node& names = list.add<ui::Layout>();
    float top = list.innerSize().height;
    for (const Npc* npc : npcs) {
        const Rect plate = addAt<ui::Image>(plates, {10, top}, {0, 1}, "Minimap/npcBg.png").boundingBox();
        ui::Image& portrait =
            addAt<ui::Image>(portraits, {8, top + 5}, {0, 1}, fmt::format("npc_avatar_{}", npc->npcId));
        portrait.setScale(0.7f);
        // The id is captured rather than the pointer, so the handler does not depend on the NPC
        // still being there.
        onReleaseOf(portrait, [npcId = npc->npcId] { Player::instance->setCompassTarget(npcId); });
        addName(names, Npc::getNpcNameById(npc->npcId), 26, {plate.center().x, plate.y + 12});
        top -= 147;
    }
}

// While the player walks about indoors pointOf gives nothing, so the marker stays on the building.
// An NPC that is gone, or has left the shown maps, likewise leaves its marker where it last stood.
void MiniMapView::followMovers() {
    if (playerMarker_ && Player::instance->isMoving()) {
        if (const std::optional<Vec2> point = pointOf(MainGame::instance->getCurrentMapId(), Player::instance->pos)) {
            playerMarker_->moveTo(focusPoint_ = *point);
        }
    }
    for (const auto& [npc, marker] : npcMarkers_) {
        if (const std::optional<Vec2> point = npc ? pointOf(mapIdOf(*npc), npc->getPos()) : std::nullopt) {
            marker.moveTo(*point);
        }
    }
}

}  // namespace kyv
