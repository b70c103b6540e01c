#pragma once
/// The primitive shapes, built procedurally: low-poly with one normal per face (flat shading).
///
/// Sizes follow the usual primitives: cube 1 x 1 x 1, sphere 1 across, capsule and cylinder
/// 1 across and 2 tall (along Y), plane 1 x 1 in XZ facing +Y; all centred on the origin.
#include <array>
#include <vector>

#include "engine/render/gl.h"
#include "platform/render.h"

namespace bb::render {

/// One corner of a triangle: position, face normal and texture coordinate.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

/// Triangle list on the CPU; every three vertices make a triangle, counter-clockwise seen from
/// outside (right-handed).
struct MeshData {
  std::vector<MeshVertex> vertices;
};

/// Builds the triangles of a shape (no GL needed; used by tests too).
MeshData BuildMesh(Shape shape);

/// The shapes uploaded once to the GPU, drawn by shape.
class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// Binds the shape's vertex array (uploading it the first time) and returns its vertex count.
  GLsizei Bind(Shape shape);
  /// Frees every buffer; needs the GL context still current.
  void Release();

 private:
  struct Gpu {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
  };
  std::array<Gpu, 5> meshes_{};
};

}  // namespace bb::render
