#include "world/mines/LightSystemController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/render/Canvas.h"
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
constexpr engine::Blend kDarkBlend = engine::Blend::StraightAlpha;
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

/// Put after the first line of both stages of the light program, they make them the program of the parts of the
/// darkness that no light reaches, and that of the parts where at most two lamps can be the nearest.
constexpr std::string_view kDarkOnly = "#define DARK_ONLY\n";
constexpr std::string_view kLampPair = "#define LAMP_PAIR\n";
/// The slot that names no lamp, in a part drawn with the pair program.
constexpr std::uint8_t kNoLampSlot = 6;
/// How many times a part of the light is halved, at most, before it is drawn with every lamp.
constexpr int kMostHalvings = 10;

/// The darkness over a map, drawn in parts, each by the program that does least for its pixels. Inside the square
/// around a light's circle the lights are worked out, and where at most two lamps can be the nearest, by a program
/// that looks at those two alone; everywhere else the darkness is one colour, which a program without the lights'
/// sums draws as the others would. The parts follow the light program's uniforms, so they always draw what it would.
class DarkSprite final : public engine::Sprite {
public:
    using Sprite::Sprite;

    /// The program with every lamp, that of the parts where two of them can be the nearest, and that of the parts
    /// that no light reaches. Without the last two, the first draws all of it; without the second, every lit part.
    void setShaders(const Ref<engine::Shader>& light, const Ref<engine::Shader>& pair,
                    const Ref<engine::Shader>& dark) {
        setShader(light.get());
        light_ = light;
        pair_ = pair;
        dark_ = dark;
    }

protected:
    void draw(engine::Canvas& canvas) override;

private:
    /// The lights as the light program reads them: places and radii in parts of the side, from the top-left corner
    /// down; an empty slot lies far off, and a torch that is out has no radius.
    struct Lights {
        std::array<Vec2, LightSystemController::kMaxLamps> lamps;
        float lampRadius = 0;
        Vec2 torch;
        float torchRadius = 0;
    };
    /// A part of the darkness, {left, top, width, height} in places, and the slots of the two lamps that it needs.
    struct Part {
        Rect places;
        std::array<std::uint8_t, 2> lamps{kNoLampSlot, kNoLampSlot};
    };
    struct Parts {
        std::vector<Rect> dark;
        std::vector<Part> pairs;
        std::vector<Rect> lit;
    };

    Lights lights() const;
    /// The squares around the circles, inside the darkness.
    static std::vector<Rect> litSquares(const Lights& lights);
    static Parts parts(const Lights& lights);
    /// Halves `area` until at most two lamps can be the nearest in each half.
    static void splitLight(const Lights& lights, const Rect& area, int halvings, Parts& parts);

    Ref<engine::Shader> light_;
    Ref<engine::Shader> pair_;
    Ref<engine::Shader> dark_;
};

DarkSprite::Lights DarkSprite::lights() const {
    const auto& uniforms = light_->uniforms();
    const auto valuesOf = [&](std::string_view name, std::size_t count) {
        const auto found = uniforms.find(name);
        return found != uniforms.end() && found->second.size() == count ? std::span<const float>(found->second)
                                                                        : std::span<const float>();
    };
    Lights lights;
    lights.lamps.fill({kNoLamp, kNoLamp});
    for (std::size_t pair = 0; 2 * pair < lights.lamps.size(); ++pair) {
        const std::span<const float> places = valuesOf(fmt::format("light_{}{}", 2 * pair + 1, 2 * pair + 2), 4);
        if (!places.empty()) {
            lights.lamps[2 * pair] = {places[0], places[1]};
            lights.lamps[2 * pair + 1] = {places[2], places[3]};
        }
    }
    if (const std::span<const float> radius = valuesOf("lightRadius", 1); !radius.empty()) {
        lights.lampRadius = radius[0];
    }
    const std::span<const float> torch = valuesOf("playerLight", 2);
    const std::span<const float> torchRadius = valuesOf("playerRadius", 1);
    if (!torch.empty() && !torchRadius.empty()) {
        lights.torch = {torch[0], torch[1]};
        lights.torchRadius = torchRadius[0];
    }
    return lights;
}

std::vector<Rect> DarkSprite::litSquares(const Lights& lights) {
    std::vector<Rect> squares;
    squares.reserve(lights.lamps.size() + 1);
    const auto add = [&](Vec2 centre, float radius) {
        if (radius <= 0) {
            return;
        }
        const Rect square =
            Rect{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}.intersection({0, 0, 1, 1});
        if (!square.empty()) {
            squares.push_back(square);
        }
    };
    for (const Vec2 lamp : lights.lamps) {
        add(lamp, lights.lampRadius);
    }
    add(lights.torch, lights.torchRadius);
    return squares;
}

// The darkness is cut into bands at the squares' top and bottom edges; in each band the squares that span it are
// joined into runs of light, and what lies between them is dark. Every pixel of a square is worked out, so each comes
// out as it would from one quad over the whole map.
DarkSprite::Parts DarkSprite::parts(const Lights& lights) {
    const std::vector<Rect> squares = litSquares(lights);
    std::vector<float> edges{0, 1};
    edges.reserve(2 * squares.size() + 2);
    for (const Rect& square : squares) {
        edges.insert(edges.end(), {square.y, square.maxY()});
    }
    std::ranges::sort(edges);
    edges.erase(std::ranges::unique(edges).begin(), edges.end());

    Parts parts;
    std::vector<std::pair<float, float>> runs;
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const float top = edges[band];
        const float bottom = edges[band + 1];
        runs.clear();
        for (const Rect& square : squares) {
            if (square.y <= top && square.maxY() >= bottom) {
                runs.emplace_back(square.x, square.maxX());
            }
        }
        std::ranges::sort(runs);
        float left = 0;
        for (std::size_t run = 0; run < runs.size();) {
            const float start = runs[run].first;
            float end = runs[run].second;
            for (++run; run < runs.size() && runs[run].first <= end; ++run) {
                end = std::max(end, runs[run].second);
            }
            if (start > left) {
                parts.dark.emplace_back(left, top, start - left, bottom - top);
            }
            splitLight(lights, {start, top, end - start, bottom - top}, 0, parts);
            left = end;
        }
        if (left < 1) {
            parts.dark.emplace_back(left, top, 1 - left, bottom - top);
        }
    }
    return parts;
}

// A lamp can be the nearest somewhere in the area only if its least distance to the area is no more than the
// greatest distance of some lamp, and it counts only if it reaches the area at all: where another is the nearest and
// reaches nothing, every lamp's share is whole, with or without it. An area that no light reaches is dark.
void DarkSprite::splitLight(const Lights& lights, const Rect& area, int halvings, Parts& parts) {
    const auto squaredFrom = [&](Vec2 light, bool farthest) {
        const float dx = farthest ? std::max(light.x - area.x, area.maxX() - light.x)
                                  : std::max({area.x - light.x, 0.f, light.x - area.maxX()});
        const float dy = farthest ? std::max(light.y - area.y, area.maxY() - light.y)
                                  : std::max({area.y - light.y, 0.f, light.y - area.maxY()});
        return dx * dx + dy * dy;
    };
    float nearestFarthest = std::numeric_limits<float>::max();
    for (const Vec2 lamp : lights.lamps) {
        nearestFarthest = std::min(nearestFarthest, squaredFrom(lamp, true));
    }
    Part part{area};
    int count = 0;
    for (std::size_t slot = 0; slot < lights.lamps.size(); ++slot) {
        const float nearest = squaredFrom(lights.lamps[slot], false);
        if (nearest >= lights.lampRadius * lights.lampRadius || nearest > nearestFarthest) {
            continue;
        }
        if (count == 2) {
            if (halvings == kMostHalvings) {
                parts.lit.push_back(area);
                return;
            }
            const bool across = area.width >= area.height;
            const float width = across ? area.width / 2 : area.width;
            const float height = across ? area.height : area.height / 2;
            splitLight(lights, {area.x, area.y, width, height}, halvings + 1, parts);
            splitLight(lights, {across ? area.x + width : area.x, across ? area.y : area.y + height, width, height},
                       halvings + 1, parts);
            return;
        }
        part.lamps[count++] = static_cast<std::uint8_t>(slot);
    }
    const float torchReach = lights.torchRadius * lights.torchRadius;
    if (count == 0 && (lights.torchRadius <= 0 || squaredFrom(lights.torch, false) >= torchReach)) {
        parts.dark.push_back(area);
        return;
    }
    parts.pairs.push_back(part);
}

void DarkSprite::draw(engine::Canvas& canvas) {
    engine::SpriteFrame* picture = frame();
    if (!dark_ || !picture || !picture->texture) {
        return Sprite::draw(canvas);
    }
    const Size whole = size();
    const auto areaOf = [&](const Rect& places) {
        return Rect{places.x * whole.width, (1 - places.maxY()) * whole.height, places.width * whole.width,
                    places.height * whole.height};
    };
    const Parts drawn = parts(lights());
    const engine::Material darkMaterial{picture->texture, kDarkBlend, dark_.get()};
    for (const Rect& places : drawn.dark) {
        canvas.quad(areaOf(places), places, darkMaterial);
    }
    const engine::Material litMaterial{picture->texture, kDarkBlend, light_.get()};
    if (pair_ && !drawn.pairs.empty()) {
        // The pair program reads the lights as the one with every lamp does.
        for (const auto& [name, values] : light_->uniforms()) {
            if (values.size() == 1) {
                pair_->setUniform(name, values[0]);
            } else if (values.size() == 2) {
                pair_->setUniform(name, Vec2{values[0], values[1]});
            } else if (values.size() == 4) {
                pair_->setUniform(name, Vec4{values[0], values[1], values[2], values[3]});
            }
        }
    }
    const engine::Material pairMaterial{picture->texture, kDarkBlend, pair_.get()};
    for (const Part& part : drawn.pairs) {
        if (pair_) {
            canvas.quad(areaOf(part.places), part.places, pairMaterial, {part.lamps[0], part.lamps[1], 0, 255});
        } else {
            canvas.quad(areaOf(part.places), part.places, litMaterial);
        }
    }
    for (const Rect& places : drawn.lit) {
        canvas.quad(areaOf(places), places, litMaterial);
    }
}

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

/// `source` with `define` after its first line, the version's.
std::string withDefine(std::string source, std::string_view define) {
    const std::size_t firstLine = source.find('\n');
    source.insert(firstLine == std::string::npos ? source.size() : firstLine + 1, define);
    return source;
}

/// A program of the two stages' files, made once and kept by `name`; null, and logged, when it cannot be drawn with.
Ref<engine::ShaderProgram> lightProgram(const char* name, std::string_view define) {
    Ref<engine::ShaderProgram> program = engine::programs::find(name);
    if (!program) {
        std::optional<std::string> vertex = engine::files::read(kVertexFile);
        std::optional<std::string> fragment = engine::files::read(kFragmentFile);
        if (!vertex || !fragment) {
            log::missing("shader", vertex ? kFragmentFile : kVertexFile);
            return nullptr;
        }
        program = make<engine::ShaderProgram>(withDefine(std::move(*vertex), define),
                                              withDefine(std::move(*fragment), define));
        engine::programs::keep(name, program);
    }
    if (!program->build()) {
        log::warning("the program {} does not compile", name);
        return nullptr;
    }
    return program;
}

Ref<engine::Shader> partShader(const char* name, std::string_view define) {
    const Ref<engine::ShaderProgram> program = lightProgram(name, define);
    return program ? make<engine::Shader>(program) : nullptr;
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
    const Ref<engine::ShaderProgram> program = lightProgram(kProgramName, "");
    if (!program) {
        // Drawn with the standard shader instead, the darkness would be a black square over the map.
        log::warning("the mines have no darkness");
        return;
    }
    if (!lightState) {
        lightState = make<engine::Shader>(program);
    }
    if (!darkLayer) {
        const float side = sideOf(*map);
        const Ref<DarkSprite> layer = make<DarkSprite>(kDarkPicture);
        layer->setShaders(lightState, partShader(kPairProgramName, kLampPair), partShader(kDarkProgramName, kDarkOnly));
        layer->setAnchor({0, 0});
        layer->setSize({side, side});
        layer->setPosition({0, -side});
        layer->setCameraMask(kWorldCameraMask);
        layer->setZ(kDarkZ);
        layer->setBlend(kDarkBlend);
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
