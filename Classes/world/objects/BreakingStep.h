#pragma once

#include <utility>

namespace kyv {

/// The frame of a map object that breaks up once the server has reported it gone: the farm's rocks and trunks and the
/// mines' rocks. Object workers.
///
/// The object's `State` names five steps, in this order: whole; shaken by a blow until `animTimer` runs out; breaking,
/// which hands `breakUp` to the main thread for after the pass; crumbling until `crumbled` (`animTimer`) holds; and
/// gone, when it is destroyed after the pass. A report waits while the object is out of the scene, and is taken only
/// while it is whole or shaken. The object names this a friend, for its own hand-over to the main thread.
template <typename Object>
struct BreakingStep {
    template <typename State, typename BreakUp>
    static void run(Object& object, State& state, float dt, bool (*crumbled)(float timer), BreakUp breakUp) {
        constexpr State kWhole{0};
        constexpr State kShaken{1};
        constexpr State kBreaking{2};
        constexpr State kCrumbling{3};
        constexpr State kGone{4};
        if (!object.isInScene()) {
            return;
        }
        if (state <= kShaken && object.takeDeathReport()) {
            state = kBreaking;
        }
        switch (state) {
            case kWhole: break;
            case kShaken:
                object.animTimer -= dt;
                if (object.animTimer < 0) {
                    state = kWhole;
                }
                break;
            case kBreaking:
                object.animTimer = 0;
                state = kCrumbling;
                object.afterPass(std::move(breakUp));
                break;
            case kCrumbling:
                object.animTimer += dt;
                if (crumbled(object.animTimer)) {
                    state = kGone;
                }
                break;
            case kGone: object.afterPass([&object] { object.destroy(); }); break;
        }
    }
};

}  // namespace kyv
