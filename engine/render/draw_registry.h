#pragma once
/// What there is to draw in one engine: the mesh renderers and lights that are enabled now
/// (the canvases and sliders are the interface's: engine/ui/widget_registry.h). Components join when they are enabled and leave when they are disabled
/// (which destruction and scene switches do first), so drawing never walks the whole world.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/core/roster.h"
#include "platform/render.h"

namespace bb {
class Engine;
}

namespace bb::render {

/// What the renderer keeps per mesh renderer between frames: its matrices, recomputed only
/// when its transform's change count moves.
struct RendererCache {
  /// The change count the matrices were made at; a value no transform has forces the first.
  std::uint64_t seenChange = ~std::uint64_t{0};
  glm::mat4 model{1.0f};
  glm::mat3 normal{1.0f};
  glm::vec3 position{0.0f};
  bool mirrored = false;
  /// The scenery piece this renderer belongs to (a tree, a rock, a building: the nearest of
  /// its object and ancestors that is an obstacle or tagged "Scenery"), or nullptr; worked out
  /// again when any object changes parent.
  const GameObject* scenery = nullptr;
  std::uint64_t seenReparents = ~std::uint64_t{0};
  /// How far it has faded towards see-through, 0 (solid) to 1, while it stands between the
  /// camera and the player.
  float fade = 0.0f;
  /// The made texture file last looked up for it and its image number (0: none, or unusable),
  /// so a frame compares a name instead of asking the image library.
  std::string seenTextureFile;
  int image = 0;
};

class DrawRegistry : public Subsystem {
 public:
  const char* name() const override { return "draw registry"; }
  std::uint32_t phases() const override { return 0; }
  void Run(Phase, float) override {}

  /// The registry of `engine`, installed on first use when the engine was made without one.
  static DrawRegistry& Of(Engine& engine);
  /// The registry of the current engine, or nullptr when no engine runs.
  static DrawRegistry* Current();

  Roster<MeshRenderer, RendererCache> renderers;
  Roster<Light> lights;
};

}  // namespace bb::render
