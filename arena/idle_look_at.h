#pragma once
#include "platform/objects.h"

namespace bb {

/// Drags a target (a look-at point of an idle pose) along with its own object, each frame.
class IdleLookAt : public Component {
 public:
  /// The target that follows this object.
  Ref<GameObject> LookAt;

  /// Puts the target on this object's world position (nothing without a target).
  void Update() override;
};

}  // namespace bb
