// The 3D components' parts that reach the engine: joining the draw registry and the camera
// director while enabled, and the older shape names.
#include "engine/render/camera_director.h"
#include "engine/render/draw_registry.h"
#include "platform/render.h"

namespace bb {
namespace {
// One table serves both directions, so a name that Encode writes is one that Decode accepts.
const std::pair<const char*, Shape> kShapes[] = {{"cube", Shape::Cube},
                                                 {"sphere", Shape::Sphere},
                                                 {"capsule", Shape::Capsule},
                                                 {"cylinder", Shape::Cylinder},
                                                 {"plane", Shape::Plane}};
}

// A shape with no row in the table becomes a null value, not an error.
Value ValueCodec<Shape>::Encode(Shape s) {
  for (auto& [name, shape] : kShapes)
    if (shape == s) return name;
  return Value();
}

// The whole name must match, case included, and a value that is not text matches no row. On
// failure it throws before `out` is touched, so the caller's shape stays as it was.
void ValueCodec<Shape>::Decode(const Value& v, Shape& out, RefResolver&) {
  for (auto& [name, shape] : kShapes)
    if (v.IsText() && v.AsText() == name) {
      out = shape;
      return;
    }
  throw FieldError("not a shape (cube, sphere, capsule, cylinder, plane): " + v.Describe());
}

// Null when no director is current; SceneRenderer::Draw then clears to its own sky colour and
// draws nothing more.
Camera* Camera::Main() {
  render::CameraDirector* d = render::CameraDirector::Current();
  return d ? d->Main() : nullptr;
}

void Camera::OnEnable() {
  if (auto* d = render::CameraDirector::Current()) d->Enabled(*this);
}
void Camera::OnDisable() {
  if (auto* d = render::CameraDirector::Current()) d->Disabled(*this);
}

void Light::OnEnable() {
  if (auto* r = render::DrawRegistry::Current()) r->lights.Insert(*this);
}
void Light::OnDisable() {
  if (auto* r = render::DrawRegistry::Current()) r->lights.Remove(*this);
}

// With no registry current the renderer is not listed anywhere, and enabling it still succeeds.
void MeshRenderer::OnEnable() {
  if (auto* r = render::DrawRegistry::Current()) r->renderers.Insert(*this);
}
void MeshRenderer::OnDisable() {
  if (auto* r = render::DrawRegistry::Current()) r->renderers.Remove(*this);
}

}  // namespace bb
