// Scene changes named by buttons, and their registration.
#include "engine/core/engine_types.h"
#include "platform/registry.h"
#include "platform/scenes.h"

namespace bb {

void SceneLink::Open() {
  if (background)
    Scenes::LoadAsync(scene);
  else
    Scenes::Load(scene);
}

void RegisterSceneTypes() {
  TypeRegistry::Global()
      .Register<SceneLink>("SceneLink")
      .Field("scene", &SceneLink::scene)
      .Field("background", &SceneLink::background)
      .Op("Open", &SceneLink::Open);
}

}  // namespace bb
