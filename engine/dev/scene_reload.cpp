#include "engine/dev/scene_reload.h"

#include <any>
#include <string_view>

#include "engine/core/assert.h"
#include "engine/scenes/scene_manager.h"
#include "platform/log.h"

namespace bb::dev {
namespace {

/// Every prefab file named in a prefab chain ("monkey.json > fist.json").
void AddChain(const std::shared_ptr<const std::string>& chain, std::set<std::string>& out) {
  if (!chain) return;
  constexpr std::string_view kLink = " > ";
  std::string_view rest = *chain;
  for (;;) {
    const auto at = rest.find(kLink);
    out.emplace(rest.substr(0, at));
    if (at == std::string_view::npos) return;
    rest.remove_prefix(at + kLink.size());
  }
}

/// The prefab files a prepared scene was made from: every object and field that came out of a
/// prefab says which chain of files it came through.
std::set<std::string> PrefabsOf(const PreparedScene& scene) {
  std::set<std::string> files;
  for (const PreparedObject& o : scene.objects) {
    AddChain(o.origin, files);
    for (const PreparedComponent& c : o.components)
      for (const PreparedField& f : c.fields) AddChain(f.origin, files);
  }
  return files;
}

std::string Names(const std::set<std::filesystem::path>& files) {
  std::string out;
  for (auto& f : files) out += (out.empty() ? "" : ", ") + f.filename().string();
  return out;
}

}  // namespace

SceneReloader& SceneReloader::Install(Engine& engine) {
  SceneManager* scenes = SceneManager::Of(&engine);
  BB_ASSERT(scenes && "the hot reload needs the engine's scenes subsystem");
  return engine.AddSubsystem(std::make_unique<SceneReloader>(engine, *scenes));
}

SceneReloader* SceneReloader::Of(Engine* engine) {
  return engine ? engine->GetSubsystem<SceneReloader>() : nullptr;
}

SceneReloader::SceneReloader(Engine& engine, SceneManager& scenes)
    : engine_(engine), scenes_(scenes), prefabsDir_(scenes.prefabsDir().lexically_normal()) {
  std::set<std::filesystem::path> folders;
  for (const SceneEntry& e : scenes.sceneCatalog()) folders.insert(e.file.parent_path().lexically_normal());
  if (!prefabsDir_.empty() && std::filesystem::is_directory(prefabsDir_)) folders.insert(prefabsDir_);
  for (auto& folder : folders) watcher_.Watch(folder);
  // Worked out on the worker with the rest of the load, kept once the scene is switched in.
  scenes.AddPrepareStep({kPrefabsStep,
                         [](PreparedScene& scene) { scene.results[kPrefabsStep] = PrefabsOf(scene); },
                         [this](const PreparedScene& scene) {
                           auto found = scene.results.find(kPrefabsStep);
                           prefabsInUse_ = found == scene.results.end()
                                               ? std::set<std::string>{}
                                               : std::any_cast<std::set<std::string>>(found->second);
                         }});
}

bool SceneReloader::Concerns(const std::set<std::filesystem::path>& changed) const {
  const SceneEntry* running = scenes_.FindScene(scenes_.activeSceneIndex());
  const std::filesystem::path sceneFile = running ? running->file.lexically_normal() : std::filesystem::path();
  for (const auto& file : changed) {
    if (!sceneFile.empty() && file == sceneFile) return true;
    if (!prefabsDir_.empty() && file.parent_path() == prefabsDir_ &&
        prefabsInUse_.count(file.lexically_relative(prefabsDir_).generic_string()))
      return true;
  }
  return false;
}

void SceneReloader::Run(Phase, float) {
  const double now = engine_.realTime();
  spell_.Note(watcher_.TakeChanges(), now);
  // A reload on its way is let finish first: what changed meanwhile is read by the next one.
  if (load_ && !load_->isDone()) return;
  load_.reset();
  const std::set<std::filesystem::path> settled = spell_.TakeSettled(now);
  if (settled.empty() || !Concerns(settled)) return;
  const SceneEntry* running = scenes_.FindScene(scenes_.activeSceneIndex());
  if (!running) return;
  Log::Info("Hot reload: " + Names(settled) + " changed; loading scene " + std::to_string(running->index) +
            (running->name.empty() ? "" : " (" + running->name + ")") + " again");
  load_ = scenes_.RequestLoad(*running, true);
  ++reloads_;
}

}  // namespace bb::dev
