#pragma once
/// Bodies, colliders, trigger contacts and queries (ray casts, sphere overlaps).
///
/// One physics world per engine. It steps in fixed steps of Time::fixedDeltaTime scaled seconds
/// (none at time scale 0), right after the FixedUpdate hooks, and reports the trigger contacts
/// a step found right after that step.
///
/// Who moves what:
///  - A dynamic Rigidbody is moved by the world; after each step its object's transform takes
///    the body's pose (locked rotation axes stay as they were). Game code that moves such an
///    object (a teleport) warps the body there before the next step.
///  - Every other collider (on an object with a kinematic Rigidbody or with no Rigidbody at all)
///    follows its object's world pose, as game code or animation left it, at every step.
///  - The colliders of a dynamic body are its own object's colliders; a collider on a child
///    object (a fist) is a collider of its own that follows the child.
///  - MeshCollider is static ground: never part of a dynamic body, and it meets only colliders
///    of objects that have a Rigidbody (a banana lying on the ground costs nothing).
///
/// Trigger contacts: when two colliders, at least one of them a trigger, start overlapping,
/// every enabled component of each object that overrides OnTriggerEnter gets it, with the
/// OTHER collider; once per new pair, both sides. Colliders under one top-level object (one
/// fighter: its body, its fists) never report each other. A pair that stays overlapping reports
/// nothing more; a collider whose object goes inactive leaves the world, and overlapping again
/// after it comes back reports again.
///
/// Colliders take their size from their fields when they join the world (their object becomes
/// active), scaled by their object's world scale whenever that changes.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/render.h"

namespace bb {

/// How AddForce applies its vector.
enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton seconds, at once (velocity changes by impulse / mass)
  VelocityChange,  // metres per second, at once, whatever the mass
};

/// A body the physics world moves (dynamic) or one that follows its transform and pushes
/// others (kinematic). Its colliders are the colliders of its own object.
class Rigidbody : public Component {
 public:
  /// Kilograms; values at or below zero count as a small mass (0.001).
  float mass = 1.0f;
  /// Linear drag per second: velocity loses about this fraction each second (0: none).
  float drag = 0.0f;
  /// Angular drag per second, like `drag` for spin.
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Follows its transform instead of being moved by the world.
  bool isKinematic = false;
  /// Locked rotation about the world axes: the world never turns the body about them.
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  /// Locked movement along the world axes: neither forces nor collisions move the body along
  /// them (a fighter kept on the ground however it is shoved).
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;

  /// Metres per second, as the last step left it (or as set since).
  Vec3 velocity() const { return velocity_; }
  /// Sets the velocity the next step starts from.
  void SetVelocity(Vec3 v) {
    velocity_ = v;
    velocitySet_ = true;
  }
  /// Pushes the body; see ForceMode. Impulses and velocity changes show in velocity() at once.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Locks or frees rotation about every axis at once.
  void SetFreezeRotation(bool frozen) { freezeRotationX = freezeRotationY = freezeRotationZ = frozen; }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend struct RigidbodyAccess;
  Vec3 velocity_{};
  bool velocitySet_ = false;  // game code set the velocity since the last step
  Vec3 force_{};              // forces for the next step, in newtons
};

/// The base of every collider: a shape on its object, solid or a trigger. It carries its
/// object's tag, layer and parent through gameObject() like any component.
class Collider : public Component {
 public:
  /// Reports overlaps instead of pushing things apart.
  bool isTrigger = false;
  /// The shape's centre in the object's own units.
  Vec3 center{};

  /// The enabled Rigidbody of the collider's own object, or nullptr.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider() = default;
};

/// A ball of `radius` around `center`.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

/// A capsule `height` long end to end (at least twice its radius) along `direction`
/// (0 X, 1 Y, 2 Z), around `center`.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

/// A box of `size` around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

/// Static ground: the triangles of `mesh`, or without a mesh a box of `size` around `center`;
/// a size with no height (a plane) makes a slab whose top face lies at `center`.
class MeshCollider : public Collider {
 public:
  Mesh mesh{};
  Vec3 size{10, 0, 10};
};

/// Names for layer numbers, set in a scene: `names[i]` names layer i ("" leaves it unnamed).
/// While enabled, its names are what LayerMask::NameToLayer and GetMask look up.
class PhysicsLayers : public Component {
 public:
  std::vector<std::string> names;

  void OnEnable() final;
  void OnDisable() final;
};

/// Layer masks: bit `1 << layer` for each layer a query considers.
namespace LayerMask {
/// Every layer.
constexpr std::uint32_t kAll = ~0u;
/// The mask of one layer number (0..31); 0 for any other number.
constexpr std::uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
/// The number of a named layer, or -1 when no enabled PhysicsLayers names it.
int NameToLayer(std::string_view name);
/// The mask of every named layer in `names`; an unknown name adds nothing (and logs an error).
std::uint32_t GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

/// Where a ray met a collider.
struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Collider* collider = nullptr;
};

namespace Physics {
/// Every collider (triggers too) on a layer of `layerMask` that overlaps the sphere, each once,
/// in the engine's order.
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = LayerMask::kAll);
/// Whether a ray from `origin` along `direction` meets a collider (triggers too) on a layer of
/// `layerMask` within `maxDistance`; the nearest hit goes into `hit` when given. A surface the
/// ray starts on (feet on the ground) is met at distance 0. A direction of no length or a
/// distance that is not positive meets nothing.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
             std::uint32_t layerMask = LayerMask::kAll, RaycastHit* hit = nullptr);
/// The same, with the hit first (as game code often writes it).
inline bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    std::uint32_t layerMask = LayerMask::kAll) {
  return Raycast(origin, direction, maxDistance, layerMask, hit);
}
/// The world's gravity, metres per second squared.
Vec3 gravity();
void SetGravity(Vec3 g);
}  // namespace Physics

}  // namespace bb
