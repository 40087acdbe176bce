#pragma once

#include <functional>

#include "actors/npc/Npc.h"

namespace kyv {

/// A cut-scene's own copy of an NPC: it never wanders, and only stands, walks to a pixel and lies down. It is never in
/// the NPC registry. `update` runs on the object workers; the rest on the main thread.
class UnrealNpc : public Npc {
public:
    static constexpr int kPathfindingBase = 1 << 25;

    /// Null when the actor cannot be made.
    static Ref<UnrealNpc> create();

    void update(float dt) override;
    int getPathfindingId() const override { return kPathfindingBase + npcId; }
    /// The actor walks through the avatar.
    virtual bool checkPlayerCollision(float x, float y) const;

    /// Walks to the pixel and, on arrival, ends the cut-scene's step.
    void moveToPos(float x, float y);
    /// Walks there and tells nobody.
    void moveToPosAsyn(float x, float y);
    void moveCallbackForMovieShow();
    /// The lying frames, the same for every NPC.
    void initLieDownSpr();
    /// Stands it on a pixel, and on the cell under it.
    void placeAt(Vec2 position);
    bool hasArrivalCallback() const { return static_cast<bool>(onArrive); }

    /// Where the last walk goes, from the moment it is asked for; where the actor was placed before any.
    Vec2 targetPos;

private:
    void startWalk(Vec2 target, bool tellShow);
    void walk();
    void arrive();

    std::function<void()> onArrive;
};

}  // namespace kyv
