#pragma once
/// The particle pass: every live particle as a small lit cube (confetti as flat cards), all in
/// one instanced, blended draw call after the scene's opaque shapes.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/meshes.h"
#include "engine/render/shaders.h"

namespace bb::particles {
class ParticleWorld;
}  // namespace bb::render

namespace bb::render {

/// The instances of every live particle of `world`, in the engine's order (no GL needed).
void BuildParticleInstances(const particles::ParticleWorld& world, std::vector<InstanceData>& out);

class ParticlePass {
 public:
  /// Compiles its program; false (with `error`) when the driver refuses.
  bool Init(std::string* error);
  /// Frees GL objects; call while the context is still current.
  void Release();
  /// Draws the current engine's particles over what is in the framebuffer (depth-tested).
  void Draw(const CameraView& view);
  /// Particles drawn by the last call.
  std::size_t drawn() const { return instances_.size(); }

 private:
  LitProgram program_;
  MeshCache meshes_;
  GLuint buffer_ = 0;
  std::vector<InstanceData> instances_;
};

}  // namespace bb::render
