#pragma once
/// The 3D pass: the enabled mesh renderers lit by the scene's light, with planar shadows,
/// drawn one instanced call per mesh and texture setting.
#include <string>

#include "engine/render/particle_pass.h"
#include "engine/render/draw_list.h"
#include "engine/render/image_textures.h"
#include "engine/render/meshes.h"
#include "engine/render/pattern_textures.h"
#include "engine/render/shaders.h"
#include "platform/math.h"

namespace bb::render {

/// What the last frame cost the GPU in calls.
struct DrawStats {
  /// Draw calls of the 3D pass (opaque, shadows, see-through).
  std::size_t drawCalls = 0;
  /// Instances drawn by those calls.
  std::size_t instances = 0;
};

/// Draws the world as the main camera sees it. Needs a current GL ES 3 context.
///
/// Shadows are the casters squashed along the light onto the highest plane renderer below
/// them, drawn once per pixel (stencil) as a translucent dark tint: cheap and readable.
class SceneRenderer {
 public:
  /// Compiles the programs; false (with `error`) when the driver rejects them.
  bool Init(std::string* error);
  /// Frees GL objects; call while the context is still current.
  void Release();
  /// Clears and draws the view into a framebuffer of `pixels` size.
  void Draw(Vec2 pixels);

  /// With instancing off every renderer is a draw call of its own (to measure the difference).
  void SetInstancing(bool on) { instancing_ = on; }
  const DrawStats& stats() const { return stats_; }
  const MeshCache& meshes() const { return meshes_; }
  /// The made images put on the GPU so far.
  const ImageTextures& images() const { return images_; }

  /// Sky colour used when no camera is active.
  static constexpr Color kSky{0.53f, 0.78f, 0.92f, 1};

 private:
  void DrawBatches(const std::vector<Batch>& batches, bool shadowPass);
  /// Draws the texture of every pattern, and uploads every made image, that the frame's list
  /// shows for the first time.
  void BakePatterns();
  /// The GL texture of a batch's texture number (0: none, or it could not be made).
  GLuint TextureOf(int number);

  LitProgram plain_, textured_, shadow_;
  PatternTextures patterns_;
  ImageTextures images_;
  ParticlePass particles_;
  MeshCache meshes_;
  GLuint instanceBuffer_ = 0;
  DrawList list_;
  DrawStats stats_;
  bool instancing_ = true;
};

}  // namespace bb::render
