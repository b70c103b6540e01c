/*
 * A camera-facing label that registers itself as `instance`, then hides at start.
 */
#include "arena/text_rotation.h"

#include "arena/face_camera.h"

namespace bb {

// Runs before Start, so `instance` is set before hiding.
void TextRotation::Awake() { instance = this; }

void TextRotation::Start() { gameObject().SetActive(false); }

void TextRotation::LateUpdate() { arena::FaceAwayFromCamera(transform(), CameraTransform); }

}  // namespace bb
