#include "engine/render/meshes.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstddef>

namespace bb::render {
namespace {

constexpr int kSegments = 16;  // around the Y axis: low-poly but still round from a distance

struct Builder {
  MeshData mesh;
  /// Adds a triangle; `outward` says which side is outside, so winding and normal agree.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-6f) return;  // collapsed at a pole
    n /= len;
    if (glm::dot(n, outward) < 0) {
      std::swap(b, c);
      std::swap(ub, uc);
      n = -n;
    }
    Push(a, n, ua);
    Push(b, n, ub);
    Push(c, n, uc);
  }
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
            glm::vec2 ud, glm::vec3 outward) {
    Triangle(a, b, c, ua, ub, uc, outward);
    Triangle(a, c, d, ua, uc, ud, outward);
  }
  void Push(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
  }
};

/// A surface of revolution around Y from a profile of (radius, height) points, bottom to top.
/// Walking the profile upwards keeps the outside on the same side of it, which gives each
/// face's outward direction without any knowledge of the shape.
MeshData Revolve(const std::vector<glm::vec2>& profile) {
  Builder b;
  float total = 0;
  for (std::size_t i = 1; i < profile.size(); ++i) total += glm::distance(profile[i], profile[i - 1]);
  float run = 0;
  for (std::size_t i = 1; i < profile.size(); ++i) {
    glm::vec2 p0 = profile[i - 1], p1 = profile[i];
    float v0 = run / total;
    run += glm::distance(p0, p1);
    float v1 = run / total;
    glm::vec2 tangent = p1 - p0;
    glm::vec2 side{tangent.y, -tangent.x};  // (radial, vertical) outward in the profile plane
    for (int s = 0; s < kSegments; ++s) {
      float a0 = glm::two_pi<float>() * s / kSegments, a1 = glm::two_pi<float>() * (s + 1) / kSegments;
      float am = 0.5f * (a0 + a1);
      auto at = [](glm::vec2 p, float a) { return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
      glm::vec3 outward(side.x * std::cos(am), side.y, side.x * std::sin(am));
      float u0 = static_cast<float>(s) / kSegments, u1 = static_cast<float>(s + 1) / kSegments;
      b.Quad(at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0), {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, outward);
    }
  }
  return b.mesh;
}

/// A quarter arc of a sphere of `radius` around height `centre`, from the pole at `fromAngle`.
void AddArc(std::vector<glm::vec2>& profile, float radius, float centre, float fromAngle, float toAngle, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = fromAngle + (toAngle - fromAngle) * i / steps;
    float r = radius * std::cos(a);
    profile.push_back({std::fabs(r) < 1e-6f ? 0.0f : r, centre + radius * std::sin(a)});  // exact poles
  }
}

MeshData Cube() {
  Builder b;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    glm::vec3 n = axes[axis], u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 c = n * (0.5f * sign);
      b.Quad(c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f, c - u * 0.5f + v * 0.5f,
             {0, 0}, {1, 0}, {1, 1}, {0, 1}, n * sign);
    }
  }
  return b.mesh;
}

MeshData Plane() {
  Builder b;
  b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
         {0, 1, 0});
  return b.mesh;
}

}  // namespace

MeshData BuildMesh(Shape shape) {
  const float half = glm::half_pi<float>();
  std::vector<glm::vec2> profile;
  switch (shape) {
    case Shape::Cube:
      return Cube();
    case Shape::Plane:
      return Plane();
    case Shape::Sphere:
      AddArc(profile, 0.5f, 0.0f, -half, half, 10);
      break;
    case Shape::Capsule:
      AddArc(profile, 0.5f, -0.5f, -half, 0.0f, 5);
      AddArc(profile, 0.5f, 0.5f, 0.0f, half, 5);
      break;
    case Shape::Cylinder:
      profile = {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}};
      break;
  }
  return Revolve(profile);
}

MeshCache::~MeshCache() = default;  // GL objects are freed by Release() while the context lives

GLsizei MeshCache::Bind(Shape shape) {
  Gpu& g = meshes_[static_cast<std::size_t>(shape)];
  if (!g.vao) {
    MeshData data = BuildMesh(shape);
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    g.count = static_cast<GLsizei>(data.vertices.size());
  }
  glBindVertexArray(g.vao);
  return g.count;
}

void MeshCache::Release() {
  for (Gpu& g : meshes_) {
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    g = {};
  }
}

}  // namespace bb::render
