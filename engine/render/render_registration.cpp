// Cameras, lights and renderers' fields, by name.
#include <optional>

#include "engine/core/engine_types.h"
#include "engine/render/draw_list.h"
#include "engine/render/gltf_model.h"
#include "engine/render/image_texture.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace bb {
namespace {
/// A renderer's mesh as one of the unit primitives, when it is one.
struct ShapeName {
  std::optional<Shape> shape;
};
}  // namespace

template <>
struct ValueCodec<ShapeName> {
  static Value Encode(const ShapeName& s) { return s.shape ? ValueCodec<Shape>::Encode(*s.shape) : Value(); }
  static void Decode(const Value& v, ShapeName& out, RefResolver& r) {
    // Null is how a copy carries a renderer whose mesh is no unit primitive (its "mesh" says).
    if (v.IsNull()) {
      out.shape.reset();
      return;
    }
    Shape shape{};
    ValueCodec<Shape>::Decode(v, shape, r);
    out.shape = shape;
  }
};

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
      // The older unit primitives by name; reads null for any other mesh (so a copy takes
      // the mesh from "mesh" instead).
      .Property<ShapeName>(
          "shape",
          [](const MeshRenderer& m) {
            for (Shape s : {Shape::Cube, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Plane})
              if (m.mesh == Mesh::Of(s)) return ShapeName{s};
            return ShapeName{};
          },
          [](MeshRenderer& m, ShapeName s) {
            if (s.shape) m.SetShape(*s.shape);
          })
      .Field("mesh", &MeshRenderer::mesh)
      // A made model (glTF) in place of the mesh, which stands in while the file is missing or
      // broken. Read when set, in headless runs too, so a bad file is reported wherever it runs.
      .Property<std::string>(
          "model", [](const MeshRenderer& m) { return render::ModelFileOf(m.model); },
          [](MeshRenderer& m, std::string file) { m.model = file.empty() ? Mesh() : render::LoadModel(file); })
      .Property<Color>("color", [](const MeshRenderer& m) { return m.material.color; },
                       [](MeshRenderer& m, Color c) { m.material.color = c; })
      .Property<Vec2>("tiling", [](const MeshRenderer& m) { return m.material.mainTexScale; },
                      [](MeshRenderer& m, Vec2 t) { m.material.mainTexScale = t; })
      // Where the main texture starts (what a scrolling texture moves), as the material's own
      // name for it says.
      .Property<Vec2>("mainTextureOffset", [](const MeshRenderer& m) { return m.material.GetTextureOffset("_MainTex"); },
                      [](MeshRenderer& m, Vec2 o) { m.material.SetTextureOffset("_MainTex", o); })
      .Property<std::string>("texture", [](const MeshRenderer& m) { return m.material.texture; },
                             [](MeshRenderer& m, std::string t) {
                               // A misspelt name would draw plain without a word; say so, and keep
                               // the name so that nothing is lost when the scene is saved again.
                               if (!t.empty() && render::PatternOf(t) == 0)
                                 Log::Error("MeshRenderer on '" + m.gameObject().name() + "': no texture named '" + t +
                                            "' (checker, stripes, grid, grass, water, bark); drawn untextured");
                               m.material.texture = std::move(t);
                             })
      // A made PNG in place of the named texture, which stands in while the file is missing or
      // broken. Read when set (headless runs too); put on the GPU the first time it is drawn.
      .Property<std::string>("textureFile", [](const MeshRenderer& m) { return m.material.textureFile; },
                             [](MeshRenderer& m, std::string file) {
                               if (!file.empty()) render::LoadImage(file);
                               m.material.textureFile = std::move(file);
                             })
      .Field("castShadows", &MeshRenderer::castShadows);
  // The virtual cameras the camera director blends between.
  r.Register<VirtualCamera>("VirtualCamera")
      .Field("Priority", &VirtualCamera::Priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("damping", &VirtualCamera::damping)
      .Field("lookAt", &VirtualCamera::lookAt);
}

}  // namespace bb
