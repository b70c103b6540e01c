#pragma once
/// Bullet shapes made from colliders' fields, and the conversions between our math and
/// Bullet's. Only the physics world's sources include this (it brings Bullet's headers).
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics.h"

namespace bb::physics {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// One collider's shape and where it sits in its object's own space (before scaling: the
/// world scales the shape and the offset by the object's world scale).
struct ColliderShape {
  std::unique_ptr<btCollisionShape> shape;
  /// Triangles a mesh shape reads from; kept alive as long as the shape.
  std::unique_ptr<btTriangleMesh> triangles;
  /// The shape's centre in the object's own units.
  Vec3 offset{};
};

/// The shape of `collider` from its fields; sizes out of range are brought into range (a
/// radius, height or size below a millimetre counts as a millimetre).
ColliderShape MakeShape(const Collider& collider);

/// A scale Bullet can take: each axis's size, at least a tiny bit above zero.
Vec3 UsableScale(Vec3 lossyScale);

}  // namespace bb::physics
