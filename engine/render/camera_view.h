#pragma once
/// The view of the 3D world through the main camera: matrices and world-to-screen mapping.
#include <glm/glm.hpp>

#include <optional>

#include "platform/math.h"
#include "platform/render.h"

namespace bb::render {

/// Where a world point lands on screen.
struct ScreenPoint {
  Vec2 position;  // in the units of the viewport given (top-left origin, y down)
  float depth;    // distance along the camera's forward
};

/// A camera's view for one viewport. The world keeps +Z forward, +X right and +Y up (left-
/// handed), so the view matrix mirrors Z into OpenGL's right-handed eye space; front faces then
/// wind clockwise on screen.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  Vec2 viewport{1, 1};
  float tanHalfFov = 0.577f;
  float nearClip = 0.1f;

  /// The view through `camera` (its object's world pose) for a viewport of `size` units.
  static CameraView Of(const Camera& camera, Vec2 size);
  /// The screen position of a world point, or nothing when it lies behind the near plane.
  std::optional<ScreenPoint> Project(Vec3 world) const;
  /// Viewport units per world unit at `depth` (for things that scale with distance).
  float UnitsPerWorldUnit(float depth) const;
};

}  // namespace bb::render
