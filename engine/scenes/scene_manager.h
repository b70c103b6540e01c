#pragma once
/// The scenes subsystem: the catalog of scene files, loads at once or in the background, the
/// switch at the end of a frame, and building objects from documents (copies included).
///
/// A background load goes through stages, each raising its progress (scene_prepare.h):
/// prepared on a worker thread (read, parse, prefabs and placements resolved, prepare steps),
/// then built on the frame loop a slice per frame within the build budget, hidden from the game
/// (not found, not drawn, no hooks) while the old scene plays on untouched; on a later frame
/// the switch only swaps: the old scene goes, the new one is revealed and wakes. A load at
/// once does all of it at the end of the frame it was asked in. A load that fails at any stage
/// is logged, naming the file, object and field, and the running scene goes on as it was.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/subsystem.h"
#include "engine/scenes/prepared_scene.h"
#include "engine/scenes/scene_catalog.h"
#include "platform/scenes.h"

namespace bb {

class SceneBuilder;

class SceneManager : public Subsystem {
 public:
  /// Adds the scenes subsystem to `engine`, with the scene files of `scenesDir` (which may be
  /// empty or missing: then only empty scenes exist).
  static SceneManager& Install(Engine& engine, std::filesystem::path scenesDir);
  /// The scenes subsystem of `engine`, or nullptr when it has none.
  static SceneManager* Of(Engine* engine);

  SceneManager(Engine& engine, std::filesystem::path scenesDir);
  ~SceneManager() override;

  const char* name() const override { return "scene switch"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::SceneSwitch); }
  void Run(Phase phase, float step) override;
  /// Stops the workers of pending loads and drops the loads.
  void Shutdown() override;

  const std::vector<SceneEntry>& sceneCatalog() const { return catalog_; }
  const SceneEntry* FindScene(int index) const;
  const SceneEntry* FindScene(std::string_view name) const;
  /// Requests a switch at the end of the frame (`background` prepares it over frames).
  std::shared_ptr<const SceneLoad> RequestLoad(const SceneEntry& entry, bool background);
  /// Switches at once to the scene with this index, or to an empty scene of that index when
  /// no file exists. Used at start-up. Returns false (with an error line) on a bad file.
  bool LoadSceneNow(int index);
  int activeSceneIndex() const { return activeIndex_; }
  const std::string& activeSceneName() const { return activeName_; }
  /// Builds objects described by a scene document into the current world (no switch).
  /// Raises std::runtime_error naming the file and field on a bad document.
  void BuildObjects(const nlohmann::json& document, const std::string& source);
  /// A full copy of `original` (see GameObject::Instantiate); nullptr with an error line when
  /// it cannot be copied.
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent);

  /// The folder of prefab files: "prefabs" next to the scenes folder unless set.
  const std::filesystem::path& prefabsDir() const { return prefabsDir_; }
  void SetPrefabsDir(std::filesystem::path dir) { prefabsDir_ = std::move(dir); }
  /// Frame-loop time a background load may spend building objects in one frame (it always
  /// builds a few, so a zero budget still gets there).
  void SetBuildBudget(std::chrono::microseconds budget) { buildBudget_ = budget; }
  /// In lockstep a background load waits for its worker and builds everything in the frame
  /// after it was asked for, and switches in the frame after that: headless runs, whose frames
  /// take no real time, then see every load switch on the same frame, whatever the machine.
  void SetLockstep(bool on) { lockstep_ = on; }
  /// Without a worker thread (a web page has none) a background load is prepared on the frame
  /// loop, in the frame after it was asked for, and then built a slice per frame as usual.
  /// For loads requested from now on.
  void SetWorkerThread(bool on) { workerThread_ = on; }
  /// Adds a step to the preparation of every load requested from now on.
  void AddPrepareStep(PrepareStep step);

 private:
  struct PendingLoad;
  /// Does a background load's work of this frame; true once it is ready to switch (built on
  /// an earlier frame) or has failed.
  bool Advance(PendingLoad& load);
  /// Prepares and builds a load at once.
  void BuildNow(PendingLoad& load);
  void FailLoad(PendingLoad& load, const std::exception& error);
  /// Tears the old scene down, reveals the new one (built hidden, when there is one) and wakes
  /// it.
  void Swap(const SceneEntry& entry, PendingLoad* load);

  Engine& engine_;
  std::filesystem::path scenesDir_;
  std::filesystem::path prefabsDir_;
  std::vector<SceneEntry> catalog_;
  int activeIndex_ = -1;
  std::string activeName_;
  std::chrono::microseconds buildBudget_{4000};
  bool lockstep_ = false;
  bool workerThread_ = true;
  std::vector<std::shared_ptr<const PrepareStep>> steps_;
  std::vector<std::shared_ptr<PendingLoad>> pendingLoads_;
};

}  // namespace bb
