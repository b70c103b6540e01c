#pragma once
#include "platform/objects.h"

namespace bb {

/// The banana-bunch pickup label: faces the camera, and is shown and hidden by the player's
/// pickup code through `instance`.
class TextRotation2 : public Component {
 public:
  /// The label most recently created; the player's pickup code reaches it here.
  static inline Ref<TextRotation2> instance;
  /// The camera that the label is to face.
  Ref<GameObject> CameraTransform;

  /// Registers as `instance` (the label is active at load, so this runs before anyone looks).
  void Awake() override;
  /// Hides the label until the first pickup shows it.
  void Start() override;
  /// Turns after every frame's updates, so the label sees the frame's final poses.
  void LateUpdate() override;
};

}  // namespace bb
