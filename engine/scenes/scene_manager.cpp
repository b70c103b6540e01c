#include "engine/scenes/scene_manager.h"

#include <algorithm>
#include <atomic>
#include <future>

#include "engine/core/assert.h"
#include "engine/core/engine_access.h"
#include "engine/core/free_memory.h"
#include "engine/core/recorder.h"
#include "engine/scenes/scene_builder.h"
#include "engine/scenes/scene_prepare.h"
#include "platform/log.h"

namespace bb {

/// A load waiting for the end of a frame. A background one is prepared on a worker thread,
/// then built a slice per frame, then switched on a later frame.
struct SceneManager::PendingLoad : SceneLoad {
  enum class Stage { Preparing, Building, Ready, Failed };

  SceneEntry entry;
  bool background = false;
  std::vector<std::shared_ptr<const PrepareStep>> steps;
  /// Written by the worker while it prepares, then by the frame loop.
  std::atomic<float> reached{0};
  std::atomic<bool> cancelled{false};
  /// The worker's result. Declared after what the worker writes: destroying the future waits
  /// for the worker, so it never writes into a load that is gone. Without a worker thread it
  /// is deferred: the frame loop runs the preparation when it waits for it.
  std::future<std::shared_ptr<PreparedScene>> prepared;
  bool deferred = false;
  std::shared_ptr<PreparedScene> scene;
  std::unique_ptr<SceneBuilder> builder;
  Stage stage = Stage::Preparing;
  bool done = false;

  float progress() const override { return done ? 1.0f : reached.load(); }
  bool isDone() const override { return done; }
};

SceneManager& SceneManager::Install(Engine& engine, std::filesystem::path scenesDir) {
  return engine.AddSubsystem(std::make_unique<SceneManager>(engine, std::move(scenesDir)));
}

SceneManager* SceneManager::Of(Engine* engine) { return engine ? engine->GetSubsystem<SceneManager>() : nullptr; }

SceneManager::SceneManager(Engine& engine, std::filesystem::path scenesDir)
    : engine_(engine), scenesDir_(std::move(scenesDir)), catalog_(ScanSceneFolder(scenesDir_)) {
  if (!scenesDir_.empty()) prefabsDir_ = (scenesDir_ / ".." / "prefabs").lexically_normal();
}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown() {
  // A worker still preparing stops at its next stage and is waited for; what was built hidden
  // goes with the world, never having run a hook.
  for (auto& p : pendingLoads_) p->cancelled = true;
  for (auto& p : pendingLoads_)
    if (p->prepared.valid() && !p->deferred) p->prepared.wait();  // a deferred one never started
  pendingLoads_.clear();
}

const SceneEntry* SceneManager::FindScene(int index) const {
  for (auto& e : catalog_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* SceneManager::FindScene(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (auto& e : catalog_)
    if (e.name == name) return &e;
  return nullptr;
}

void SceneManager::AddPrepareStep(PrepareStep step) {
  BB_ASSERT(step.prepare && "a prepare step needs its prepare function");
  steps_.push_back(std::make_shared<const PrepareStep>(std::move(step)));
}

std::shared_ptr<const SceneLoad> SceneManager::RequestLoad(const SceneEntry& entry, bool background) {
  for (auto& p : pendingLoads_)
    if (p->entry.index == entry.index && !p->done) return p;  // one load per pending target
  auto load = std::make_shared<PendingLoad>();
  load->entry = entry;
  load->background = background;
  load->steps = steps_;
  if (background) {
    load->deferred = !workerThread_;
    load->prepared = std::async(load->deferred ? std::launch::deferred : std::launch::async, [entry, dir = prefabsDir_, steps = load->steps,
                                                     &reached = load->reached, &cancelled = load->cancelled] {
      return PrepareScene(entry, dir, steps, reached, cancelled);
    });
  }
  pendingLoads_.push_back(load);
  Recorder::Emit({{"kind", "scene_load"}, {"target", entry.name.empty() ? std::to_string(entry.index) : entry.name},
                  {"mode", background ? "background" : "now"}});
  return load;
}

void SceneManager::Run(Phase, float) {
  if (pendingLoads_.empty()) return;
  std::shared_ptr<PendingLoad> load = pendingLoads_.front();
  if (load->background && !Advance(*load)) return;
  // Out of the queue before the switch: hooks that run in it may ask for more loads.
  pendingLoads_.erase(pendingLoads_.begin());
  if (!load->background) BuildNow(*load);
  if (load->stage == PendingLoad::Stage::Ready) Swap(load->entry, load.get());
  load->done = true;
}

void SceneManager::FailLoad(PendingLoad& load, const std::exception& error) {
  Log::Error(std::string("Scene load failed: ") + error.what());
  if (load.builder) {
    load.builder->Discard();
    engine_.RunDestroys();  // releases what was built; it never ran a hook
  }
  load.builder.reset();
  load.scene.reset();
  load.stage = PendingLoad::Stage::Failed;
}

bool SceneManager::Advance(PendingLoad& load) {
  using Stage = PendingLoad::Stage;
  if (load.stage == Stage::Preparing) {
    if (lockstep_ || load.deferred) load.prepared.wait();
    if (load.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    try {
      load.scene = load.prepared.get();
    } catch (const std::exception& e) {
      FailLoad(load, e);
      return true;
    }
    load.builder = std::make_unique<SceneBuilder>(engine_, load.entry.file.string(), SceneBuilder::Outside::SurvivorsOnly);
    load.builder->Begin(load.scene, true);
    load.stage = Stage::Building;
  }
  if (load.stage == Stage::Building) {
    bool built = false;
    try {
      built = load.builder->Continue(lockstep_ ? SceneBuilder::Clock::time_point::max()
                                               : SceneBuilder::Clock::now() + buildBudget_);
    } catch (const std::exception& e) {
      FailLoad(load, e);
      return true;
    }
    load.reached = LoadProgress::kStepsDone + (LoadProgress::kBuilt - LoadProgress::kStepsDone) * load.builder->progress();
    // Built: the switch comes on a later frame, so the frame that switches does nothing else.
    if (built) load.stage = Stage::Ready;
    return false;
  }
  return true;  // ready, or failed
}

void SceneManager::BuildNow(PendingLoad& load) {
  try {
    load.scene = PrepareScene(load.entry, prefabsDir_, load.steps, load.reached, load.cancelled);
    load.builder = std::make_unique<SceneBuilder>(engine_, load.entry.file.string(), SceneBuilder::Outside::SurvivorsOnly);
    load.builder->Begin(load.scene, true);
    load.builder->Continue(SceneBuilder::Clock::time_point::max());
    load.reached = LoadProgress::kBuilt;
    load.stage = PendingLoad::Stage::Ready;
  } catch (const std::exception& e) {
    FailLoad(load, e);
  }
}

void SceneManager::Swap(const SceneEntry& entry, PendingLoad* load) {
  // The new scene exists already, hidden; its references see only its own objects and those
  // kept across loads, never the objects about to go.
  std::vector<GameObject*> roots;
  for (GameObject* o : engine_.Objects())
    if (!o->transform().parent() && !o->survivesSceneLoads() && !EngineAccess::Staged(*o)) roots.push_back(o);
  for (GameObject* root : roots) engine_.TearDown(*root);
  engine_.RunDestroys();
  ReturnFreedMemory();  // the old scene's memory, which the new one (built already) will not fill
  if (load && load->builder) load->builder->Reveal();
  if (load && load->scene)
    for (auto& step : load->steps) {
      if (!step->apply) continue;
      try {
        step->apply(*load->scene);
      } catch (const std::exception& e) {
        Log::Error(load->scene->source + ": prepare step '" + step->name + "' could not be applied: " + e.what());
      }
    }
  activeIndex_ = entry.index;
  activeName_ = entry.name;
  if (load && load->builder)
    for (GameObject* root : load->builder->roots())
      if (root->activeInHierarchy()) engine_.ActivateSubtree(*root);
}

bool SceneManager::LoadSceneNow(int index) {
  SceneEntry empty;
  empty.index = index;
  const SceneEntry* entry = FindScene(index);
  if (!entry) {
    Swap(empty, nullptr);
    return true;
  }
  PendingLoad load;
  load.entry = *entry;
  load.steps = steps_;
  BuildNow(load);
  if (load.stage == PendingLoad::Stage::Ready) {
    Swap(load.entry, &load);
    return true;
  }
  // At start-up there is no old scene to keep: go on in an empty one, the error logged.
  empty.name = entry->name;
  Swap(empty, nullptr);
  return false;
}

void SceneManager::BuildObjects(const nlohmann::json& document, const std::string& source) {
  std::vector<GameObject*> roots = SceneBuilder(engine_, source).Build(document, prefabsDir_);
  for (GameObject* root : roots)
    if (root->activeInHierarchy()) engine_.ActivateSubtree(*root);
}

GameObject* SceneManager::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  engine_.BeginBuilding();
  GameObject* copy = nullptr;
  try {
    copy = SceneBuilder(engine_, "copy of '" + original.name() + "'").Copy(original);
  } catch (const std::exception& e) {
    engine_.EndBuilding();
    Log::Error(e.what());
    return nullptr;
  }
  if (parent) copy->transform().SetParent(parent, false);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  engine_.EndBuilding();
  if (copy->activeInHierarchy()) engine_.ActivateSubtree(*copy);
  return copy;
}

}  // namespace bb
