#pragma once
/// The 3D pass: every active MeshRenderer lit by the scene's light, with planar shadows.
#include <string>

#include "engine/render/meshes.h"
#include "engine/render/shaders.h"
#include "platform/math.h"

namespace bb::render {

/// Draws the world as the main camera sees it. Needs a current GL ES 3 context.
///
/// Shadows are the casters squashed along the light onto the highest Plane renderer below
/// them, drawn once per pixel (stencil) as a translucent dark tint: cheap and readable.
class SceneRenderer {
 public:
  /// Compiles the programs; false (with `error`) when the driver rejects them.
  bool Init(std::string* error);
  /// Frees GL objects; call while the context is still current.
  void Release();
  /// Clears and draws the view into a framebuffer of `pixels` size.
  void Draw(Vec2 pixels);

  /// Sky colour used when no camera is active.
  static constexpr Color kSky{0.53f, 0.78f, 0.92f, 1};

 private:
  LitProgram lit_, shadow_;
  MeshCache meshes_;
};

}  // namespace bb::render
