#pragma once

#include <array>

#include "world/objects/MapObject.h"

namespace kyv {

/// A rock or ore chest in the mines. Steps on the object workers, and rests while it is out of the scene.
///
/// It breaks when the server reports its cell broken (`deathPending`), once the avatar's blow at it has landed
/// (`waitAction`); what the break changes beyond the rock itself runs on the main thread after the pass.
class Mine : public MapObject {
public:
    enum class State { Idle, Hit, Breaking, Crumbling, Gone };
    /// A rock's item id is this and its kind, which its cell keeps.
    static constexpr int kFirstItemId = 29000;

    Mine() : MapObject(OutOfScene::Rests) {}

    /// The skeleton that a rock item shows.
    static int spineNumberOf(int itemId);

    void initState();
    /// True when `power` breaks through it, or when it is breaking already. Without `hit` it is only asked.
    bool hurt(int power, bool hit);
    /// The map takes the rock away: at once while it is idle or hit; a breaking rock finishes by itself.
    void clearSelf();
    void update(float dt) override;

    int itemId = 0;
    int hardness = 0;
    int hp = 0;
    bool breakable = false;  ///< False for an opened chest.
    bool chest = false;
    bool beingMined = false;  ///< A blow awaits the server's word.
    bool chestRequested = false;
    State state = State::Idle;
    /// "rock_%d_1" to "_4": the cracks of its kind, kept for its figure; nothing shows them yet.
    std::array<Ref<SpriteFrame>, 4> crackFrames;

private:
    template <typename>
    friend struct BreakingStep;

    /// The main thread's share of the break: the cell, the pickaxe's report and what the server found under it.
    void breakUp();
};

}  // namespace kyv
