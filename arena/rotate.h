#pragma once
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/tween.h"

namespace bb {

/// Spins its object endlessly (pickups, props), by a looping rotation tween.
class rotate : public Component {
 public:
  /// The Euler angles, in degrees, that one loop turns through (beyond 360 counts fully).
  Vec3 rotationAxis{0, 360, 0};
  /// Seconds of one loop.
  float duration = 2.0f;
  /// How each loop follows the last.
  LoopType loopType = LoopType::Restart;
  /// The speed curve within one loop.
  Ease easeType = Ease::Linear;

  /// Starts the endless tween.
  void Start() override;
};

}  // namespace bb
