// Fuzz target: a scene document of any bytes is built into a live engine, or refused with a
// clear error, leaving nothing half built; it never crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_types.h"
#include "engine/app/engine_setup.h"
#include "engine/core/json_limits.h"
#include "engine/core/log_setup.h"
#include "engine/scenes/scene_manager.h"
#include "engine/scenes/scene_reader.h"

namespace {
bb::Engine& FuzzEngine() {
  static std::unique_ptr<bb::Engine> engine = [] {
    bb::LogSetup::Configure({}, "off");
    bb::RegisterAllTypes();
    return bb::CreateEngine({std::filesystem::path(BB_ASSETS_DIR) / "scenes", true});
  }();
  return *engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bb::Engine& engine = FuzzEngine();
  try {
    auto document = bb::ParseJsonNested(std::string(reinterpret_cast<const char*>(data), size), bb::kMaxSceneNesting);
    bb::SceneManager::Of(&engine)->BuildObjects(document, "fuzz.json");
  } catch (const std::exception&) {
  }
  // A few frames with whatever was built, then an empty world for the next input.
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  for (bb::GameObject* o : engine.Objects())
    if (!o->transform().parent()) bb::GameObject::Destroy(o);
  engine.Frame(1.0 / 60);
  return 0;
}
