#pragma once
/// The bake: Recast turns a scene's ground and obstacles into a Detour navigation mesh. Pure
/// work on its inputs (no world, no engine), so it runs on the loading worker as well as on the
/// frame loop.
#include <memory>

#include "engine/navigation/nav_shapes.h"

class dtNavMesh;

namespace bb::nav {

/// The bake's resolution and the agent it leaves room for. Chosen for a 70 x 70 unit arena:
/// quarter-unit cells keep a gap between two obstacles a fighter fits through.
struct BakeSettings {
  /// Cell width and height of the voxel grid, in units.
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  /// The agent the mesh keeps clear of obstacles and edges for (its radius), how much head
  /// room it needs, the step it climbs and the slope it walks.
  float agentRadius = 0.6f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float maxSlopeDegrees = 45.0f;
};

/// Frees a Detour mesh.
struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};

/// What one bake made, with what it was made from.
struct BakedMesh {
  /// Null when there was no ground to bake, or when the ground left nothing walkable.
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  BakeInput input;
  int polygons = 0;
  /// Wall-clock time the bake took.
  double milliseconds = 0;
};

/// Bakes `input`. Raises std::runtime_error naming the stage that failed (out of memory, or a
/// grid too large: ground spread over more than kMaxCells cells a side).
std::shared_ptr<BakedMesh> Bake(BakeInput input, const BakeSettings& settings);

/// The widest grid a bake accepts, in cells a side (a ground far larger than an arena, or a
/// cell size far too small, is refused rather than eating the memory).
constexpr int kMaxCells = 4096;

}  // namespace bb::nav
