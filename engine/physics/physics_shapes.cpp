#include "engine/physics/physics_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_library.h"

namespace bb::physics {
namespace {
constexpr float kSmallest = 0.001f;
/// How thick the slab under a plane-shaped ground is: thick enough that a falling body cannot
/// pass through it within one step.
constexpr float kSlab = 1.0f;

float AtLeast(float v) { return std::isfinite(v) ? std::max(v, kSmallest) : kSmallest; }

ColliderShape Capsule(const CapsuleCollider& c) {
  float radius = AtLeast(c.radius);
  float body = std::max(0.0f, (std::isfinite(c.height) ? c.height : 0.0f) - 2 * radius);
  ColliderShape out;
  switch (c.direction) {
    case 0: out.shape = std::make_unique<btCapsuleShapeX>(radius, body); break;
    case 2: out.shape = std::make_unique<btCapsuleShapeZ>(radius, body); break;
    default: out.shape = std::make_unique<btCapsuleShape>(radius, body); break;
  }
  out.offset = c.center;
  return out;
}

ColliderShape Ground(const MeshCollider& c) {
  ColliderShape out;
  out.offset = c.center;
  if (const render::MeshEntry* entry = render::MeshOf(c.mesh); entry && entry->data.vertices.size() >= 3) {
    out.triangles = std::make_unique<btTriangleMesh>();
    const auto& v = entry->data.vertices;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      auto at = [&](std::size_t k) { return btVector3(v[k].position[0], v[k].position[1], v[k].position[2]); };
      out.triangles->addTriangle(at(i), at(i + 1), at(i + 2), true);
    }
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
    return out;
  }
  Vec3 half{AtLeast(c.size.x) / 2, AtLeast(c.size.y) / 2, AtLeast(c.size.z) / 2};
  if (!(c.size.y > kSmallest)) {
    // A plane: a slab below it, so its top face is where the plane is.
    half.y = kSlab / 2;
    out.offset.y -= half.y;
  }
  out.shape = std::make_unique<btBoxShape>(ToBt(half));
  return out;
}
}  // namespace

ColliderShape MakeShape(const Collider& collider) {
  if (auto* s = dynamic_cast<const SphereCollider*>(&collider)) {
    ColliderShape out;
    out.shape = std::make_unique<btSphereShape>(AtLeast(s->radius));
    out.offset = s->center;
    return out;
  }
  if (auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) return Capsule(*c);
  if (auto* b = dynamic_cast<const BoxCollider*>(&collider)) {
    ColliderShape out;
    Vec3 half{AtLeast(b->size.x) / 2, AtLeast(b->size.y) / 2, AtLeast(b->size.z) / 2};
    out.shape = std::make_unique<btBoxShape>(ToBt(half));
    out.offset = b->center;
    return out;
  }
  if (auto* m = dynamic_cast<const MeshCollider*>(&collider)) return Ground(*m);
  // A collider class the world does not know: a point-sized ball, so it still has a place.
  ColliderShape out;
  out.shape = std::make_unique<btSphereShape>(kSmallest);
  out.offset = collider.center;
  return out;
}

Vec3 UsableScale(Vec3 s) {
  auto axis = [](float v) { return std::isfinite(v) ? std::max(std::fabs(v), 1e-4f) : 1.0f; };
  return {axis(s.x), axis(s.y), axis(s.z)};
}

}  // namespace bb::physics
