#include "arena/face_camera.h"

namespace bb::arena {

void FaceAwayFromCamera(Transform& self, const Ref<GameObject>& camera) {
  GameObject* cam = camera.get();
  if (!cam) return;  // a label without its camera keeps the rotation it has
  Vec3 direction = self.position() - cam->transform().position();
  // With the camera on the object any rotation is as good as another: keep the last one rather
  // than snapping to the identity.
  if (direction.Length() < 1e-6f) return;
  self.SetRotation(Quat::LookRotation(direction, Vec3::Up()));
}

}  // namespace bb::arena
