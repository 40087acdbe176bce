#include "engine/scene/Camera.h"

#include "engine/scene/Stage.h"

namespace engine {

Rect Camera::view() const { return transformToWorld().apply(Rect{{}, windowSize()}); }
Vec2 Camera::screenToWorld(Vec2 screen) const { return toWorld(screen); }
Vec2 Camera::worldToScreen(Vec2 world) const { return toLocal(world); }

void Camera::onEnter() { Stage::get().cameras_.push_back(this); }
void Camera::onExit() { std::erase(Stage::get().cameras_, this); }

}  // namespace engine
