#pragma once
/// The engine's world and frame loop: every scene object, the clocks, timed routines, delayed
/// calls, destruction and scene switches. One Engine is current at a time; the platform
/// functions (Time::, Scenes::, GameObject::Find, ...) act on it.
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace bb {

/// Where a scene comes from: its build index, name and file.
struct SceneEntry {
  int index = -1;
  std::string name;
  std::filesystem::path file;
};

class Engine {
 public:
  struct Options {
    /// Folder of the scene files; may be empty or missing (then only empty scenes exist).
    std::filesystem::path scenesDir;
    bool headless = true;
  };

  explicit Engine(Options options);
  /// Tears the world down: every object gets its OnDisable and OnDestroy hooks.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine the platform functions act on (the last one created and still alive).
  static Engine* Current();

  // --- Frame loop -----------------------------------------------------------------------
  /// Runs one whole frame that lasted `realSeconds` of real time.
  void Frame(double realSeconds);
  /// Called at the start of every frame, after the clocks advance (input, services, ...).
  std::vector<std::function<void()>> frameStartHooks;
  /// Called once per fixed physics step of `Time::fixedDeltaTime` scaled seconds, before the
  /// frame steps.
  std::vector<std::function<void(float)>> fixedStepHooks;
  /// Called after a scene switch has built the new scene's objects.
  std::vector<std::function<void()>> sceneSwitchHooks;
  bool quitRequested = false;
  bool headless() const { return options_.headless; }

  // --- Clocks -----------------------------------------------------------------------------
  std::uint64_t frame() const { return frame_; }
  double realTime() const { return realTime_; }
  double gameTime() const { return gameTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

  // --- Objects ----------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent, bool active);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent);
  void Destroy(GameObject* object, float delay);
  void KeepAcrossLoads(GameObject* object);
  GameObject* FindActive(std::string_view nameOrPath) const;
  std::vector<GameObject*> FindActiveWithTag(std::string_view tag, bool firstOnly) const;
  /// Any live object by id, active or not (nullptr when destroyed).
  GameObject* ObjectById(std::uint64_t id) const;
  /// Any object by path "A/B/C" from the top level, or by name, active or not.
  /// With `survivorsOnly`, only objects kept alive across scene loads count.
  GameObject* FindAny(std::string_view nameOrPath, bool survivorsOnly = false) const;
  /// Every live object in creation order.
  std::vector<GameObject*> Objects() const;
  std::size_t ObjectCount() const { return objects_.size(); }

  /// Activation and deactivation of a subtree (used by GameObject::SetActive).
  void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
  /// Runs the activation hooks of a newly attached component.
  void OnComponentAttached(GameObject& object, Component& component);
  bool building() const { return building_ > 0; }

  // --- Routines and delayed calls --------------------------------------------------------
  void StartRoutine(Component& component, Routine routine);
  void StopRoutines(Component& component);
  void Invoke(Component& component, std::string_view operation, float delay);
  void CancelInvoke(const Component& component);
  bool IsInvoking(const Component& component, std::string_view operation) const;

  // --- Scenes -----------------------------------------------------------------------------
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

  /// Runs `fn` guarded: an escaping exception is logged with `what`, never propagated.
  static void Guard(const char* what, const Component* component, const std::function<void()>& fn);
  /// The same for the per-frame hooks, without wrapping each call in a std::function.
  template <class F>
  static void GuardHook(const char* what, const Component* component, F&& fn) {
    try {
      fn();
    } catch (...) {
      ReportFailure(what, component, std::current_exception());
    }
  }

 private:
  struct RoutineRecord;
  struct PendingInvoke {
    std::weak_ptr<Component> component;
    std::string operation;
    double due;
    std::uint64_t order;
  };
  struct PendingDestroy {
    std::weak_ptr<GameObject> object;
    double due;
  };
  struct PendingLoad;

  /// Logs what escaped a guarded call.
  static void ReportFailure(const char* what, const Component* component, std::exception_ptr error);

  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines();
  void RunInvokes();
  void RunDestroys();
  void RunSceneSwitch();
  void TearDown(GameObject& object);
  void DestroySubtree(GameObject& object);
  void ActivateSubtree(GameObject& object);
  void DeactivateSubtree(GameObject& object);
  void ResumeRoutine(Component& component, Routine::Handle handle);
  bool RoutineWaitOver(const Routine::promise_type& p) const;
  /// Builds the new scene, then tears the old one down and wakes the new one. A document that
  /// does not build leaves the old scene as it was and returns false.
  bool SwitchTo(const SceneEntry& entry, const nlohmann::json* document);
  void ScanScenes();
  void Register(std::shared_ptr<GameObject> object);

  Options options_;
  Engine* previous_ = nullptr;

  std::uint64_t frame_ = 0;
  double realTime_ = 0, gameTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double physicsAccumulator_ = 0;

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::unordered_map<std::uint64_t, std::weak_ptr<GameObject>> byId_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<PendingDestroy> delayedDestroys_;
  std::vector<PendingInvoke> invokes_;
  std::uint64_t invokeOrder_ = 0;
  std::vector<Routine::Handle> running_;  // routines executing now, innermost last
  int building_ = 0;

  std::vector<SceneEntry> catalog_;
  int activeIndex_ = -1;
  std::string activeName_;
  std::vector<std::shared_ptr<PendingLoad>> pendingLoads_;
};

}  // namespace bb
