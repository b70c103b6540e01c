/*
 * Turns a camera's pose and lens into matrices, then maps world points into the viewport. Of fills
 * the struct and clamps size, angle and clip distances; Project and UnitsPerWorldUnit rely on
 * those limits when they divide.
 */
#include "engine/render/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bb::render {

CameraView CameraView::Of(const Camera& camera, Vec2 size) {
  CameraView v;
  const Transform& t = camera.transform();
  Vec3 p = t.position(), r = t.right(), u = t.up(), f = t.forward();
  v.position = {p.x, p.y, p.z};
  v.viewport = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
  // Rows: right, up, and backward (OpenGL looks down -Z).
  glm::mat4 view(1.0f);
  // glm indexes the column first, so view[1][0] is row 0, column 1.
  view[0][0] = r.x, view[1][0] = r.y, view[2][0] = r.z;
  view[0][1] = u.x, view[1][1] = u.y, view[2][1] = u.z;
  view[0][2] = -f.x, view[1][2] = -f.y, view[2][2] = -f.z;
  view[3][0] = -Vec3::Dot(r, p);
  view[3][1] = -Vec3::Dot(u, p);
  // Positive, because this row holds backward: the two minus signs cancel.
  view[3][2] = Vec3::Dot(f, p);
  v.view = view;
  float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  v.nearClip = std::max(camera.nearClip, 0.001f);
  float farClip = std::max(camera.farClip, v.nearClip * 2);
  v.tanHalfFov = std::tan(glm::radians(fov) * 0.5f);
  v.projection = glm::perspective(glm::radians(fov), v.viewport.x / v.viewport.y, v.nearClip, farClip);
  v.viewProjection = v.projection * v.view;
  return v;
}

std::optional<ScreenPoint> CameraView::Project(Vec3 world) const {
  glm::vec4 clip = viewProjection * glm::vec4(world.x, world.y, world.z, 1.0f);
  // For this projection clip.w is the distance along forward.
  if (clip.w < nearClip) return std::nullopt;
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return ScreenPoint{{(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y}, clip.w};
}

float CameraView::UnitsPerWorldUnit(float depth) const {
  // A viewport 1000 high with tanHalfFov 0.5 gives 100 units at depth 10.
  return viewport.y / (2.0f * tanHalfFov * std::max(depth, nearClip));
}

}  // namespace bb::render
