#pragma once

#include <map>
#include <utility>

namespace engine {
class Json;
}

namespace kyv {

enum class SpineType { Card = 0, Npc = 1 };

struct SpinePosData {
    int id = 0;
    SpineType kind = SpineType::Card;
    float width = 0;
    float height = 0;
    /// Vertical offsets by anchor number.
    std::map<int, float> anchors;
};

/// The sizes and anchors of the animated portraits of cards and NPCs. Main thread only.
class SpinePosDataProvider {
public:
    static inline SpinePosDataProvider* instance = nullptr;
    static void init();

    /// "/SpinePosData".
    void loadJson(const engine::Json& table);
    const SpinePosData* getPosData(SpineType kind, int id) const;
    /// How far to shift the portrait so that `anchor` lines up.
    float getPosY(SpineType kind, int id, int anchor) const;

private:
    std::map<std::pair<SpineType, int>, SpinePosData> entries_;
};

}  // namespace kyv
