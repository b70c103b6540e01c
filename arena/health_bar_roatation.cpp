/*
 * Re-aims the bar in each late update; without a camera its rotation stays.
 */
#include "arena/health_bar_roatation.h"

#include "arena/face_camera.h"

namespace bb {

void HealthBarRoatation::LateUpdate() { arena::FaceAwayFromCamera(transform(), CameraTransform); }

}  // namespace bb
