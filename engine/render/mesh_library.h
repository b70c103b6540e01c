#pragma once
/// The process's meshes: each distinct builder and parameter set, built once and numbered.
/// Meshes are plain data (no engine, no GL), so one library serves every engine and window.
#include <glm/glm.hpp>

#include <functional>
#include <string>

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
  /// The made file it was read from, as the scene named it; empty for a generated mesh.
  std::string file;
};

/// The entry of a mesh (nullptr for the empty handle). Entries live as long as the process.
const MeshEntry* MeshOf(Mesh mesh);

/// The mesh of a made file, kept under `key` (the file's place on disk): `read` makes it on the
/// first ask (outside the library's lock, as reading takes a while), and every later ask gives
/// the same handle without reading again. An empty mesh stands for a file that could not be read.
Mesh InternFile(const std::string& key, const std::string& file, const std::function<MeshData()>& read);

}  // namespace bb::render
