#include "world/mines/LightSystemController.h"

#include <algorithm>
#include <array>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tiles.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/missions/MissionSystem.h"
#include "world/GameMap.h"
#include "world/objects/props/MapLight.h"
#include "world/objects/props/WallDecor.h"

namespace kyv {
namespace {

using Kind = MapObjectKind;
using Vec4 = std::array<float, 4>;

constexpr const char* kVertexFile = "shader/simulatedLight.vert";
constexpr const char* kFragmentFile = "shader/simulatedLight_test.frag";
constexpr const char* kDarkPicture = "res/bg/fadeBg.png";
constexpr float kDarkZ = 0.4f;
constexpr int kDarkOrder = 100;
constexpr int kLitLamp = MapLight::kLitItemId;
constexpr int kUnlitLamp = 49004;
/// The shader's lengths are parts of the darkness's side, which is this many pixels of a lamp's reach, times these.
constexpr float kReach = 1800;
constexpr float kLampShare = 0.35f;
constexpr float kTorchShare = 0.14f;
/// Slots without a lamp.
constexpr float kNoLamp = -99;
constexpr float kNoVector = -999;
/// What the first half of a lamp pair holds in its second until the pair is complete.
constexpr float kPendingHalf = 0.2f;

GameMap* currentMap() { return GameHooks::instance ? GameHooks::instance->currentMap.get() : nullptr; }

/// The side of the square darkness: the longer side of the map, in pixels.
float sideOf(const GameMap& map) { return static_cast<float>(std::max(map.width, map.height) * kTileSize); }

Vec2 aspectOf(const GameMap& map) {
    const auto width = static_cast<float>(map.width);
    const auto height = static_cast<float>(map.height);
    if (width > height) {
        return {width / height, 1};
    }
    return width < height ? Vec2{1, height / width} : Vec2{1, 1};
}

/// The lamps' places, two to a vector, and the empty slots after the last lit one.
void setLamps(engine::Shader& state, const GameMap& map, float side) {
    Vec4 pending{};
    int lit = 0;
    for (const auto& [id, object] : map.objectsOf(Kind::Light)) {
        const auto* lamp = dynamic_cast<const MapLight*>(object.get());
        if (!lamp || !lamp->lit) {
            continue;
        }
        if (lit == LightSystemController::kMaxLamps) {
            break;
        }
        ++lit;
        const float x = static_cast<float>((lamp->mapCol + 1) * kTileSize + kTileSize / 2) / side;
        const float y = static_cast<float>(lamp->mapRow * kTileSize - kTileSize / 2) / side;
        if (lit % 2 == 1) {
            pending = {x, y, kPendingHalf, kPendingHalf};
        } else {
            state.setUniform(fmt::format("light_{}{}", lit - 1, lit), Vec4{pending[0], pending[1], x, y});
        }
    }
    state.setUniform("lightRadius", kReach / side * kLampShare);
    for (int slot = lit + 1; slot <= LightSystemController::kMaxLamps; ++slot) {
        state.setUniform(fmt::format("lightVec2_{}", slot), Vec2{kNoVector, kNoVector});
        if (slot % 2 == 1) {
            pending = {kNoLamp, kNoLamp, kNoLamp, kNoLamp};
        } else {
            state.setUniform(fmt::format("light_{}{}", slot - 1, slot), Vec4{pending[0], pending[1], kNoLamp, kNoLamp});
            pending = {kNoLamp, kNoLamp, kNoLamp, kNoLamp};
        }
        state.setUniform(fmt::format("test_{}", slot), 0.f);
    }
}

/// The program, made once and kept by name; null, and logged, when it cannot be drawn with.
Ref<engine::ShaderProgram> lightProgram() {
    Ref<engine::ShaderProgram> program = engine::programs::find(LightSystemController::kProgramName);
    if (!program) {
        std::optional<std::string> vertex = engine::files::read(kVertexFile);
        std::optional<std::string> fragment = engine::files::read(kFragmentFile);
        if (!vertex || !fragment) {
            log::missing("shader", vertex ? kFragmentFile : kVertexFile);
            return nullptr;
        }
        program = make<engine::ShaderProgram>(std::move(*vertex), std::move(*fragment));
        engine::programs::keep(LightSystemController::kProgramName, program);
    }
    if (!program->build()) {
        // Drawn with the standard shader instead, the darkness would be a black square over the map.
        log::warning("the mines have no darkness: the program {} does not compile",
                     LightSystemController::kProgramName);
        return nullptr;
    }
    return program;
}

void rejectLamp(std::string_view what, std::string_view payload) {
    log::warning("rejected lamp reply ({}): {}", what, payload.substr(0, 200));
}

}  // namespace

LightSystemController* LightSystemController::getInstance() {
    static LightSystemController instance;
    return &instance;
}

void LightSystemController::clear() {
    LightSystemController& light = *getInstance();
    light.releaseShader();
    light = {};
}

void LightSystemController::update(float) {
    engine::Sprite* layer = darkLayer.get();
    if (!layer || !lightState || !GameHooks::instance) {
        return;
    }
    const Vec2 avatar = GameHooks::instance->avatarPosition();
    const Size size = layer->size();
    lightState->setUniform("playerLight", Vec2{avatar.x / size.width, (avatar.y - kTileSize) / size.height});
    lightState->setUniform("playerRadius", torchRadius);
}

// The darkness

void LightSystemController::createDrakLayer() {
    GameMap* map = currentMap();
    if (!map) {
        return;
    }
    const Ref<engine::ShaderProgram> program = lightProgram();
    if (!program) {
        return;
    }
    if (!lightState) {
        lightState = make<engine::Shader>(program);
    }
    if (!darkLayer) {
        const float side = sideOf(*map);
        const Ref<engine::Sprite> layer = make<engine::Sprite>(kDarkPicture);
        layer->setAnchor({0, 0});
        layer->setSize({side, side});
        layer->setPosition({0, -side});
        layer->setCameraMask(kWorldCameraMask);
        layer->setZ(kDarkZ);
        layer->setShader(lightState);
        layer->setBlend(engine::Blend::StraightAlpha);
        GameHooks::instance->gameNode().addChild(layer, kDarkOrder);
        darkLayer = layer;
    }
    updateDrakLayer();
}

void LightSystemController::updateDrakLayer() {
    engine::Sprite* layer = darkLayer.get();
    if (!layer || !lightState) {
        return createDrakLayer();
    }
    GameMap* map = currentMap();
    if (!map) {
        return;
    }
    const float side = sideOf(*map);
    layer->setSize({side, side});
    layer->setPosition({0, -side});
    lightState->setUniform("aspect", aspectOf(*map));
    setLamps(*lightState, *map, side);
    usePlayerFire(-1);
}

void LightSystemController::releaseShader() {
    if (engine::Sprite* layer = darkLayer.get()) {
        layer->removeFromParent();
    }
    darkLayer = nullptr;
}

// The torch

void LightSystemController::usePlayerFire(int itemId) {
    const engine::Sprite* layer = darkLayer.get();
    if (!layer) {
        return;
    }
    if (itemId == -1 && !torchOn) {
        return closePlayerFire();
    }
    if (itemId != -1) {
        torchItemId = itemId;
        torchOn = true;
    }
    const Size size = layer->size();
    torchRadius = kReach / std::max(size.width, size.height) * kTorchShare;
}

void LightSystemController::closePlayerFire() {
    torchOn = false;
    torchRadius = kNoTorch;
}

// Lamps

void LightSystemController::setLightOn(int slotPlusOne, int col, int row) {
    if (RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::LIGHT_THE_LAMP, slotPlusOne, col, row);
    }
}

void LightSystemController::getLightStateList(int mapId) {
    if (RequestHooks::instance) {
        RequestHooks::instance->request(WSCommand::GET_LIGHT_STATE, mapId);
    }
}

void LightSystemController::callBackLightOn(const std::string& payload) {
    const Fields fields(payload);
    const std::optional<int> mapId = parseInt(fields[0]);
    const std::optional<int> lampId = parseInt(fields[1]);
    if (fields.size() != 2 || !mapId || !lampId) {
        return rejectLamp("not a map and a lamp", payload);
    }
    GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(*mapId) : nullptr;
    if (!map) {
        return rejectLamp("no such map", payload);
    }
    if (!map->setLightState(*lampId, kLitLamp)) {
        return rejectLamp("no such lamp", payload);
    }
    if (MissionSystem::instance) {
        MissionSystem::instance->lightTheLamp(*mapId);
    }
    updateDrakLayer();
}

void LightSystemController::callBackLightStateList(const std::string& payload) {
    const Fields fields(payload, '*', 2);
    if (fields.size() != 2) {
        return rejectLamp("no '*'", payload);
    }
    if (fields[1] == "{}") {
        return;
    }
    const std::optional<int> mapId = parseInt(fields[0]);
    const std::optional<engine::Json> lit = engine::Json::tryParse(fields[1]);
    const bool numbers = lit && lit->isArray() && std::ranges::all_of(lit->items(), &engine::Json::isInteger);
    if (!mapId || !numbers) {
        return rejectLamp("not a map and a list of lamps", payload);
    }
    GameMap* map = GameHooks::instance ? GameHooks::instance->getMapById(*mapId) : nullptr;
    if (!map) {
        return rejectLamp("no such map", payload);
    }
    const std::vector<int> litIds = lit->asInts();
    map->removeAllLightProp();
    for (const auto& [id, object] : GameMap::ObjectTable(map->objectsOf(Kind::WallDecor))) {
        const auto* decor = dynamic_cast<const WallDecor*>(object.get());
        if (!decor || !decor->isLight) {
            continue;
        }
        // A lamp's light is kept one cell left of its decoration, where the light's picture and the shader's lamp
        // places count from.
        const int col = static_cast<int>(decor->getPos().x) / kTileSize - 1;
        const int row = static_cast<int>(decor->getPos().y) / kTileSize - 1;
        map->spawnLightEffect(col, row, std::ranges::find(litIds, id) != litIds.end() ? kLitLamp : kUnlitLamp, id);
    }
}

}  // namespace kyv
