/*
 * Registers the label in Awake, before Start hides it, and turns it in LateUpdate.
 */
#include "arena/text_rotation2.h"

#include "arena/face_camera.h"

namespace bb {

void TextRotation2::Awake() { instance = this; }

void TextRotation2::Start() { gameObject().SetActive(false); }

// Without a camera the label keeps its rotation.
void TextRotation2::LateUpdate() { arena::FaceAwayFromCamera(transform(), CameraTransform); }

}  // namespace bb
