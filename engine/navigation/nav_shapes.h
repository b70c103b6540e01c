#pragma once
/// What a bake is made from: the walkable ground and the obstacles of a scene, in world space.
/// Gathered from the enabled components on the frame loop, or from a prepared scene's objects
/// on the loading worker, so the two can be compared and a bake is not repeated for nothing.
#include <vector>

#include "platform/math.h"
#include "platform/navigation.h"

namespace bb {
struct PreparedScene;
}

namespace bb::nav {

/// An object's world pose.
struct Pose {
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
};

enum class ShapeKind : unsigned char { GroundBox, GroundPlane, ObstacleBox, ObstacleCylinder };

/// One surface or obstacle placed in the world.
struct WorldShape {
  ShapeKind kind = ShapeKind::GroundBox;
  Vec3 center{};
  Quat rotation{};
  /// Half extents along the shape's own axes, scaled (a cylinder: radius, half height, radius).
  Vec3 half{};
};

/// The ground and obstacles of one bake, each list in a fixed order (so two gatherings of the
/// same scene compare equal whatever order the components were enabled in).
struct BakeInput {
  std::vector<WorldShape> ground;
  std::vector<WorldShape> obstacles;

  /// Sorts both lists into their fixed order.
  void Sort();
  /// Whether `other` has the same shapes at the same places, within float noise.
  bool SameAs(const BakeInput& other) const;
};

WorldShape PlaceSurface(const NavMeshSurface& surface, const Pose& pose);
WorldShape PlaceObstacle(const NavMeshObstacle& obstacle, const Pose& pose);
Pose PoseOf(const Transform& transform);

/// The enabled-in-waiting surfaces and obstacles of a prepared scene: those on objects that
/// will be active in hierarchy once it is switched to (templates and inactive layouts left
/// out). Fields it cannot read are left at their defaults: the scene build reports them.
BakeInput GatherPrepared(const PreparedScene& scene);

}  // namespace bb::nav
