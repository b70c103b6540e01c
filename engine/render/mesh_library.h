#pragma once
/// The process's meshes: each distinct builder and parameter set, built once and numbered.
/// Meshes are plain data (no engine, no GL), so one library serves every engine and window.
#include <glm/glm.hpp>

#include "engine/render/mesh_data.h"
#include "platform/render.h"

namespace bb::render {

/// One built mesh and what the renderer needs to know of it.
struct MeshEntry {
  MeshData data;
  /// Planes take the planar shadows of what stands above them.
  bool ground = false;
  /// The middle of its bounds, in the mesh's own units.
  glm::vec3 centre{0.0f};
  /// Half the size of its bounds (what stands in the camera's way is judged by them).
  glm::vec3 halfSize{0.0f};
};

/// The entry of a mesh (nullptr for the empty handle). Entries live as long as the process.
const MeshEntry* MeshOf(Mesh mesh);

}  // namespace bb::render
