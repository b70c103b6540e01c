/*
 * Loads the running scene again once changes to its file or its prefabs have settled. Run collects
 * the folder changes, and Concerns decides whether they matter to the running scene. The prepare
 * step, on the loading worker, removes the copies of surviving objects that are already alive and
 * gathers the prefab files used; its second half stores that set, which later Concerns calls
 * consult. Run and the worker share the kept names through a locked block that Run must fill
 * before it requests the load.
 */
#include "engine/dev/scene_reload.h"

#include <any>
#include <string_view>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/engine_access.h"
#include "engine/scenes/scene_manager.h"
#include "platform/log.h"

namespace bb::dev {
namespace {

/// Every prefab file named in a prefab chain ("monkey.json > fist.json").
void AddChain(const std::shared_ptr<const std::string>& chain, std::set<std::string>& out) {
  // No chain means the object or field did not come from a prefab.
  if (!chain) return;
  constexpr std::string_view kLink = " > ";
  std::string_view rest = *chain;
  for (;;) {
    // For "monkey.json > fist.json" the link is found at 11, "monkey.json" is added and 14
    // characters go; the second search finds nothing, so substr takes all of "fist.json" and the
    // loop ends.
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

/// Leaves out of `scene` its top-level objects marked to survive loads whose names are in
/// `kept`, with everything under them.
void LeaveOut(PreparedScene& scene, const std::set<std::string>& kept) {
  // Old index to new index, -1 for an object left out. With a kept root A, its child B and another
  // root C, this ends as {-1, -1, 0}.
  std::vector<int> moved(scene.objects.size(), -1);
  std::vector<PreparedObject> objects;
  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    const PreparedObject& o = scene.objects[i];
    // Parents come before their children: a child of a left-out object has no new place.
    const bool out = o.parent < 0 ? o.survive && kept.count(o.name) > 0 : moved[static_cast<std::size_t>(o.parent)] < 0;
    if (out) continue;
    moved[i] = static_cast<int>(objects.size());
    objects.push_back(o);
    objects.back().parent = o.parent < 0 ? -1 : moved[static_cast<std::size_t>(o.parent)];
  }
  // Nothing was left out, so every index still holds. The objects were copied above, not moved,
  // which is why the scene is still whole here.
  if (objects.size() == scene.objects.size()) return;
  std::vector<int> movedScope(scene.scopes.size(), -1);
  std::vector<PrefabScope> scopes;
  for (std::size_t i = 0; i < scene.scopes.size(); ++i) {
    // A scope goes with its root object; those that stay close up the gaps, so they need a
    // renumbering table of their own.
    const int root = moved[static_cast<std::size_t>(scene.scopes[i].root)];
    if (root < 0) continue;
    movedScope[i] = static_cast<int>(scopes.size());
    scopes.push_back({root, scene.scopes[i].rootName});
  }
  // Fields name their scope by index and would point at the wrong one after the gaps closed. A
  // negative scope means none and is left alone.
  for (PreparedObject& o : objects)
    for (PreparedComponent& c : o.components)
      for (PreparedField& f : c.fields)
        if (f.scope >= 0) f.scope = movedScope[static_cast<std::size_t>(f.scope)];
  scene.objects = std::move(objects);
  scene.scopes = std::move(scopes);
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

// The worker's half of the prepare step captures a share of kept_ and not the reloader itself, so
// the lock in that block is all the two threads need to agree on.
SceneReloader::SceneReloader(Engine& engine, SceneManager& scenes)
    : engine_(engine), scenes_(scenes), prefabsDir_(scenes.prefabsDir().lexically_normal()) {
  // A set, as several scenes may lie in one folder and each folder is to be watched once.
  std::set<std::filesystem::path> folders;
  for (const SceneEntry& e : scenes.sceneCatalog()) folders.insert(e.file.parent_path().lexically_normal());
  if (!prefabsDir_.empty() && std::filesystem::is_directory(prefabsDir_)) folders.insert(prefabsDir_);
  for (auto& folder : folders) watcher_.Watch(folder);
  // Worked out on the worker with the rest of the load, kept once the scene is switched in.
  scenes.AddPrepareStep({kPrefabsStep,
                         [kept = kept_](PreparedScene& scene) {
                           {
                             std::lock_guard<std::mutex> hold(kept->lock);
                             // Loads of other scenes pass through whole, as only the index noted
                             // by Run matches.
                             if (scene.entry.index == kept->scene) LeaveOut(scene, kept->names);
                           }
                           // Gathered after LeaveOut, so a prefab used by nothing but left-out
                           // objects is not in the set.
                           scene.results[kPrefabsStep] = PrefabsOf(scene);
                         },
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
  // Paths are compared as written, without asking the disk. A prefab has to lie directly in the
  // prefabs folder and be among those in use.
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
  // Noted before the early return below, so that changes made during a reload are not lost.
  spell_.Note(watcher_.TakeChanges(), now);
  // A reload on its way is let finish first: what changed meanwhile is read by the next one.
  if (load_ && !load_->isDone()) return;
  // The reload is over, whether or not it succeeded: with -1 in place, a later ordinary load of
  // this scene keeps its own copies of the surviving objects.
  if (load_) {
    std::lock_guard<std::mutex> hold(kept_->lock);
    kept_->scene = -1;
  }
  load_.reset();
  const std::set<std::filesystem::path> settled = spell_.TakeSettled(now);
  // Settled changes have been taken out by now, so those that do not concern the running scene are
  // dropped here.
  if (settled.empty() || !Concerns(settled)) return;
  const SceneEntry* running = scenes_.FindScene(scenes_.activeSceneIndex());
  if (!running) return;
  Log::Info("Hot reload: " + Names(settled) + " changed; loading scene " + std::to_string(running->index) +
            (running->name.empty() ? "" : " (" + running->name + ")") + " again");
  {
    // Filled before RequestLoad, as the worker may read it as soon as the load is asked for.
    std::lock_guard<std::mutex> hold(kept_->lock);
    kept_->scene = running->index;
    kept_->names.clear();
    // Takes the live counterparts of what LeaveOut tests: parentless survivors, matched by name
    // alone. Staged objects belong to a scene not yet switched in and do not count as alive.
    for (GameObject* o : engine_.Objects())
      if (o->survivesSceneLoads() && !o->isDestroyed() && !o->transform().parent() && !EngineAccess::Staged(*o))
        kept_->names.insert(o->name());
  }
  load_ = scenes_.RequestLoad(*running, true);
  ++reloads_;
}

}  // namespace bb::dev
