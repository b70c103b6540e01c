#include "engine/app/engine_setup.h"

#include "engine/app/engine_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera_director.h"
#include "engine/render/draw_registry.h"
#include "engine/scenes/scene_manager.h"

namespace bb {

void RegisterEngineTypes() {
  RegisterUiTypes();
  RegisterInputTypes();
  RegisterRenderTypes();
  RegisterPhysicsTypes();
}

std::unique_ptr<Engine> CreateEngine(const EngineSetup& setup) {
  Engine::Options options;
  options.headless = setup.headless;
  auto engine = std::make_unique<Engine>(options);
  // Before any scene: what the scenes enable registers with these as it is enabled.
  engine->AddSubsystem(std::make_unique<render::DrawRegistry>());
  engine->AddSubsystem(std::make_unique<render::CameraDirector>());
  engine->AddSubsystem(std::make_unique<physics::PhysicsWorld>());
  SceneManager::Install(*engine, setup.scenesDir);
  return engine;
}

}  // namespace bb
