// Where world points show on the screen-space canvas, for game code that places widgets over
// the 3D view (arrows at the screen edge towards what is out of view).
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/camera_view.h"
#include "engine/ui/ui_layout.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace bb {

Camera::CanvasPoint Camera::WorldToCanvasPoint(Vec3 world) const {
  // The view keeps the camera's vertical field of view whatever the width, so a view of the
  // canvas's own size maps onto the canvas however much wider the window's 3D view is.
  Vec2 size{kCanvasWidth, UiLayout::CanvasHeight()};
  render::CameraView view = render::CameraView::Of(*this, size);
  glm::vec4 clip = view.viewProjection * glm::vec4(world.x, world.y, world.z, 1.0f);
  CanvasPoint out;
  out.inFront = clip.w >= view.nearClip;
  // Dividing by the distance's size, not its sign, reflects a point behind to the front.
  float w = std::max(std::fabs(clip.w), view.nearClip);
  out.position = {(clip.x / w * 0.5f + 0.5f) * view.viewport.x, (0.5f - clip.y / w * 0.5f) * view.viewport.y};
  return out;
}

}  // namespace bb
