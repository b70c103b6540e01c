// Bodies', colliders' and layer names' fields, by name.
#include <cmath>
#include <string>

#include "engine/core/engine_types.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace bb {
namespace {
/// A setter that refuses lengths below zero (and NaN), naming the field.
template <class C>
std::function<void(C&, float)> Length(float C::*member, const char* name) {
  // The setter keeps the name as a bare pointer, so it must outlive the registered type; string
  // literals do.
  return [member, name](C& c, float v) {
    // NaN fails every comparison, so the negated test catches it, and isfinite stops infinity.
    // Zero passes: MakeShape later raises a zero radius to 0.001.
    if (!(v >= 0) || !std::isfinite(v))
      throw FieldError(std::string(name) + " must be a length at or above zero, not " + std::to_string(v));
    c.*member = v;
  };
}
}  // namespace

// Checked setters throw before they write, so a refused value leaves the old one in place.
// Collider sizes reach Bullet only when the object's group is next built, while mass, drag and the
// freeze flags are reread before each step.
void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<Rigidbody>("Rigidbody")
      .Property<float>("mass", [](const Rigidbody& b) { return b.mass; },
                       [](Rigidbody& b, float m) {
                         // Zero is refused here, unlike for lengths, because Bullet takes a body
                         // of zero mass as static.
                         if (!(m > 0) || !std::isfinite(m))
                           throw FieldError("mass must be above zero, not " + std::to_string(m));
                         b.mass = m;
                       })
      .Property<float>("drag", [](const Rigidbody& b) { return b.drag; }, Length(&Rigidbody::drag, "drag"))
      .Property<float>("angularDrag", [](const Rigidbody& b) { return b.angularDrag; },
                       Length(&Rigidbody::angularDrag, "angularDrag"))
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotationX", &Rigidbody::freezeRotationX)
      .Field("freezeRotationY", &Rigidbody::freezeRotationY)
      .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
      .Field("freezePositionX", &Rigidbody::freezePositionX)
      .Field("freezePositionY", &Rigidbody::freezePositionY)
      .Field("freezePositionZ", &Rigidbody::freezePositionZ)
      .Property<Vec3>("velocity", [](const Rigidbody& b) { return b.velocity(); },
                      [](Rigidbody& b, Vec3 v) { b.SetVelocity(v); });
  r.Register<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
  r.Register<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Property<float>("radius", [](const SphereCollider& c) { return c.radius; },
                       Length(&SphereCollider::radius, "radius"));
  // Height counts both round ends: height 2 with radius 0.5 leaves a straight part of 1, and
  // height 0.8 leaves none, giving a ball.
  r.Register<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Property<float>("radius", [](const CapsuleCollider& c) { return c.radius; },
                       Length(&CapsuleCollider::radius, "radius"))
      .Property<float>("height", [](const CapsuleCollider& c) { return c.height; },
                       Length(&CapsuleCollider::height, "height"))
      .Property<int>("direction", [](const CapsuleCollider& c) { return c.direction; },
                     [](CapsuleCollider& c, int d) {
                       // Capsule() treats any other number as Y, so a wrong one would go unnoticed
                       // if it got past here.
                       if (d < 0 || d > 2)
                         throw FieldError("direction must be 0 (X), 1 (Y) or 2 (Z), not " + std::to_string(d));
                       c.direction = d;
                     });
  r.Register<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
  // Size matters only when the mesh yields fewer than three vertices; a box then stands in.
  r.Register<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Field("mesh", &MeshCollider::mesh)
      .Field("size", &MeshCollider::size);
  // A name's index is its layer number; NameToLayer reads the first 32 and skips empty names.
  r.Register<PhysicsLayers>("PhysicsLayers").Field("names", &PhysicsLayers::names);
}

}  // namespace bb
