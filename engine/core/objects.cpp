#include <atomic>

#include "engine/core/engine.h"
#include "engine/core/engine_access.h"
#include "platform/log.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
using EA = EngineAccess;

Engine* CurrentOrLog(const char* what) {
  Engine* e = Engine::Current();
  if (!e) Log::Error(std::string(what) + " needs a running engine");
  return e;
}
}  // namespace

// --- Transform ------------------------------------------------------------------------------

Vec3 Transform::position() const {
  return parent_ ? parent_->transform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->transform().InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  localRotation_ = parent_ ? parent_->transform().rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  if (parent_) {
    Vec3 p = parent_->transform().lossyScale();
    s = {s.x * p.x, s.y * p.y, s.z * p.z};
  }
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 s = lossyScale();
  return position() + rotation() * Vec3{local.x * s.x, local.y * s.y, local.z * s.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 l = rotation().Inverse() * (world - position());
  auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : 0.0f; };
  return {div(l.x, s.x), div(l.y, s.y), div(l.z, s.z)};
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  if (dir.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->isDestroyed()) {
    Log::Error("Cannot put '" + owner_->name() + "' under '" + parent->name() + "', which is destroyed");
    return;
  }
  for (GameObject* p = parent; p; p = p->transform().parent_)
    if (p == owner_) {
      Log::Error("Cannot put '" + owner_->name() + "' under its own descendant");
      return;
    }
  bool wasActive = owner_->activeInHierarchy();
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  if (parent_) std::erase(parent_->transform().children_, owner_);
  parent_ = parent;
  if (parent_) parent_->transform().children_.push_back(owner_);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  if (Engine* e = Engine::Current()) e->OnActiveChanged(*owner_, wasActive);
}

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

GameObject* GameObject::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  Engine* e = CurrentOrLog("Copying an object");
  return e ? e->Instantiate(original, position, rotation, parent) : nullptr;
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

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->transform_.parent()) {
    if (!o->activeSelf_ || o->template_ || o->destroyed_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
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
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  EA::Owner(*component) = this;
  Component& raw = *component;
  components_.push_back(std::move(component));
  if (Engine* e = Engine::Current()) e->OnComponentAttached(*this, raw);
}

// --- Component ------------------------------------------------------------------------------

Component::~Component() {
  for (auto h : routines_) h.destroy();
}

const std::string& Component::TypeName() const {
  static const std::string kNone;
  const TypeInfo* t = TypeRegistry::Global().FindFor(*this);
  return t ? t->name : kNone;
}

void Component::StartRoutine(Routine routine) {
  if (Engine* e = Engine::Current()) e->StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  if (Engine* e = Engine::Current()) e->StopRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
  if (Engine* e = Engine::Current()) e->Invoke(*this, operation, delay);
}

void Component::CancelInvoke() {
  if (Engine* e = Engine::Current()) e->CancelInvoke(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
  Engine* e = Engine::Current();
  return e && e->IsInvoking(*this, operation);
}

}  // namespace bb
