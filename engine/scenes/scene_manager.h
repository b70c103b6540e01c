#pragma once
/// The scenes subsystem: the catalog of scene files, loads at once or in the background, the
/// switch at the end of a frame, and building objects from documents (copies included).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/subsystem.h"
#include "platform/scenes.h"

namespace bb {

/// Where a scene comes from: its build index, name and file.
struct SceneEntry {
  int index = -1;
  std::string name;
  std::filesystem::path file;
};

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

 private:
  struct PendingLoad;
  void ScanScenes();
  /// Builds the new scene, then tears the old one down and wakes the new one. A document that
  /// does not build leaves the old scene as it was and returns false.
  bool SwitchTo(const SceneEntry& entry, const nlohmann::json* document);

  Engine& engine_;
  std::filesystem::path scenesDir_;
  std::vector<SceneEntry> catalog_;
  int activeIndex_ = -1;
  std::string activeName_;
  std::vector<std::shared_ptr<PendingLoad>> pendingLoads_;
};

}  // namespace bb
