#include "engine/app/engine_setup.h"

#include "engine/app/engine_types.h"
#include "engine/scenes/scene_manager.h"

namespace bb {

void RegisterEngineTypes() {
  RegisterUiTypes();
  RegisterInputTypes();
  RegisterRenderTypes();
}

std::unique_ptr<Engine> CreateEngine(const EngineSetup& setup) {
  Engine::Options options;
  options.headless = setup.headless;
  auto engine = std::make_unique<Engine>(options);
  SceneManager::Install(*engine, setup.scenesDir);
  return engine;
}

}  // namespace bb
