#pragma once
/// Meshes on the GPU: each distinct mesh uploaded once, drawn by its handle, with the
/// per-instance attributes (model matrix, normal matrix, colour) read from one shared buffer.
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/mesh_data.h"
#include "platform/render.h"

namespace bb::render {

/// The triangles of a unit primitive (no GL needed; used by tests too).
MeshData BuildMesh(Shape shape);

/// Vertex attribute locations, shared with the shaders.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kVertexColor = 3,
  kInstanceColor = 4,
  kInstanceModel = 5,   // four columns: 5..8
  kInstanceNormal = 9,  // three columns: 9..11
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// Binds the mesh's vertex array (uploading it the first time) with its instance attributes
  /// reading from `instances` at byte `offset`; returns its vertex count (0: nothing to draw).
  GLsizei Bind(Mesh mesh, GLuint instances, GLintptr offset);
  /// Frees every buffer; needs the GL context still current.
  void Release();
  /// How many meshes have been uploaded.
  std::size_t uploaded() const { return uploads_; }

 private:
  struct Gpu {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
  };
  std::vector<Gpu> meshes_;  // by mesh id
  std::size_t uploads_ = 0;
};

}  // namespace bb::render
