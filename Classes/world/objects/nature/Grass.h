#pragma once

#include "world/objects/MapObject.h"

namespace kyv {

/// A tuft that rustles as the avatar passes and crumbles when the server reports it cut.
class Grass : public MapObject {
public:
    enum class State { Idle, Swaying, Cut, Crumbling, Gone };

    /// The tuft joins the update set by itself.
    static Ref<Grass> create();
    Grass() : MapObject(OutOfScene::Rests) {}
    void update(float dt) override;

    using MapObject::setSize;
    void setSize(int size);
    /// Whether a sickle of that power can cut it.
    bool reap(float power);

    State grassState = State::Idle;
    float hp = 0;
    float def = 0;
    int grassSize = 0;

private:
    void cut();
};

}  // namespace kyv
