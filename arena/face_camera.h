#pragma once
/// Turning world-space labels and bars towards a camera, shared by the health bar and the
/// pickup labels.
#include "platform/objects.h"

namespace bb::arena {

/// Sets the world rotation of `self` to look along the line from `camera` to `self` (world up as
/// up), so the front of a label faces the camera. Only the rotation changes. Does nothing without
/// a camera, or when the camera sits on the object and there is no line to look along.
void FaceAwayFromCamera(Transform& self, const Ref<GameObject>& camera);

}  // namespace bb::arena
