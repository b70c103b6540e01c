#include "engine/core/engine.h"
#include "platform/render.h"

namespace bb {
namespace {
const std::pair<const char*, Shape> kShapes[] = {{"cube", Shape::Cube},
                                                 {"sphere", Shape::Sphere},
                                                 {"capsule", Shape::Capsule},
                                                 {"cylinder", Shape::Cylinder},
                                                 {"plane", Shape::Plane}};
}

Value ValueCodec<Shape>::Encode(Shape s) {
  for (auto& [name, shape] : kShapes)
    if (shape == s) return name;
  return Value();
}

void ValueCodec<Shape>::Decode(const Value& v, Shape& out, RefResolver&) {
  for (auto& [name, shape] : kShapes)
    if (v.IsText() && v.AsText() == name) {
      out = shape;
      return;
    }
  throw FieldError("not a shape (cube, sphere, capsule, cylinder, plane): " + v.Describe());
}

Camera* Camera::Main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  Camera* best = nullptr;
  for (GameObject* o : e->Objects()) {
    if (!o->activeInHierarchy()) continue;
    for (Camera* c : o->GetComponents<Camera>())
      if (!best || c->priority > best->priority) best = c;
  }
  return best;
}

}  // namespace bb
