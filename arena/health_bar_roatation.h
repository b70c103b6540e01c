#pragma once
#include "platform/objects.h"

namespace bb {

/// Keeps a fighter's world-space health bar facing the camera.
class HealthBarRoatation : public Component {
 public:
  /// The camera that the bar is to face.
  Ref<GameObject> CameraTransform;

  /// Turns after every frame's updates, so the bar sees the frame's final camera and fighter poses.
  void LateUpdate() override;
};

}  // namespace bb
