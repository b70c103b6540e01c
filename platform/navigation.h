#pragma once
/// Path finding: the walkable ground and the obstacles a scene places, the navigation mesh the
/// engine bakes from them, agents that walk it, and queries for game code.
///
/// The mesh is baked when a scene loads (from the enabled surfaces and obstacles it places)
/// and again whenever that set changes: an obstacle or surface enabled, disabled or moved
/// (a level layout switched on). `Navigation::Rebake()` asks for it by hand (after changing a
/// surface's or obstacle's size, say).
///
/// Agents move in the frame's navigation phase, after the Update hooks, on scaled time (time
/// scale 0 freezes them). They steer around each other. An agent's object is moved by the
/// agent (its height follows the mesh); when something else moves the object (a knockback, a
/// teleport) the agent is placed on the mesh where the object now is and walks on from there.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"

namespace bb {

class NavigationSystem;

/// Walkable ground for the bake: the top of a box or a plane at its object's world pose.
class NavMeshSurface : public Component {
 public:
  enum class Shape { Box, Plane };
  /// "box": the top face of a box of `size` is walked on; "plane": a plane of size.x by size.z.
  Shape shape = Shape::Box;
  /// The box's or plane's size before the object's scale (a plane ignores y).
  Vec3 size{10, 1, 10};
  /// Offset of the shape's centre from the object, in the object's own units.
  Vec3 center{};

  void OnEnable() final;
  void OnDisable() final;
};

/// Ground agents go around: a box or an upright cylinder at its object's world pose (a tree, a
/// rock, a car, a building).
class NavMeshObstacle : public Component {
 public:
  enum class Shape { Box, Cylinder };
  Shape shape = Shape::Box;
  /// The box's size before the object's scale.
  Vec3 size{1, 1, 1};
  /// The cylinder's radius and height before the object's scale.
  float radius = 0.5f;
  float height = 2.0f;
  /// Offset of the shape's centre from the object, in the object's own units.
  Vec3 center{};

  void OnEnable() final;
  void OnDisable() final;
};

/// Walks its object over the navigation mesh to a destination, avoiding other agents.
class NavMeshAgent : public Component {
 public:
  /// Top speed in units per second.
  float speed = 3.5f;
  /// How fast it reaches its speed and slows down, units per second squared.
  float acceleration = 8.0f;
  /// How fast it turns its object toward where it moves, degrees per second.
  float angularSpeed = 360.0f;
  /// It stops this far short of the destination.
  float stoppingDistance = 0.0f;
  /// Its size for avoiding other agents.
  float radius = 0.5f;
  float height = 2.0f;
  /// Its object stands this far above the mesh.
  float baseOffset = 0.0f;

  /// Where it is going: the nearest point on the mesh to what was asked (once it has been
  /// placed; until then, what was asked).
  Vec3 destination() const { return destination_; }
  /// Asks for a path to `target` (a point off the mesh: to the nearest point on it). The path
  /// is found in the next navigation phase; returns false (and does nothing) when `target` is
  /// not a finite point.
  bool SetDestination(Vec3 target);
  /// Drops the path: it slows down and stands.
  void ResetPath();
  /// Moves it (and its object) to `position` at once, keeping its destination. False when
  /// there is no mesh within reach of `position` (it then stands there).
  bool Warp(Vec3 position);

  /// Its velocity now, units per second (zero while frozen or standing).
  Vec3 velocity() const { return velocity_; }
  /// The distance left along its path to the destination (0 without a path).
  float remainingDistance() const { return remainingDistance_; }
  /// Whether it is held in place while keeping its path; clearing it walks on.
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped);
  /// Whether it holds a path it is following (false once it has arrived).
  bool hasPath() const { return hasPath_; }
  /// Whether a destination was asked for and its path is not found yet (the next navigation
  /// phase finds it).
  bool pathPending() const { return wantsPath_; }
  /// Whether it stands on the mesh (false while nothing was within reach).
  bool isOnNavMesh() const { return onMesh_; }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class NavigationSystem;
  Vec3 destination_{};
  Vec3 velocity_{};
  float remainingDistance_ = 0;
  bool isStopped_ = false;
  bool hasPath_ = false;
  bool onMesh_ = false;
  /// A destination asked for and not yet handed to the crowd.
  bool wantsPath_ = false;
  /// Its slot in the crowd, -1 while it is not placed.
  int crowdIndex_ = -1;
  /// The object's change count when the agent last moved it.
  std::uint64_t seenChange_ = ~std::uint64_t{0};
  /// "Off the mesh" was logged and it has not stood on the mesh since.
  bool reportedOff_ = false;
};

/// Queries on the navigation mesh of the running scene, and its bake.
namespace Navigation {
/// Bakes the mesh again now from the enabled surfaces and obstacles; agents are placed on the
/// new mesh where they stand and keep their destinations.
void Rebake();
/// The point on the mesh nearest to `point` within `maxDistance`; false (and `hit` untouched)
/// when there is none or no mesh.
bool SamplePosition(Vec3 point, float maxDistance, Vec3& hit);
/// The corners of the shortest path on the mesh from `from` to `to` (each moved to its
/// nearest point on the mesh first), both ends included; empty when either end is off the
/// mesh or there is no mesh. When `to` cannot be reached the path ends as near to it as it can.
std::vector<Vec3> CalculatePath(Vec3 from, Vec3 to);
}  // namespace Navigation

}  // namespace bb
