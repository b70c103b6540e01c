#pragma once
/// Triangle lists on the CPU: what the procedural builders make and the GPU cache uploads.
#include <vector>

namespace bb::render {

/// One corner of a triangle: position, face normal, texture coordinate and the mesh's own
/// colour there (white where the mesh has none; the material colour multiplies it).
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[3];
};

/// Triangle list: every three vertices make a triangle, counter-clockwise seen from outside
/// (right-handed), with one normal per face (flat shading).
struct MeshData {
  std::vector<MeshVertex> vertices;
};

}  // namespace bb::render
