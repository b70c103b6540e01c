#include "fighters/ui_controls.h"

#include "fighters/enavling_chracter.h"
#include "fighters/player_movement.h"

namespace bb {

void UI_Controls::Punch() {
  if (PlayerMovement* player = PlayerMovement::instance.get()) player->Punch();
}

void UI_Controls::UpperPunch() {
  if (PlayerMovement* player = PlayerMovement::instance.get()) player->UpperPunch();
}

void UI_Controls::PowerUp() {
  if (Enavling_Chracter* growth = Enavling_Chracter::ins.get()) growth->PowerupRewarded();
}

}  // namespace bb
