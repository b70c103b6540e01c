#include "fighters/blow_damage.h"

#include "fighters/enavling_chracter.h"

namespace bb::fighters {

namespace {
/// The size class a fighter starts at (the growth component's own default).
constexpr float kStartSize = 3.5f;
}  // namespace

float PlayerSize() {
  const Enavling_Chracter* growth = Enavling_Chracter::ins.get();
  return growth ? growth->size : kStartSize;
}

// The rows are tested in this order on purpose: 5.5, the size after a spent power-up, is the
// one size at which the player is most exposed.
float DamageToPlayer(float size) {
  if (size == 5.5f) return 2.0f;
  if (size > 6.5f) return 1.0f;
  if (size < 4.0f) return 1.0f;
  return 1.5f;
}

// Tested in this order, so 6 to 6.5 (between the growth steps and the power-up) hits softer
// than 4 to 5.5.
float DamageToRival(float size) {
  if (size >= 4.0f && size < 6.0f) return 30.0f;
  if (size > 6.5f) return 40.0f;
  if (size < 4.0f) return 10.0f;
  return 15.0f;
}

}  // namespace bb::fighters
