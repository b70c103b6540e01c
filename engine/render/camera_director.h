#pragma once
/// Chooses the camera that draws the view: the enabled candidate with the highest priority,
/// the one enabled first among equals. Cameras are its candidates today; virtual cameras with
/// priorities will join the same list and hand their pose to the main camera.
#include <cstdint>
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
  std::uint32_t phases() const override { return 0; }
  void Run(Phase, float) override {}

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

 private:
  std::vector<Camera*> cameras_;
};

}  // namespace bb::render
