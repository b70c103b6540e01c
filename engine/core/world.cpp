// The engine's world: creating, finding, activating, deactivating and destroying objects, with
// the lifecycle hooks each of those runs (written once, in order, in platform/objects.h).
#include <algorithm>

#include "engine/core/component_state.h"
#include "engine/core/engine.h"
#include "engine/core/engine_access.h"
#include "engine/core/guard.h"

namespace bb {
namespace {
using EA = EngineAccess;

/// The first active descendant of `o` along `path` ("B/C"); several children may share a name.
GameObject* FindActiveBelow(const GameObject& o, std::string_view path) {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* child : o.transform().children()) {
    if (child->name() != head || !child->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return child;
    if (GameObject* found = FindActiveBelow(*child, path.substr(slash + 1))) return found;
  }
  return nullptr;
}

/// Hooks that need the component to have started first.
constexpr std::uint32_t kFrameHooks = kHookStart | kHookFixedUpdate | kHookUpdate | kHookLateUpdate;
}  // namespace

void Engine::Register(std::shared_ptr<GameObject> object) {
  byId_[object->id()] = object;
  objects_.push_back(std::move(object));
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent, bool active) {
  auto object = std::make_shared<GameObject>(std::move(name));
  GameObject* raw = object.get();
  EA::ActiveSelf(*raw) = active;
  Register(std::move(object));
  if (parent) raw->transform().SetParent(parent, false);
  if (!building_ && raw->activeInHierarchy()) ActivateSubtree(*raw);
  return raw;
}

GameObject* Engine::FindActive(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    std::string_view head = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
      if (o->transform().parent() || o->name() != head || !o->activeInHierarchy()) continue;
      if (GameObject* found = FindActiveBelow(*o, nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
  }
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindActiveWithTag(std::string_view tag, bool firstOnly) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_) {
    if (!o->isDestroyed() && o->tag() == tag && o->activeInHierarchy()) {
      out.push_back(o.get());
      if (firstOnly) break;
    }
  }
  return out;
}

GameObject* Engine::ObjectById(std::uint64_t id) const {
  auto it = byId_.find(id);
  if (it == byId_.end()) return nullptr;
  auto o = it->second.lock();
  return o && !o->isDestroyed() ? o.get() : nullptr;
}

GameObject* Engine::FindAny(std::string_view nameOrPath, bool survivorsOnly) const {
  auto slash = nameOrPath.find('/');
  std::string_view head = nameOrPath.substr(0, slash);
  for (auto& o : objects_) {
    if (o->isDestroyed() || EA::Staged(*o) || o->name() != head) continue;
    if (survivorsOnly && !o->transform().root().survivesSceneLoads()) continue;
    if (slash == std::string_view::npos) return o.get();
    if (o->transform().parent()) continue;
    if (GameObject* found = o->transform().Find(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->isDestroyed()) out.push_back(o.get());
  return out;
}

// --- Activation -----------------------------------------------------------------------------

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
  bool now = object.activeInHierarchy();
  if (now == wasActiveInHierarchy || building_) return;
  if (now)
    ActivateSubtree(object);
  else
    DeactivateSubtree(object);
}

// Both walks may meet objects whose hooks already ran inside a hook's call (a parent's Awake
// that switches a child on, a child created in a hook): each component's own enabled flag
// makes the hooks run once per change, whichever walk gets there first.

void Engine::ActivateSubtree(GameObject& object) {
  if (object.isDestroyed()) return;
  EA::Awakened(object) = true;
  for (std::size_t c = 0; c < EA::Components(object).size(); ++c) {
    if (!object.activeInHierarchy()) return;  // a hook switched it off again
    auto comp = EA::Components(object)[c];
    OnComponentAttached(object, *comp);
  }
  // Copy: hooks may reparent or create children.
  auto children = object.transform().children();
  for (GameObject* child : children)
    if (child->transform().parent() == &object && child->activeInHierarchy()) ActivateSubtree(*child);
}

void Engine::OnComponentAttached(GameObject& object, Component& component) {
  auto& s = component.state();
  if (building_ || !object.activeInHierarchy() || s.destroyed) return;
  if (!s.awakened) {
    s.awakened = true;
    Guard("Awake", &component, [&] { component.Awake(); });
    if (!object.activeInHierarchy() || s.destroyed) return;
  }
  if (s.enabled) return;
  Enable(s);  // before the call: a hook that switches the object off disables it
  Guard("OnEnable", &component, [&] { component.OnEnable(); });
}

void Engine::Enable(detail::ComponentState& s) {
  s.enabled = true;
  if (!s.started && (s.hooks & kFrameHooks)) starts_.Insert(s);
  if (s.Has(kHookFixedUpdate)) fixedUpdates_.Insert(s);
  if (s.Has(kHookUpdate)) updates_.Insert(s);
  if (s.Has(kHookLateUpdate)) lateUpdates_.Insert(s);
}

void Engine::Disable(detail::ComponentState& s) {
  s.enabled = false;
  starts_.Remove(s);
  fixedUpdates_.Remove(s);
  updates_.Remove(s);
  lateUpdates_.Remove(s);
}

void Engine::DeactivateSubtree(GameObject& object) {
  for (std::size_t c = 0; c < EA::Components(object).size(); ++c) {
    auto comp = EA::Components(object)[c];
    scheduler_.StopRoutines(*comp);
    auto& s = comp->state();
    if (!s.enabled) continue;
    Disable(s);
    Guard("OnDisable", comp.get(), [&] { comp->OnDisable(); });
  }
  auto children = object.transform().children();
  for (GameObject* child : children)
    if (child->transform().parent() == &object) DeactivateSubtree(*child);
}

// --- Destruction ----------------------------------------------------------------------------

void Engine::Destroy(GameObject* object, float delay) {
  if (!object || object->isDestroyed()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({object->weak_from_this(), clock_.gameTime + delay});
    return;
  }
  if (std::find(destroyQueue_.begin(), destroyQueue_.end(), object) == destroyQueue_.end())
    destroyQueue_.push_back(object);
}

void Engine::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  // Only whole top-level trees survive; keeping a child keeps its root.
  EA::Survives(object->transform().root()) = true;
}

void Engine::TearDown(GameObject& object) {
  if (object.isDestroyed()) return;
  // Deactivation first (the whole subtree, while it still reads as active), then destruction.
  // Only components that are enabled get OnDisable.
  DeactivateSubtree(object);
  DestroySubtree(object);
  if (GameObject* parent = object.transform().parent()) {
    std::erase(EA::Children(parent->transform()), &object);
    EA::Parent(object.transform()) = nullptr;
  }
}

void Engine::DestroySubtree(GameObject& object) {
  EA::Destroyed(object) = true;
  releaseDue_ = true;
  for (std::size_t c = 0; c < EA::Components(object).size(); ++c) {
    auto comp = EA::Components(object)[c];
    auto& s = comp->state();
    scheduler_.StopRoutines(*comp);
    if (s.awakened) Guard("OnDestroy", comp.get(), [&] { comp->OnDestroy(); });
    s.destroyed = true;
    if (s.enabled) Disable(s);  // OnDestroy may have switched something back on
    scheduler_.StopRoutines(*comp);
  }
  auto children = object.transform().children();
  for (GameObject* child : children) DestroySubtree(*child);
}

void Engine::RunDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    auto o = it->object.lock();
    if (!o || o->isDestroyed()) {
      it = delayedDestroys_.erase(it);
    } else if (clock_.gameTime + kTimerSlack >= it->due) {
      Destroy(o.get(), 0);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destruction hooks may destroy more objects; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Queued objects are released only below, so each pointer is still good here.
    for (GameObject* o : queue) TearDown(*o);
  }
  scheduler_.DropExpired();
  // Release torn-down objects: their handles read null from here on. Most frames destroy
  // nothing, and sweeping thousands of objects for nothing is a frame's largest cost then.
  if (!releaseDue_) return;
  releaseDue_ = false;
  std::vector<std::shared_ptr<GameObject>> gone;
  std::erase_if(objects_, [&](std::shared_ptr<GameObject>& o) {
    if (!o->isDestroyed()) return false;
    byId_.erase(o->id());
    gone.push_back(std::move(o));
    return true;
  });
}

}  // namespace bb
