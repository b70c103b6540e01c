#pragma once
/// Chooses the camera that draws the view (the enabled camera with the highest priority, the
/// one enabled first among equals) and drives its pose from the virtual cameras: each frame,
/// after LateUpdate, every enabled virtual camera follows and faces its targets, and the live
/// one (highest `Priority`) hands its pose to the main camera, blended over `blendSeconds` of
/// real time when the live one changes. With no virtual camera live the main camera keeps its
/// own pose.
///
/// It also keeps what only the drawn view shows of a blow: a short shake of the view and flashes
/// of the fighters that are hit. Both are data the scene renderer reads; neither moves a camera
/// or touches a material, so nothing the game computes sees them.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/subsystem.h"
#include "platform/render.h"

namespace bb {
class Engine;
}

namespace bb::render {

class CameraDirector : public Subsystem {
 public:
  const char* name() const override { return "camera director"; }
  /// Render runs after LateUpdate, routines and the scene switch: targets have moved by then.
  std::uint32_t phases() const override { return PhaseBit(Phase::Render); }
  void Run(Phase, float) override;

  /// The director of `engine`, installed on first use when the engine was made without one.
  static CameraDirector& Of(Engine& engine);
  /// The director of the current engine, or nullptr when no engine runs.
  static CameraDirector* Current();

  /// A camera joins when enabled and leaves when disabled; joining again puts it last.
  void Enabled(Camera& camera);
  void Disabled(Camera& camera);
  /// The camera that drives the view now (nullptr when none is enabled). Priorities are read
  /// at each call, so a change shows at once.
  Camera* Main() const;
  /// The enabled cameras, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  /// Virtual cameras join when enabled and leave when disabled, like cameras.
  void Enabled(VirtualCamera& camera);
  void Disabled(VirtualCamera& camera);
  /// The enabled virtual camera with the highest Priority now (nullptr: none).
  VirtualCamera* Live() const;
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtuals_; }
  /// Whether the main camera is between two virtual cameras now.
  bool blending() const { return blending_; }

  /// How long a change of the live virtual camera takes to blend, in real seconds.
  float blendSeconds = 0.5f;

  /// Seconds of real time a shake takes to die out.
  static constexpr float kShakeSeconds = 0.3f;
  /// The largest shake asked for, in world units: a stray huge number cannot throw the view off.
  static constexpr float kMaxShake = 1.0f;
  /// Starts a shake of `strength` world units, or leaves a stronger one still going alone. Not a
  /// finite positive number: nothing happens.
  void Shake(float strength);
  /// Where the drawn view stands off the camera's pose now, in the camera's own axes (x right,
  /// y up); zero when no shake is going. Moves on each Render phase.
  Vec3 shakeOffset() const { return shakeOffset_; }

  /// Flashes the renderers under `root` for `seconds` of real time (a finite positive number,
  /// else nothing happens); flashing it again starts it over.
  void Flash(GameObject& root, float seconds);
  /// How bright `renderer` is flashed now: 1 at the start of its flash, fading to 0.
  float FlashOf(const MeshRenderer* renderer) const;
  /// Whether some renderer is flashed now.
  bool flashing() const { return !flashed_.empty(); }

 private:
  /// One virtual camera's follow state.
  struct Rig {
    VirtualCamera* camera;
    bool placed = false;  // false until its first frame: then it jumps to its place
  };
  void Follow(Rig& rig, float dt);
  /// Moves the shake and the flashes on by `dt` real seconds.
  void Feedback(float dt);

  /// One fighter's flash: what it lights, and its seconds left of how many.
  struct Flashing {
    Ref<GameObject> root;
    float left, seconds;
  };
  std::vector<Flashing> flashes_;
  /// The renderers lit now with their brightness, sorted by address for the renderer's lookups.
  std::vector<std::pair<const MeshRenderer*, float>> flashed_;
  float shakeStrength_ = 0, shakeElapsed_ = 0;
  Vec3 shakeOffset_{};

  std::vector<Camera*> cameras_;
  std::vector<Rig> rigs_;
  std::vector<VirtualCamera*> virtuals_;
  VirtualCamera* live_ = nullptr;
  /// Some virtual camera drove the main camera last frame (a new live one blends from there).
  bool hadLive_ = false;
  /// The object of the main camera last driven, so a new camera (a new scene) cuts, never blends.
  std::uint64_t cameraObject_ = 0;
  bool blending_ = false;
  float blendElapsed_ = 0;
  Vec3 fromPosition_{};
  Quat fromRotation_{};
};

}  // namespace bb::render
