// The physics components' parts that reach the world: joining it while enabled, forces, layer
// names, and the queries of platform/physics.h.
#include <cmath>
#include <string>

#include "engine/physics/physics_world.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace bb {

// Force and Acceleration add up in force_ until the next step applies the sum and zeroes it;
// Impulse and VelocityChange go into the velocity at once. With mass 2 and a vector of length 10,
// Acceleration adds a force of 20, Impulse a velocity of 5 and VelocityChange one of 10.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) {
    Log::Error("AddForce on '" + gameObject().Path() + "': the force is not a finite vector; ignored");
    return;
  }
  // A zero, negative or NaN mass counts as 0.001, which keeps the Impulse division finite.
  float m = mass > 0.001f ? mass : 0.001f;
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * m; break;
    case ForceMode::Impulse: SetVelocity(velocity_ + force / m); break;
    case ForceMode::VelocityChange: SetVelocity(velocity_ + force); break;
  }
}

void Rigidbody::OnEnable() {
  if (auto* w = physics::PhysicsWorld::Current()) w->Join(*this);
}
void Rigidbody::OnDisable() {
  if (auto* w = physics::PhysicsWorld::Current()) w->Leave(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Looks only on the collider's own object, not its parents, and passes over disabled bodies.
  for (Rigidbody* r : gameObject().GetComponents<Rigidbody>())
    if (r->isActiveAndEnabled()) return r;
  return nullptr;
}

void Collider::OnEnable() {
  if (auto* w = physics::PhysicsWorld::Current()) w->Join(*this);
}
void Collider::OnDisable() {
  if (auto* w = physics::PhysicsWorld::Current()) w->Leave(*this);
}

void PhysicsLayers::OnEnable() {
  if (auto* w = physics::PhysicsWorld::Current()) w->Join(*this);
}
void PhysicsLayers::OnDisable() {
  if (auto* w = physics::PhysicsWorld::Current()) w->Leave(*this);
}

namespace LayerMask {
// The result is the name's index in a joined PhysicsLayers list; -1 means an unknown or empty
// name, or no running engine.
int NameToLayer(std::string_view name) {
  auto* w = physics::PhysicsWorld::Current();
  return w ? w->NameToLayer(name) : -1;
}

std::uint32_t GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // An unknown name is logged and adds no bit, while the others still count; if none is known
    // the mask is 0 and matches no layer.
    if (layer < 0)
      Log::Error("LayerMask: no layer is named '" + std::string(n) + "'");
    else
      mask |= Of(layer);
  }
  return mask;
}
}  // namespace LayerMask

namespace Physics {
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask) {
  auto* w = physics::PhysicsWorld::Current();
  return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit* hit) {
  auto* w = physics::PhysicsWorld::Current();
  // hit may be null, and it is written only when the result is true.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, hit);
}

Vec3 gravity() {
  auto* w = physics::PhysicsWorld::Current();
  // The fallback equals the gravity a new world starts with.
  return w ? w->gravity() : Vec3{0, -9.81f, 0};
}

void SetGravity(Vec3 g) {
  // Bodies with useGravity take the new value when Tune runs before the next step.
  if (auto* w = physics::PhysicsWorld::Current()) w->SetGravity(g);
}
}  // namespace Physics

}  // namespace bb
