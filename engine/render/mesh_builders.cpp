#include "engine/render/mesh_builders.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace bb::render {
namespace {

struct Builder {
  MeshData mesh;
  glm::vec3 color{1.0f};
  /// Adds a triangle; `outward` says which side is outside, so winding and normal agree.
  /// Collapsed triangles (at a pole, a cone's tip) are left out.
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec3 outward,
                glm::vec3 ca, glm::vec3 cb, glm::vec3 cc) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-7f) return;
    n /= len;
    if (glm::dot(n, outward) < 0) {
      std::swap(b, c);
      std::swap(ub, uc);
      std::swap(cb, cc);
      n = -n;
    }
    Push(a, n, ua, ca);
    Push(b, n, ub, cb);
    Push(c, n, uc, cc);
  }
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec3 outward) {
    Triangle(a, b, c, ua, ub, uc, outward, color, color, color);
  }
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
            glm::vec2 ud, glm::vec3 outward) {
    Triangle(a, b, c, ua, ub, uc, outward);
    Triangle(a, c, d, ua, uc, ud, outward);
  }
  void Push(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec3 c) {
    mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.x, c.y, c.z}});
  }
};

/// Cosine and sine of `segments` equal steps around a circle, the last step landing exactly on
/// the first, so rings close without a seam of rounding.
std::vector<glm::vec2> Circle(int segments) {
  std::vector<glm::vec2> out(static_cast<std::size_t>(segments) + 1);
  for (int s = 0; s < segments; ++s) {
    float a = glm::two_pi<float>() * s / segments;
    out[s] = {std::cos(a), std::sin(a)};
  }
  out[segments] = out[0];
  return out;
}

/// A surface of revolution around Y from a profile of (radius, height) points, bottom to top.
/// Walking the profile upwards keeps the outside on the same side of it, which gives each
/// face's outward direction without any knowledge of the shape.
void Revolve(Builder& b, const std::vector<glm::vec2>& profile, int segments, glm::vec3 offset = glm::vec3(0)) {
  const std::vector<glm::vec2> ring = Circle(segments);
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
    for (int s = 0; s < segments; ++s) {
      glm::vec2 c0 = ring[s], c1 = ring[s + 1];
      glm::vec2 cm = glm::normalize(c0 + c1);
      auto at = [&](glm::vec2 p, glm::vec2 c) { return offset + glm::vec3(p.x * c.x, p.y, p.x * c.y); };
      glm::vec3 outward(side.x * cm.x, side.y, side.x * cm.y);
      float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
      b.Quad(at(p0, c0), at(p0, c1), at(p1, c1), at(p1, c0), {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, outward);
    }
  }
}

/// An arc of a circle of `radius` around height `centre` in the profile plane.
void AddArc(std::vector<glm::vec2>& profile, float radius, float centre, float fromAngle, float toAngle, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = fromAngle + (toAngle - fromAngle) * i / steps;
    float r = radius * std::cos(a);
    profile.push_back({std::fabs(r) < 1e-6f ? 0.0f : r, centre + radius * std::sin(a)});  // exact poles
  }
}

std::vector<glm::vec2> SphereProfile(float radius, int rings) {
  std::vector<glm::vec2> profile;
  AddArc(profile, radius, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), rings);
  return profile;
}

/// Any unit vector at right angles to `t`.
glm::vec3 Perpendicular(glm::vec3 t) {
  glm::vec3 other = std::fabs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(t, other));
}

}  // namespace

MeshData BuildBox(glm::vec3 size) {
  Builder b;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    glm::vec3 n = axes[axis], u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
    glm::vec3 hu = u * glm::dot(u, half), hv = v * glm::dot(v, half);
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 c = n * (glm::dot(n, half) * sign);
      b.Quad(c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv, {0, 0}, {1, 0}, {1, 1}, {0, 1}, n * sign);
    }
  }
  return b.mesh;
}

MeshData BuildSphere(float radius, int segments, int rings) {
  Builder b;
  Revolve(b, SphereProfile(radius, rings), segments);
  return b.mesh;
}

MeshData BuildCapsule(float radius, float height, int segments) {
  const float half = glm::half_pi<float>();
  float core = std::max(0.0f, 0.5f * height - radius);
  std::vector<glm::vec2> profile;
  AddArc(profile, radius, -core, -half, 0.0f, 5);
  AddArc(profile, radius, core, 0.0f, half, 5);
  // The two arcs meet at the same point when the capsule has no straight part.
  profile.erase(std::unique(profile.begin(), profile.end()), profile.end());
  Builder b;
  Revolve(b, profile, segments);
  return b.mesh;
}

MeshData BuildCylinder(float radius, float height, int segments) {
  float h = 0.5f * height;
  Builder b;
  Revolve(b, {{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments);
  return b.mesh;
}

MeshData BuildPlane(glm::vec2 size) {
  Builder b;
  float x = 0.5f * size.x, z = 0.5f * size.y;
  b.Quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1, 0});
  return b.mesh;
}

MeshData BuildDisc(float radius, int segments) {
  Builder b;
  const std::vector<glm::vec2> ring = Circle(segments);
  // Texture coordinates are the flat position across the diameter, so a repeating texture lies
  // on it as on a plane of the same width.
  auto uv = [&](glm::vec2 c) { return glm::vec2(0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y); };
  for (int s = 0; s < segments; ++s) {
    glm::vec2 c0 = ring[s], c1 = ring[s + 1];
    b.Triangle({0, 0, 0}, {radius * c0.x, 0, radius * c0.y}, {radius * c1.x, 0, radius * c1.y}, {0.5f, 0.5f}, uv(c0),
               uv(c1), {0, 1, 0});
  }
  return b.mesh;
}

MeshData BuildSweep(const std::vector<TubeSample>& samples, int segments) {
  Builder b;
  const std::size_t n = samples.size();
  if (n < 2) return b.mesh;
  const std::vector<glm::vec2> circle = Circle(segments);
  // Rings with frames carried along the curve (parallel transport), so the tube does not twist.
  std::vector<std::vector<glm::vec3>> rings(n);
  std::vector<float> along(n, 0.0f);
  glm::vec3 firstTangent = glm::normalize(samples[1].centre - samples[0].centre);
  glm::vec3 normal = Perpendicular(firstTangent), tangent = firstTangent;
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 next = i + 1 < n ? samples[i + 1].centre - samples[i].centre : samples[i].centre - samples[i - 1].centre;
    glm::vec3 prev = i > 0 ? samples[i].centre - samples[i - 1].centre : next;
    glm::vec3 t = glm::normalize(glm::normalize(prev) + glm::normalize(next));
    if (!std::isfinite(t.x) || glm::length(t) < 0.5f) t = glm::normalize(next);  // a full turn back
    normal = glm::normalize(normal - t * glm::dot(normal, t));
    if (!std::isfinite(normal.x)) normal = Perpendicular(t);
    tangent = t;
    glm::vec3 binormal = glm::cross(tangent, normal);
    if (i > 0) along[i] = along[i - 1] + glm::distance(samples[i].centre, samples[i - 1].centre);
    for (int s = 0; s <= segments; ++s)
      rings[i].push_back(samples[i].centre +
                         samples[i].radius * (normal * circle[s].x + binormal * circle[s].y));
  }
  const float total = along.back() > 0 ? along.back() : 1.0f;
  for (std::size_t i = 1; i < n; ++i) {
    for (int s = 0; s < segments; ++s) {
      glm::vec3 mid = 0.25f * (rings[i - 1][s] + rings[i - 1][s + 1] + rings[i][s] + rings[i][s + 1]);
      glm::vec3 centre = 0.5f * (samples[i - 1].centre + samples[i].centre);
      glm::vec3 outward = mid - centre;
      float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
      float v0 = along[i - 1] / total, v1 = along[i] / total;
      glm::vec3 c0 = samples[i - 1].color, c1 = samples[i].color;
      b.Triangle(rings[i - 1][s], rings[i - 1][s + 1], rings[i][s + 1], {u0, v0}, {u1, v0}, {u1, v1}, outward, c0, c0,
                 c1);
      b.Triangle(rings[i - 1][s], rings[i][s + 1], rings[i][s], {u0, v0}, {u1, v1}, {u0, v1}, outward, c0, c1, c1);
    }
  }
  // Flat caps, fanned from each end's centre.
  auto cap = [&](std::size_t i, glm::vec3 outward) {
    glm::vec3 c = samples[i].color;
    for (int s = 0; s < segments; ++s)
      b.Triangle(samples[i].centre, rings[i][s], rings[i][s + 1], {0.5f, 0.5f}, {0, 0}, {1, 0}, outward, c, c, c);
  };
  cap(0, -firstTangent);
  cap(n - 1, tangent);
  return b.mesh;
}

std::vector<TubeSample> SmoothCurve(const std::vector<glm::vec3>& points, float radius, float endRadius, int perSpan) {
  std::vector<glm::vec3> curve;
  if (points.size() < 3 || perSpan <= 1) {
    curve = points;
  } else {
    auto at = [&](std::ptrdiff_t i) {
      return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, std::ssize(points) - 1))];
    };
    for (std::ptrdiff_t i = 0; i + 1 < std::ssize(points); ++i) {
      glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
      for (int k = 0; k < perSpan; ++k) {
        float t = static_cast<float>(k) / perSpan, t2 = t * t, t3 = t2 * t;
        curve.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
      }
    }
    curve.push_back(points.back());
  }
  float total = 0;
  for (std::size_t i = 1; i < curve.size(); ++i) total += glm::distance(curve[i], curve[i - 1]);
  std::vector<TubeSample> out;
  float run = 0;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    if (i > 0) run += glm::distance(curve[i], curve[i - 1]);
    float t = total > 0 ? run / total : 0.0f;
    out.push_back({curve[i], radius + (endRadius - radius) * t});
  }
  return out;
}

MeshData BuildBanana(float length, float bend, float thickness, int segments, glm::vec3 color, glm::vec3 tipColor) {
  constexpr int kSamples = 14;
  std::vector<TubeSample> samples;
  for (int i = 0; i <= kSamples; ++i) {
    float t = static_cast<float>(i) / kSamples;
    float x = (t - 0.5f) * length;
    float u = 2.0f * t - 1.0f;
    // A smile: the ends rise, the middle sits at the origin.
    float y = bend * length * u * u;
    // Fat in the middle, tapering to small blunt tips (a zero radius would collapse the caps).
    float r = 0.5f * thickness * std::sqrt(std::max(0.12f, std::sin(glm::pi<float>() * t)));
    bool tip = t < 0.09f || t > 0.91f;
    samples.push_back({{x, y, 0}, r, tip ? tipColor : color});
  }
  return BuildSweep(samples, segments);
}

MeshData BuildTree(float trunkHeight, float trunkRadius, float crownRadius, glm::vec3 trunkColor,
                   glm::vec3 crownColor) {
  Builder b;
  b.color = trunkColor;
  // The trunk narrows towards the top and reaches into the crown, so no gap shows.
  float top = trunkHeight + 0.3f * crownRadius;
  Revolve(b, {{0, 0}, {trunkRadius, 0}, {trunkRadius * 0.7f, top}, {0, top}}, 7);
  b.color = crownColor;
  Revolve(b, SphereProfile(crownRadius, 5), 8, {0, trunkHeight + 0.7f * crownRadius, 0});
  return b.mesh;
}

}  // namespace bb::render
