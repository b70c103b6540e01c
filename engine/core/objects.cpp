/*
 * Builds the object tree: transforms hold local poses and cached world poses, objects own
 * components, and components reach timers through the running engine. A change marks the cached
 * poses of a whole subtree stale, and Recompute later rebuilds one pose from its parent's. Edits
 * that can switch an object on or off read the old hierarchy state first, change the tree or flag,
 * and only then tell the engine. Without a current engine the tree and poses still work, while
 * requests that need one come to nothing.
 */
#include <atomic>

#include "engine/core/assert.h"
#include "engine/core/component_state.h"
#include "engine/core/engine.h"
#include "engine/core/engine_access.h"
#include "platform/log.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {
namespace {
// Rises by one per object and starts at 1, so 0 is never a fresh object's id. Component order is
// built from these ids, and the atomic keeps them distinct across threads.
std::atomic<std::uint64_t> g_nextId{1};
using EA = EngineAccess;

Engine* CurrentOrLog(const char* what) {
  Engine* e = Engine::Current();
  if (!e) Log::Error(std::string(what) + " needs a running engine");
  return e;
}
}  // namespace

// --- Transform ------------------------------------------------------------------------------

void Transform::Changed() {
  // The whole subtree moves with it; each gets a new change count, and its cached pose goes.
  dirty_ = true;
  ++changeCount_;
  ++moves_;
  for (GameObject* child : children_) child->transform().Changed();
}

// Scale applies before rotation, then the parent's position is added: under an unrotated parent at
// x = 10 with scale 2, local x = 1 lands at 10 + 2 * 1 = 12. World scale is a plain product per
// axis that ignores the local rotation.
void Transform::Recompute() const {
  if (!parent_) {
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    const Pose& p = parent_->transform().World();
    world_.rotation = p.rotation * localRotation_;
    world_.scale = {localScale_.x * p.scale.x, localScale_.y * p.scale.y, localScale_.z * p.scale.z};
    Vec3 scaled{localPosition_.x * p.scale.x, localPosition_.y * p.scale.y, localPosition_.z * p.scale.z};
    world_.position = p.position + p.rotation * scaled;
  }
  dirty_ = false;
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->transform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  // World rotation is parent * local, so the parent's inverse must multiply from the left.
  SetLocalRotation(parent_ ? parent_->transform().rotation().Inverse() * world : world);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const Pose& w = World();
  return w.position + w.rotation * Vec3{local.x * w.scale.x, local.y * w.scale.y, local.z * w.scale.z};
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. With a parent at x = 10
// and scale 2, world x = 12 gives (12 - 10) / 2 = 1. An axis scaled to almost nothing cannot be
// inverted and yields 0 instead of infinity or NaN.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Pose& w = World();
  Vec3 l = w.rotation.Inverse() * (world - w.position);
  auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : 0.0f; };
  return {div(l.x, w.scale.x), div(l.y, w.scale.y), div(l.z, w.scale.z)};
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction to look in, so the rotation stays as
  // it is.
  if (dir.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->isDestroyed()) {
    Log::Error("Cannot put '" + owner_->name() + "' under '" + parent->name() + "', which is destroyed");
    return;
  }
  // A loop in the parent chain would keep every upward walk, and the recursion in Changed, from
  // ending. The walk starts at `parent` itself, so an object cannot become its own parent either.
  for (GameObject* p = parent; p; p = p->transform().parent_)
    if (p == owner_) {
      Log::Error("Cannot put '" + owner_->name() + "' under its own descendant");
      return;
    }
  // Activity and world pose both depend on the ancestors, so they must be read before the link
  // changes.
  bool wasActive = owner_->activeInHierarchy();
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  if (parent_) std::erase(parent_->transform().children_, owner_);
  parent_ = parent;
  ++reparents_;
  if (parent_) parent_->transform().children_.push_back(owner_);
  // The local values are untouched, but they now mean another place in the world, so the cached
  // poses go even when the old world pose is not restored.
  Changed();
  // Only position and rotation are restored; the local scale is kept, so the world scale can
  // change under a scaled parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  if (Engine* e = Engine::Current()) e->OnActiveChanged(*owner_, wasActive);
}

// Matches one path segment per level and backtracks: with two children named "a", "a/b" tries the
// second when the first has no "b". Inactive children are found too.
GameObject* Transform::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* child : children_) {
    if (child->name() != head) continue;
    if (slash == std::string_view::npos) return child;
    if (GameObject* found = child->transform().Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject& Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = &t->parent_->transform();
  return *t->owner_;
}

// --- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(std::string name) : id_(g_nextId++), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent, bool active) {
  Engine* e = CurrentOrLog("Creating an object");
  return e ? e->CreateObject(std::move(name), parent, active) : nullptr;
}

void GameObject::Destroy(GameObject* object, float delay) {
  if (Engine* e = Engine::Current()) e->Destroy(object, delay);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (Engine* e = Engine::Current()) e->KeepAcrossLoads(object);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine* e = Engine::Current();
  return e ? e->FindActive(nameOrPath) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  auto found = e->FindActiveWithTag(tag, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  Engine* e = Engine::Current();
  return e ? e->FindActiveWithTag(tag, false) : std::vector<GameObject*>{};
}

// One inactive, template, destroyed or staged object anywhere up the chain makes everything below
// it inactive.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->transform_.parent()) {
    if (!o->activeSelf_ || o->template_ || o->destroyed_ || o->staged_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // The flag can flip without any effect in the hierarchy, as under an inactive parent; passing
  // the old state lets the engine compare.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  if (Engine* e = Engine::Current()) e->OnActiveChanged(*this, was);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = transform_.parent(); p; p = p->transform().parent()) path = p->name() + "/" + path;
  return path;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Global().Find(typeName);
  if (!type || !type->create) {
    Log::Error("No component type '" + std::string(typeName) + "' to add to '" + name_ + "'");
    return nullptr;
  }
  auto c = type->create();
  // Taken before the move below, which leaves `c` empty.
  Component* raw = c.get();
  Attach(std::move(c), type->hooks);
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

// The order uses the component count before the push, so the first component gets index 0. The
// engine is told last, once owner, order and hooks are set and the object's list holds the
// component.
void GameObject::Attach(std::shared_ptr<Component> component, std::uint32_t hooks) {
  auto& state = component->state();
  BB_ASSERT(!detail::ComponentState::Owner(*component) && "a component belongs to one object only");
  detail::ComponentState::SetOwner(*component, this);
  state.order = detail::OrderOf(id_, components_.size());
  state.hooks = hooks;
  if (hooks & kHookTrigger) ++triggerListenersAdded_;
  Component& raw = *component;
  components_.push_back(std::move(component));
  if (Engine* e = Engine::Current()) e->OnComponentAttached(*this, raw);
}

// --- Component ------------------------------------------------------------------------------

namespace detail {
void ComponentStateDeleter::operator()(ComponentState* state) const { delete state; }
// Reads the next id without claiming it, so two calls with no creation between them give the same
// order.
std::uint64_t NextObjectOrder() { return OrderOf(g_nextId.load(), 0); }
}  // namespace detail

Component::Component() : state_(new detail::ComponentState(*this)) {}

// A coroutine handle does not free its frame when it goes away, so routines still suspended here
// must be destroyed by hand.
Component::~Component() {
  for (auto& r : state_->routines) r.handle.destroy();
}

// Returns a reference, so an unregistered type needs an empty string that outlives the call.
const std::string& Component::TypeName() const {
  static const std::string kNone;
  const TypeInfo* t = TypeRegistry::Global().FindFor(*this);
  return t ? t->name : kNone;
}

bool Component::isActiveAndEnabled() const { return state_->enabled; }

void Component::StartRoutine(Routine routine) {
  if (Engine* e = Engine::Current()) e->scheduler().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  if (Engine* e = Engine::Current()) e->scheduler().StopRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
  if (Engine* e = Engine::Current()) e->scheduler().Invoke(*this, operation, delay);
}

void Component::CancelInvoke() {
  if (Engine* e = Engine::Current()) e->scheduler().CancelInvoke(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
  Engine* e = Engine::Current();
  return e && e->scheduler().IsInvoking(*this, operation);
}

}  // namespace bb
