/*
 * Finds or installs an engine's draw registry and camera director, and picks the main camera among
 * those enabled. Both Of functions add their subsystem on first use, so the Current functions
 * return null only when no engine runs.
 */
#include "engine/render/draw_registry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera_director.h"

namespace bb::render {

DrawRegistry& DrawRegistry::Of(Engine& engine) {
  if (auto* r = engine.GetSubsystem<DrawRegistry>()) return *r;
  return engine.AddSubsystem(std::make_unique<DrawRegistry>());
}

DrawRegistry* DrawRegistry::Current() {
  Engine* e = Engine::Current();
  return e ? &Of(*e) : nullptr;
}

CameraDirector& CameraDirector::Of(Engine& engine) {
  if (auto* d = engine.GetSubsystem<CameraDirector>()) return *d;
  return engine.AddSubsystem(std::make_unique<CameraDirector>());
}

CameraDirector* CameraDirector::Current() {
  Engine* e = Engine::Current();
  return e ? &Of(*e) : nullptr;
}

void CameraDirector::Enabled(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraDirector::Disabled(Camera& camera) { std::erase(cameras_, &camera); }

Camera* CameraDirector::Main() const {
  Camera* best = nullptr;
  // Only a strictly higher priority replaces the choice, so the camera enabled earlier wins a tie.
  for (Camera* c : cameras_)
    if (!best || c->priority > best->priority) best = c;
  return best;
}

}  // namespace bb::render
