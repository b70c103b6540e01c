#include "engine/core/engine.h"

#include <mutex>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/component_state.h"
#include "engine/core/engine_access.h"
#include "engine/core/guard.h"
#include "platform/log.h"

namespace bb {
namespace {
Engine* g_current = nullptr;
/// Tolerance of the fixed-step accumulator: 1/50 s added up from frame times in doubles must
/// still give exactly 50 steps in a second of 60 frames.
constexpr double kStepSlack = 1e-9;

/// Work other threads handed to the frame loop. It outlives every engine, so a thread posting
/// while an engine goes away meets a closed queue, never a freed one.
struct PostQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
  bool open = false;
};
PostQueue& Posted() {
  static PostQueue queue;
  return queue;
}
}  // namespace

void ReportFailure(const char* what, const Component* component, std::exception_ptr error) {
  std::string where = what;
  if (component) {
    const std::string& type = component->TypeName();
    where += " of " + (type.empty() ? std::string("a component") : type);
    if (detail::ComponentState::Owner(*component)) where += " on '" + component->gameObject().name() + "'";
  }
  std::string reason = "an exception that is not a std::exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  Log::Error(where + " failed: " + reason);
}

Engine::Engine(Options options) : options_(options) {
  previous_ = g_current;
  g_current = this;
  std::lock_guard lock(Posted().mutex);
  Posted().open = true;
}

Engine::~Engine() {
  Shutdown();
  // Subsystems go last-added first, after the world: components unregister from them on the
  // way out.
  while (!subsystems_.empty()) subsystems_.pop_back();
  if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

// --- Subsystems and the frame loop ----------------------------------------------------------

void Engine::AddSubsystemImpl(std::unique_ptr<Subsystem> subsystem) {
  BB_ASSERT(subsystem && "AddSubsystem needs a subsystem");
  for (int p = 0; p <= static_cast<int>(Phase::Render); ++p)
    if (subsystem->phases() & PhaseBit(static_cast<Phase>(p))) byPhase_[p].push_back(subsystem.get());
  subsystems_.push_back(std::move(subsystem));
}

void Engine::RunPhase(Phase phase, float step) {
  // By index: a subsystem may be added while a phase runs (one that installs itself on first
  // use); it takes part from its next phase on.
  auto& list = byPhase_[static_cast<int>(phase)];
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Subsystem* s = list[i];
    GuardHook(s->name(), nullptr, [&] { s->Run(phase, step); });
  }
}

void Engine::Frame(double realSeconds) {
  if (!(realSeconds > 0)) realSeconds = 0;  // negative or NaN: a frame that took no time
  ++clock_.frame;
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  deltaTime_ = static_cast<float>(realSeconds * timeScale_);
  clock_.realTime += realSeconds;
  clock_.gameTime += realSeconds * timeScale_;

  RunPhase(Phase::Input, deltaTime_);
  RunPosted();
  RunStarts();

  physicsAccumulator_ += deltaTime_;
  while (physicsAccumulator_ + kStepSlack >= Time::fixedDeltaTime) {
    physicsAccumulator_ -= Time::fixedDeltaTime;
    RunPass(fixedUpdates_, "FixedUpdate", &Component::FixedUpdate);
    RunPhase(Phase::FixedStep, Time::fixedDeltaTime);
    RunPhase(Phase::Contacts, Time::fixedDeltaTime);
  }

  RunPass(updates_, "Update", &Component::Update);
  RunPhase(Phase::Navigation, deltaTime_);
  RunPhase(Phase::Animation, deltaTime_);
  RunPass(lateUpdates_, "LateUpdate", &Component::LateUpdate);
  scheduler_.RunRoutines();
  scheduler_.RunInvokes();
  RunDestroys();
  RunPhase(Phase::SceneSwitch, deltaTime_);
  RunPhase(Phase::Render, deltaTime_);
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard lock(Posted().mutex);
  if (Posted().open) Posted().work.push_back(std::move(fn));
}

void Engine::RunPosted() {
  if (shutDown_) return;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(Posted().mutex);
    work.swap(Posted().work);
  }
  for (auto& fn : work) Guard("posted call", nullptr, fn);
}

void Engine::RunStarts() {
  starts_.ForEach(detail::NextObjectOrder(), [this](detail::ComponentState& s) {
    starts_.Remove(s);
    if (s.started || !s.enabled) return;
    s.started = true;
    if (s.Has(kHookStart)) GuardHook("Start", s.self, [&s] { s.self->Start(); });
  });
}

void Engine::RunPass(detail::HookList& list, const char* what, void (Component::*hook)()) {
  list.ForEach(detail::NextObjectOrder(), [&](detail::ComponentState& s) {
    if (!s.started || !s.enabled) return;
    Component* c = s.self;
    GuardHook(what, c, [c, hook] { (c->*hook)(); });
  });
}

void Engine::SetAppPaused(bool paused) {
  // Hooks may create or destroy objects: walk a copy, and skip what went meanwhile.
  std::vector<std::shared_ptr<GameObject>> objects = objects_;
  for (auto& o : objects) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    auto components = EngineAccess::Components(*o);
    for (auto& c : components) {
      auto& s = c->state();
      if (!s.enabled || !s.Has(kHookPause)) continue;
      GuardHook("OnApplicationPause", c.get(), [&] { c->OnApplicationPause(paused); });
    }
  }
  for (auto& s : subsystems_) GuardHook(s->name(), nullptr, [&] { s->AppPaused(paused); });
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  {
    // Work posted for this engine is dropped; an engine made after this one opens the queue
    // again.
    std::lock_guard lock(Posted().mutex);
    Posted().open = previous_ != nullptr;
    Posted().work.clear();
  }
  for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it)
    GuardHook((*it)->name(), nullptr, [&] { (*it)->Shutdown(); });
  // Tear down top-level objects in creation order; children go with their parents.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->isDestroyed()) roots.push_back(o.get());
  for (GameObject* root : roots) TearDown(*root);
  destroyQueue_.clear();
  delayedDestroys_.clear();
  objects_.clear();
  byId_.clear();
}

}  // namespace bb
