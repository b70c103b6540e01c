/*
 * Forwards the public scene calls to the current engine's SceneManager, looked up afresh on every
 * call. Loads by build index or by name, in the background or not, go through one template that
 * finds the scene entry before asking for the load. Without a manager the queries return -1 or an
 * empty name, while loads and copies log an error.
 */
#include "engine/scenes/scene_manager.h"
#include "platform/log.h"
#include "platform/scenes.h"

namespace bb::Scenes {
namespace {
/// A load that never happens, for requests that name no scene.
struct FailedLoad : SceneLoad {
  float progress() const override { return 0; }
  bool isDone() const override { return false; }
};

template <class Key>
std::shared_ptr<const SceneLoad> Request(const Key& key, bool background) {
  SceneManager* scenes = SceneManager::Of(Engine::Current());
  // A missing manager and an unknown scene take the same path and log the same message.
  const SceneEntry* entry = scenes ? scenes->FindScene(key) : nullptr;
  if (!entry) {
    // std::to_string takes no string_view, so the branch must be chosen at compile time.
    if constexpr (std::is_same_v<Key, int>)
      Log::Error("No scene with build index " + std::to_string(key) + " to load");
    else
      Log::Error("No scene named '" + std::string(key) + "' to load");
    // An object rather than null, so callers can poll it; it never reports done.
    return std::make_shared<FailedLoad>();
  }
  return scenes->RequestLoad(*entry, background);
}
}  // namespace

void Load(int buildIndex) { Request(buildIndex, false); }
void Load(std::string_view name) { Request(name, false); }
std::shared_ptr<const SceneLoad> LoadAsync(int buildIndex) { return Request(buildIndex, true); }
std::shared_ptr<const SceneLoad> LoadAsync(std::string_view name) { return Request(name, true); }
int ActiveIndex() {
  SceneManager* scenes = SceneManager::Of(Engine::Current());
  return scenes ? scenes->activeSceneIndex() : -1;
}
std::string ActiveName() {
  SceneManager* scenes = SceneManager::Of(Engine::Current());
  return scenes ? scenes->activeSceneName() : std::string();
}

}  // namespace bb::Scenes

namespace bb {

// Copies are made by the scene builder, which knows how to write every field.
GameObject* GameObject::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  SceneManager* scenes = SceneManager::Of(Engine::Current());
  if (!scenes) {
    Log::Error("Copying an object needs a running engine");
    return nullptr;
  }
  return scenes->Instantiate(original, position, rotation, parent);
}

}  // namespace bb
