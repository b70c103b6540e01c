#pragma once
/// The procedural mesh builders, without GL (tests call them directly). Every builder makes a
/// closed surface with outward faces, except the plane and the disc, which are one-sided.
///
/// The parameters are described once, for scene files, in platform/render.h (class Mesh).
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/mesh_data.h"

namespace bb::render {

/// Default sizes follow the usual unit primitives, so the older shapes look as they always did.
MeshData BuildBox(glm::vec3 size);
MeshData BuildSphere(float radius, int segments, int rings);
MeshData BuildCapsule(float radius, float height, int segments);
MeshData BuildCylinder(float radius, float height, int segments);
MeshData BuildPlane(glm::vec2 size);
/// A flat round `radius` in XZ facing +Y, its texture laid flat across it (a pond, a rug).
MeshData BuildDisc(float radius, int segments);

/// One ring of a swept tube: centre, radius and colour there.
struct TubeSample {
  glm::vec3 centre;
  float radius;
  glm::vec3 color{1.0f};
};
/// A tube through `samples` (at least two distinct centres), capped at both ends.
MeshData BuildSweep(const std::vector<TubeSample>& samples, int segments);
/// The samples of a smooth curve (Catmull-Rom) through `points`, `perSpan` per span, with the
/// radius going from `radius` to `endRadius` along the length.
std::vector<TubeSample> SmoothCurve(const std::vector<glm::vec3>& points, float radius, float endRadius, int perSpan);

/// A banana `length` long along X, its ends raised by `bend` times the length, `thickness`
/// across at its middle, with darker tips.
MeshData BuildBanana(float length, float bend, float thickness, int segments, glm::vec3 color, glm::vec3 tipColor);

/// A tree standing on the origin: a tapering trunk and a round crown on top.
MeshData BuildTree(float trunkHeight, float trunkRadius, float crownRadius, glm::vec3 trunkColor,
                   glm::vec3 crownColor);

}  // namespace bb::render
