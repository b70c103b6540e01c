// Cameras, lights and renderers' fields, by name.
#include "engine/app/engine_types.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace bb {

void RegisterRenderTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("background", &Camera::background)
      .Field("priority", &Camera::priority);
  r.Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambient", &Light::ambient);
  r.Register<MeshRenderer>("MeshRenderer")
      .Field("shape", &MeshRenderer::shape)
      .Property<Color>("color", [](const MeshRenderer& m) { return m.material.color; },
                       [](MeshRenderer& m, Color c) { m.material.color = c; })
      .Property<std::string>("texture", [](const MeshRenderer& m) { return m.material.texture; },
                             [](MeshRenderer& m, std::string t) { m.material.texture = std::move(t); })
      .Field("castShadows", &MeshRenderer::castShadows);

}

}  // namespace bb
