#pragma once
/// One frame's drawing, worked out on the CPU from the draw registry: the light, and the
/// instances of every pass grouped into batches that one instanced draw call each can show.
/// No GL here, so tests can look at what would be drawn and in which order.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw_registry.h"

namespace bb::render {

/// Per-instance data, laid out as the vertex shader reads it.
struct InstanceData {
  float model[16];
  float normal[9];
  /// The material colour; in the shadow pass, x holds the height of the ground it falls on.
  float color[4];
};

/// Instances [first, first + count) of one mesh with one texture setting.
struct Batch {
  Mesh mesh;
  /// The texture: a pattern (PatternOf), a made image from kImageBase up (image_texture.h),
  /// or 0 for none.
  int pattern = 0;
  /// The texture's offset (x, y) and tiling (z, w).
  glm::vec4 uvTransform{0.0f, 0.0f, 1.0f, 1.0f};
  /// Mirrored transforms turn the winding over, so they go in batches of their own.
  bool mirrored = false;
  std::size_t first = 0, count = 0;
};

struct SceneLight {
  glm::vec3 direction{0.3f, -0.85f, 0.45f};
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  glm::vec3 ambient{0.45f, 0.45f, 0.5f};
};

/// What stands between the camera and the player fades while it is in the way: scenery pieces
/// (an object with a NavMeshObstacle, or tagged "Scenery", and everything drawn under it; never
/// the ground) whose bounds meet a thin capsule from the camera to the upper body of the active
/// object tagged "Player". A piece fades as a whole, eased over `seconds` of real time.
struct SeeThrough {
  /// The alpha a piece in the way is drawn with (times its material's own).
  static constexpr float kAlpha = 0.3f;
  /// Seconds from solid to see-through and back.
  static constexpr float kSeconds = 0.2f;
  /// The capsule's radius and the height it aims at, as parts of the player's height (its
  /// scale: a fighter is one unit tall at scale 1).
  static constexpr float kRadius = 0.12f, kAimHeight = 0.7f;
  /// Frames between looks for a player while there is none (the look walks every object).
  static constexpr std::uint64_t kSearchEvery = 15;
};

struct DrawList {
  SceneLight light;
  std::vector<InstanceData> instances;
  /// The renderer behind each instance (same index).
  std::vector<const MeshRenderer*> sources;
  /// Opaque batches in the order of their first renderer; shadows; see-through ones far to near.
  std::vector<Batch> opaque, shadows, transparent;

  std::size_t batchCount() const { return opaque.size() + shadows.size() + transparent.size(); }

  /// The player the see-through pass looks at, kept between frames so it is not searched for
  /// every frame; the frame the fades last moved on, and when to look for a player again.
  std::weak_ptr<GameObject> player;
  std::uint64_t fadedFrame = 0, nextPlayerSearch = 0;
  /// The scenery pieces in the camera's way this frame.
  std::vector<const GameObject*> inTheWay;
};

/// Fills `out` (reusing its storage) from the enabled renderers, in the engine's order. With
/// `instancing` off, every instance is a batch of its own (one draw call each), as a renderer
/// without instancing would draw. Matrices of renderers whose transform did not change since
/// the last frame are reused. Scenery in the way of the player (see SeeThrough) goes to the
/// see-through pass; its fade moves on by the frame's real time once per engine frame.
void BuildDrawList(DrawRegistry& registry, glm::vec3 viewPosition, bool instancing, DrawList& out);

/// The shader's number of a material's named texture (0: none).
int PatternOf(const std::string& texture);

}  // namespace bb::render
