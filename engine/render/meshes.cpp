/*
 * Copies meshes from the mesh library to the GPU on first use and readies a vertex array for
 * instanced drawing. The cache keeps a slot per mesh id, and a slot without a vertex array has not
 * been uploaded yet. Vertex attributes are set once, at upload; instance attributes are pointed
 * anew by each Bind, because each batch reads its own part of the shared buffer. Release empties
 * the slots, so a later Bind uploads again.
 */
#include "engine/render/meshes.h"

#include <cstddef>

#include "engine/render/draw_list.h"
#include "engine/render/mesh_library.h"

namespace bb::render {

MeshData BuildMesh(Shape shape) {
  const MeshEntry* entry = MeshOf(Mesh::Of(shape));
  return entry ? entry->data : MeshData{};
}

MeshCache::~MeshCache() = default;  // GL objects are freed by Release() while the context lives

GLsizei MeshCache::Bind(Mesh mesh, GLuint instances, GLintptr offset) {
  const MeshEntry* entry = MeshOf(mesh);
  if (!entry) return 0;
  // Slots are indexed by id: id 7 with 3 slots grows the vector to 8, the new ones zeroed.
  // Resizing can move the slots, so the reference below is taken after it.
  if (meshes_.size() <= mesh.id()) meshes_.resize(mesh.id() + 1);
  Gpu& g = meshes_[mesh.id()];
  if (!g.vao) {
    const MeshData& data = entry->data;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(kVertexColor);
    glVertexAttribPointer(kVertexColor, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, color)));
    // Locations 4 to 11 advance once per instance instead of once per vertex. The vertex array
    // remembers this, so later calls only have to move the pointers.
    for (GLuint a = kInstanceColor; a <= kInstanceNormal + 2; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    g.count = static_cast<GLsizei>(data.vertices.size());
    ++uploads_;
  }
  glBindVertexArray(g.vao);
  // Instance attributes point at this batch's part of the shared buffer (ES 3.0 has no base
  // instance, so the offset goes into the pointers).
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  auto at = [offset](std::size_t field) { return reinterpret_cast<void*>(offset + static_cast<GLintptr>(field)); };
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
  // A matrix attribute takes one location per column: column 2 of the model matrix starts 2 * 4 *
  // 4 = 32 bytes into it.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, model) + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kInstanceNormal + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
  return g.count;
}

void MeshCache::Release() {
  for (Gpu& g : meshes_) {
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    g = {};
  }
  meshes_.clear();
  uploads_ = 0;
}

}  // namespace bb::render
