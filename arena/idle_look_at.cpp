/*
 * Copies this object's world position to the target, leaving the target's rotation alone.
 */
#include "arena/idle_look_at.h"

namespace bb {

void IdleLookAt::Update() {
  if (GameObject* target = LookAt.get()) target->transform().SetPosition(transform().position());
}

}  // namespace bb
