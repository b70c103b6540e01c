#pragma once
/// Scene objects, their transforms and components, and weak handles to them.
///
/// Lifecycle of a component (each hook runs on the main thread):
///  - Awake: once, when its object is first active in hierarchy (at load, for objects loaded
///    active; otherwise at the first activation).
///  - OnEnable: every time the object becomes active in hierarchy; right after Awake the first
///    time.
///  - Start: once, before the first frame step in which the component is active.
///  - FixedUpdate: once per fixed step of Time::fixedDeltaTime scaled seconds, right before the
///    physics step, while active and started (none at time scale 0).
///  - Update / LateUpdate: each frame while active; LateUpdate after every Update of the frame
///    (and after navigation and animation have moved things).
///  - OnTriggerEnter: when one of the pair's colliders is a trigger and they start touching.
///  - OnDisable: every time the object stops being active in hierarchy, and before destruction
///    while active.
///  - OnDestroy: once, when the object is destroyed (including by a scene switch).
///  - OnApplicationPause: when the app goes to the background (true) or returns (false), for
///    enabled components.
/// Objects run in creation order (scene file order, depth first), components in the order they
/// were added. Activating or creating objects from a hook takes effect at once.
///
/// A component pays only for the hooks it overrides: the per-frame passes (FixedUpdate, Update,
/// LateUpdate) visit only components whose class overrides them, so an object with none of them
/// (a banana, a rock) costs nothing per frame. The engine learns which hooks a class overrides
/// when the component is added (`HooksOf<T>`).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/time.h"

namespace bb {

class GameObject;
class Component;
class Collider;

namespace detail {
/// The engine's bookkeeping for one component (lifecycle flags, routines, hook lists); opaque
/// to game code.
struct ComponentState;
/// Frees a component's bookkeeping; defined by the engine.
struct ComponentStateDeleter {
  void operator()(ComponentState* state) const;
};
}  // namespace detail

/// The hooks a component class overrides, as bits, so the engine calls only those.
enum Hook : std::uint32_t {
  kHookStart = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookUpdate = 1u << 2,
  kHookLateUpdate = 1u << 3,
  kHookTrigger = 1u << 4,
  kHookPause = 1u << 5,
  kAllHooks = (1u << 6) - 1,
};

/// Raised when code calls through a handle whose target is gone. The engine catches it around
/// every hook, routine step and delayed call, logs it at error level and carries on.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A weak handle to a scene object or a component. It reads as null once its target has been
/// destroyed; calling through a null handle raises NullReferenceError instead of crashing.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) ptr_ = std::shared_ptr<T>(target->SharedBase(), target);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.Weak()) {}

  /// The target, or nullptr once it has been destroyed.
  T* get() const {
    auto s = ptr_.lock();
    return s ? s.get() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& Weak() const { return ptr_; }

 private:
  T* Checked() const {
    T* t = get();
    if (!t) throw NullReferenceError("reference to a destroyed or missing object");
    return t;
  }
  std::weak_ptr<T> ptr_;
};

/// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
///
/// The world pose (position, rotation, scale) is cached: reading it costs the same at any depth
/// once computed, and a change to a transform marks it and its whole subtree for recomputation.
/// `changeCount` goes up on every change of the world pose (its own or an ancestor's), so physics
/// and navigation can tell that game code moved an object since they last looked.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;  // nothing moves: the subtree's poses and counts stay
    localPosition_ = p;
    Changed();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    if (q == localRotation_) return;  // nothing moves: the subtree's poses and counts stay
    localRotation_ = q;
    Changed();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (s == localScale_) return;  // nothing moves: the subtree's poses and counts stay
    localScale_ = s;
    Changed();
  }

  /// World position, derived through every ancestor (cached).
  Vec3 position() const { return World().position; }
  void SetPosition(Vec3 world);
  Quat rotation() const { return World().rotation; }
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  /// The world scale along each axis (ignores skew).
  Vec3 lossyScale() const { return World().scale; }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  /// Turns the object so that its forward points at `target` (world space).
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  /// Goes up by one on every change of this object's world pose, including one made by moving
  /// an ancestor or reparenting. Compare with a value read earlier to learn "moved since".
  std::uint64_t changeCount() const { return changeCount_; }
  /// Goes up whenever any transform's world pose changes: a quick "did anything move since"
  /// for code that watches many objects (physics queries between two moves need no sync).
  static std::uint64_t moves() { return moves_; }
  /// Goes up whenever any object is put under another parent: code that keeps objects' roots
  /// knows them still good while it stays the same.
  static std::uint64_t reparents() { return reparents_; }

  /// The parent object, or nullptr at the top level of the scene.
  GameObject* parent() const { return parent_; }
  /// Moves the object under `parent` (nullptr: top level); keeps the world pose when asked.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  const std::vector<GameObject*>& children() const { return children_; }
  /// A descendant by name or by path "A/B/C", active or not; nullptr when absent.
  GameObject* Find(std::string_view path) const;
  /// The top-most ancestor (itself at the top level).
  GameObject& root() const;

 private:
  friend class GameObject;
  friend struct EngineAccess;
  /// The cached world pose.
  struct Pose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
  };
  const Pose& World() const {
    if (dirty_) Recompute();
    return world_;
  }
  void Recompute() const;
  /// Marks this transform and its subtree as moved.
  void Changed();

  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable Pose world_{};
  mutable bool dirty_ = true;
  std::uint64_t changeCount_ = 0;
  inline static std::uint64_t moves_ = 0;
  inline static std::uint64_t reparents_ = 0;
};

template <class T>
constexpr std::uint32_t HooksOf();

/// A scene object: a name, tag, layer, transform, own active flag and components.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  /// Creates an object in the active scene, under `parent` when given. Its Awake and OnEnable
  /// hooks (of components added later) run as components are added while it is active.
  static GameObject* Create(std::string name, GameObject* parent = nullptr, bool active = true);
  /// A full copy of `original` (components, fields and children) at `position` and `rotation`,
  /// at the top level or under `parent`. Templates are copied active.
  static GameObject* Instantiate(const GameObject& original, Vec3 position,
                                 Quat rotation = Quat::Identity(), GameObject* parent = nullptr);
  /// Destroys the object and its children at the end of the frame, or after `delay` seconds of
  /// scaled time. Destroying twice is harmless.
  static void Destroy(GameObject* object, float delay = 0.0f);
  /// Keeps the (top-level) object alive across scene switches.
  static void DontDestroyOnLoad(GameObject* object);
  /// First object active in hierarchy with this name (or path "A/B/C"), in creation order.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  std::uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  /// Layers are 0..31; other values are clamped into that range.
  void SetLayer(int l) {
    const int layer = l < 0 ? 0 : (l > 31 ? 31 : l);
    if (layer != layer_) ++layerChanges_;
    layer_ = layer;
  }
  /// Goes up whenever any object's layer changes (physics keeps layers beside its shapes).
  static std::uint64_t layerChanges() { return layerChanges_; }
  /// Goes up whenever a component whose class has OnTriggerEnter joins any object (physics
  /// leaves out the overlaps that nobody would hear of).
  static std::uint64_t triggerListenersAdded() { return triggerListenersAdded_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  /// Itself and every ancestor active (a template never is, nor an object of a scene being
  /// loaded before its switch).
  bool activeInHierarchy() const;
  /// Sets the own active flag; hooks of this object and its children run inside the call.
  void SetActive(bool active);
  bool isTemplate() const { return template_; }
  bool isDestroyed() const { return destroyed_; }
  bool survivesSceneLoads() const { return survives_; }
  /// Full path from the top level, "A/B/C".
  std::string Path() const;

  /// Adds a component; when the object is active, its Awake and OnEnable run inside the call.
  template <class T>
  T* AddComponent() {
    auto c = std::make_shared<T>();
    T* raw = c.get();
    Attach(std::move(c), HooksOf<T>());
    return raw;
  }
  /// Adds a component by its registered type name; nullptr (and an error line) when unknown.
  Component* AddComponent(std::string_view typeName);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Searches this object and then its descendants, depth first; inactive ones too when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto t = GetComponent<T>()) return t;
    for (GameObject* child : transform_.children())
      if (auto t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// The first component whose registered type name is `typeName`.
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  std::shared_ptr<GameObject> SharedBase() { return shared_from_this(); }

 private:
  friend struct EngineAccess;
  void Attach(std::shared_ptr<Component> component, std::uint32_t hooks);

  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  inline static std::uint64_t layerChanges_ = 0;
  inline static std::uint64_t triggerListenersAdded_ = 0;
  bool activeSelf_ = true;
  bool template_ = false;
  bool destroyed_ = false;
  bool survives_ = false;
  bool awakened_ = false;  // the object has been active in hierarchy at least once
  bool staged_ = false;    // built for a scene not switched to yet: out of the game's sight
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

/// Base of every behaviour attached to a scene object. Override the hooks you need.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  /// The name under which the type is registered ("" for an unregistered type).
  const std::string& TypeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  /// Starts a timed routine on this component: it runs at once up to its first wait. Ignored
  /// (the routine is dropped) when the object is not active in hierarchy.
  void StartRoutine(Routine routine);
  /// Ends every routine of this component for good.
  void StopAllRoutines();
  /// Calls the registered operation `operation` of this component after `delay` seconds of
  /// scaled time, whether or not the object is active then; dropped if the component is gone.
  void Invoke(std::string_view operation, float delay);
  /// Drops every pending delayed call of this component.
  void CancelInvoke();
  /// Whether a delayed call of `operation` is pending.
  bool IsInvoking(std::string_view operation) const;
  /// Whether the component is enabled now (OnEnable ran and OnDisable has not run since).
  bool isActiveAndEnabled() const;

  std::shared_ptr<Component> SharedBase() { return shared_from_this(); }
  /// The engine's bookkeeping of this component.
  detail::ComponentState& state() const { return *state_; }

 private:
  friend struct detail::ComponentState;
  GameObject* owner_ = nullptr;
  std::unique_ptr<detail::ComponentState, detail::ComponentStateDeleter> state_;
};

namespace detail {
/// A pointer to a member function of Component with the function type `F`.
template <class F>
using ComponentMember = F Component::*;
/// Whether `T` overrides the hook `member` of Component (a hook it cannot be asked about, being
/// declared private, counts as overridden).
#define BB_OVERRIDES(T, member, signature) \
  ([] {                                                                                       \
    if constexpr (requires { &T::member; })                                                   \
      return !std::is_same_v<decltype(&T::member), detail::ComponentMember<signature>>;        \
    else                                                                                       \
      return true;                                                                             \
  }())
}  // namespace detail

/// The hooks that class `T` overrides, found at compile time.
template <class T>
constexpr std::uint32_t HooksOf() {
  static_assert(std::is_base_of_v<Component, T>, "only components have hooks");
  std::uint32_t hooks = 0;
  if (BB_OVERRIDES(T, Start, void())) hooks |= kHookStart;
  if (BB_OVERRIDES(T, FixedUpdate, void())) hooks |= kHookFixedUpdate;
  if (BB_OVERRIDES(T, Update, void())) hooks |= kHookUpdate;
  if (BB_OVERRIDES(T, LateUpdate, void())) hooks |= kHookLateUpdate;
  if (BB_OVERRIDES(T, OnTriggerEnter, void(Collider&))) hooks |= kHookTrigger;
  if (BB_OVERRIDES(T, OnApplicationPause, void(bool))) hooks |= kHookPause;
  return hooks;
}
#undef BB_OVERRIDES

}  // namespace bb
