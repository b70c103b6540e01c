#pragma once
/// The engine's state of one animator: its controller, the parameter values, the state it is
/// in (and the one it is fading from), and the parts it found with their rest poses.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/controller.h"
#include "platform/objects.h"

namespace bb::detail {

struct AnimatorRuntime {
  /// One part as found under the animator's object.
  struct Part {
    Ref<GameObject> object;
    /// Whether it was found (a part that was found and is now null has been destroyed).
    bool found = false;
    /// Whether it was active in hierarchy when found: a change means a form was swapped, and
    /// the part is looked for again.
    bool active = false;
    Vec3 restPosition{};
    Quat restRotation{};
    /// What the animator wrote last, so an unchanged pose writes nothing.
    Vec3 lastPosition{};
    Quat lastRotation{};
    bool written = false;
  };

  std::shared_ptr<const anim::Controller> controller;
  std::vector<float> values;
  int state = 0;
  float time = 0;
  /// The state faded from (-1: none), its time, and the fade's length and progress.
  int previous = -1;
  float previousTime = 0;
  float blend = 0, blendElapsed = 0;

  std::vector<Part> parts;
  bool bound = false;
  std::vector<anim::PartOffset> pose, fading;
  /// Names already reported as unknown or of another kind (one error line each).
  std::set<std::string, std::less<>> reported;

  /// Starts over in the entry state, with the initial values when asked.
  void Restart(bool resetValues);
};

}  // namespace bb::detail
