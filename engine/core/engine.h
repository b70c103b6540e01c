#pragma once
/// The engine's world and frame loop: every scene object, the clocks, the frame's phases and
/// the subsystems that run in them, timed routines and delayed calls, destruction. One Engine
/// is current at a time; the platform functions (Time::, GameObject::Find, ...) act on it.
///
/// The order of one frame is written once, in engine/core/subsystem.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/hook_list.h"
#include "engine/core/scheduler.h"
#include "engine/core/subsystem.h"
#include "platform/objects.h"
#include "platform/time.h"

namespace bb {

class Engine {
 public:
  struct Options {
    bool headless = true;
  };

  Engine() : Engine(Options{}) {}
  explicit Engine(Options options);
  /// Shuts down (if not done yet): subsystems stop, then every object gets its OnDisable and
  /// OnDestroy hooks.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine the platform functions act on (the last one created and still alive).
  static Engine* Current();

  // --- Subsystems and the frame loop ------------------------------------------------------
  /// Adds a subsystem; it runs in its phases after those added before it.
  template <class T>
  T& AddSubsystem(std::unique_ptr<T> subsystem) {
    T& ref = *subsystem;
    AddSubsystemImpl(std::move(subsystem));
    return ref;
  }
  /// The subsystem of type `T`, or nullptr when none was added.
  template <class T>
  T* GetSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  /// Runs one whole frame that lasted `realSeconds` of real time.
  void Frame(double realSeconds);
  /// Queues `fn` to run on the frame loop's thread at the start of the next frame of the
  /// current engine. Safe from any thread, whatever engine is current or being torn down: it
  /// is how other threads hand work to the game. Dropped while no engine runs.
  static void Post(std::function<void()> fn);
  /// Runs whatever other threads posted (the frame does this in its input phase).
  void RunPosted();
  /// The app goes to the background (true) or returns (false): OnApplicationPause of every
  /// enabled component, then the subsystems.
  void SetAppPaused(bool paused);
  /// Stops every subsystem (last added first), then tears the world down. Idempotent.
  void Shutdown();
  bool quitRequested = false;
  bool headless() const { return options_.headless; }

  // --- Clocks -----------------------------------------------------------------------------
  std::uint64_t frame() const { return clock_.frame; }
  double realTime() const { return clock_.realTime; }
  double gameTime() const { return clock_.gameTime; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

  // --- Objects ----------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent, bool active);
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
  /// Runs the activation hooks of a subtree that has become active in hierarchy.
  void ActivateSubtree(GameObject& object);
  /// Deactivates and destroys a subtree at once and unhooks it from its parent.
  void TearDown(GameObject& object);
  /// Runs due delayed destructions and the destruction queue, then releases what was torn
  /// down (its handles read null from then on).
  void RunDestroys();
  /// Objects were marked destroyed outside a teardown (a discarded build): the next
  /// RunDestroys releases them.
  void ReleaseDiscarded() { releaseDue_ = true; }

  /// While building (a scene, a copy), objects and components get no hooks; the builder
  /// activates what it made once it is whole.
  void BeginBuilding() { ++building_; }
  void EndBuilding() { --building_; }
  bool building() const { return building_ > 0; }

  // --- Routines and delayed calls --------------------------------------------------------
  Scheduler& scheduler() { return scheduler_; }

 private:
  struct PendingDestroy {
    std::weak_ptr<GameObject> object;
    double due;
  };

  void AddSubsystemImpl(std::unique_ptr<Subsystem> subsystem);
  void RunPhase(Phase phase, float step);
  void RunStarts();
  void RunPass(detail::HookList& list, const char* what, void (Component::*hook)());
  void DestroySubtree(GameObject& object);
  void DeactivateSubtree(GameObject& object);
  void Enable(detail::ComponentState& state);
  void Disable(detail::ComponentState& state);
  void Register(std::shared_ptr<GameObject> object);

  Options options_;
  Engine* previous_ = nullptr;
  bool shutDown_ = false;

  FrameClock clock_;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double physicsAccumulator_ = 0;

  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Subsystem*> byPhase_[static_cast<int>(Phase::Render) + 1];

  std::vector<std::shared_ptr<GameObject>> objects_;
  /// Some object was destroyed since the last release: only then is the object list swept.
  bool releaseDue_ = false;
  std::unordered_map<std::uint64_t, std::weak_ptr<GameObject>> byId_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<PendingDestroy> delayedDestroys_;
  int building_ = 0;

  // Components waiting for Start, and those taking each per-frame hook, in the engine's order.
  detail::HookList starts_, fixedUpdates_, updates_, lateUpdates_;
  Scheduler scheduler_{clock_};
};

}  // namespace bb
