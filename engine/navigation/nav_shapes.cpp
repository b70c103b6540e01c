/*
 * Turns navigation components into world-space boxes, planes and cylinders that a bake can use and
 * compare. Live components arrive with a pose read from their transform, while a prepared scene
 * has its poses composed here from the object list; both go through the same two placing
 * functions, so their results match. Lists are compared entry by entry, so both sides must be
 * sorted first.
 */
#include "engine/navigation/nav_shapes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/scenes/prepared_scene.h"
#include "platform/registry.h"

namespace bb::nav {
namespace {

Vec3 Scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The tolerance is absolute, in units, and a NaN is near nothing, itself included.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f; }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
bool Near(Quat a, Quat b) {
  // q and -q are the same rotation.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // For unit quaternions the dot is the cosine of half the angle between them, so this margin
  // accepts turns of up to about half a degree.
  return d >= 1.0f - 1e-5f;
}

bool SameShape(const WorldShape& a, const WorldShape& b) {
  return a.kind == b.kind && Near(a.center, b.center) && Near(a.half, b.half) && Near(a.rotation, b.rotation);
}

bool SameList(const std::vector<WorldShape>& a, const std::vector<WorldShape>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameShape(a[i], b[i])) return false;
  return true;
}

void SortList(std::vector<WorldShape>& list) {
  std::sort(list.begin(), list.end(), [](const WorldShape& a, const WorldShape& b) {
    // Kind decides first, then x, z and y: of two boxes, one at x 1, z 5 comes before one at x 2,
    // z 0.
    return std::tie(a.kind, a.center.x, a.center.z, a.center.y) < std::tie(b.kind, b.center.x, b.center.z, b.center.y);
  });
}

/// A reference in a navigation field is never right; the scene build says so.
struct NoRefs : RefResolver {
  GameObject* ResolveObject(const Value&) override { throw FieldError("not a reference field"); }
  GameObject* Self() override { return nullptr; }
};

/// Sets the fields a scene file writes on a stand-alone copy of the component.
void ApplyFields(Component& target, const PreparedComponent& wanted) {
  const TypeInfo* type = TypeRegistry::Global().Find(wanted.type);
  if (!type) return;
  NoRefs noRefs;
  for (const PreparedField& f : wanted.fields) {
    const FieldInfo* field = type->FindField(f.name);
    // An unknown name skips only this field, and the try inside the loop likewise lets later
    // fields apply after a bad one.
    if (!field) continue;
    try {
      field->set(target, f.value, noRefs);
    } catch (const std::exception&) {
      // Left at its default; the build refuses the scene and names the field.
    }
  }
}

}  // namespace

void BakeInput::Sort() {
  SortList(ground);
  SortList(obstacles);
}

bool BakeInput::SameAs(const BakeInput& other) const {
  return SameList(ground, other.ground) && SameList(obstacles, other.obstacles);
}

WorldShape PlaceSurface(const NavMeshSurface& surface, const Pose& pose) {
  WorldShape s;
  s.kind = surface.shape == NavMeshSurface::Shape::Plane ? ShapeKind::GroundPlane : ShapeKind::GroundBox;
  // The offset is scaled and turned with the object before it is moved: centre x 1 on an unrotated
  // object at x 10 with scale 2 lands at x 12.
  s.center = pose.position + pose.rotation * Scaled(surface.center, pose.scale);
  s.rotation = pose.rotation;
  // A mirrored object has a negative scale, but extents must stay positive: size 10 at scale -2
  // gives a half extent of 10.
  s.half = Abs(Scaled(surface.size, pose.scale)) * 0.5f;
  if (s.kind == ShapeKind::GroundPlane) s.half.y = 0;
  return s;
}

WorldShape PlaceObstacle(const NavMeshObstacle& obstacle, const Pose& pose) {
  WorldShape s;
  s.center = pose.position + pose.rotation * Scaled(obstacle.center, pose.scale);
  s.rotation = pose.rotation;
  Vec3 scale = Abs(pose.scale);
  if (obstacle.shape == NavMeshObstacle::Shape::Cylinder) {
    s.kind = ShapeKind::ObstacleCylinder;
    // The wider of the two horizontal scales keeps the footprint round and no smaller than the
    // stretched shape: radius 1 at scale (2, 1, 3) becomes 3.
    float r = std::fabs(obstacle.radius) * std::max(scale.x, scale.z);
    s.half = {r, std::fabs(obstacle.height) * scale.y * 0.5f, r};
  } else {
    s.kind = ShapeKind::ObstacleBox;
    s.half = Abs(Scaled(obstacle.size, scale)) * 0.5f;
  }
  return s;
}

Pose PoseOf(const Transform& transform) {
  return {transform.position(), transform.rotation(), transform.lossyScale()};
}

BakeInput GatherPrepared(const PreparedScene& scene) {
  BakeInput input;
  std::vector<Pose> poses(scene.objects.size());
  std::vector<char> active(scene.objects.size(), 0);
  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    const PreparedObject& o = scene.objects[i];
    Pose local{o.position, o.rotation, o.scale};
    // Parents come first in the list; compose the pose the way transforms do.
    if (o.parent >= 0) {
      const Pose& p = poses[o.parent];
      poses[i].rotation = p.rotation * local.rotation;
      poses[i].scale = Scaled(local.scale, p.scale);
      poses[i].position = p.position + p.rotation * Scaled(local.position, p.scale);
      // Activity passes down through the parent's entry, so one inactive or template object leaves
      // out everything below it.
      active[i] = active[o.parent] && o.active && !o.isTemplate;
    } else {
      poses[i] = local;
      active[i] = o.active && !o.isTemplate;
    }
    if (!active[i]) continue;
    for (const PreparedComponent& c : o.components) {
      if (c.type == "NavMeshSurface") {
        NavMeshSurface surface;
        ApplyFields(surface, c);
        input.ground.push_back(PlaceSurface(surface, poses[i]));
      } else if (c.type == "NavMeshObstacle") {
        NavMeshObstacle obstacle;
        ApplyFields(obstacle, c);
        input.obstacles.push_back(PlaceObstacle(obstacle, poses[i]));
      }
    }
  }
  // Live gathering sorts as well; without this, the same scene could look changed and be baked
  // again.
  input.Sort();
  return input;
}

}  // namespace bb::nav
