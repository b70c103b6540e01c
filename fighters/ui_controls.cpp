/*
 * Each button handler looks its target up through a static instance reference at the moment of the
 * press, so no target is stored here. PowerUp goes to the growth component, the two punches to the
 * player.
 */
#include "fighters/ui_controls.h"

#include "fighters/enavling_chracter.h"
#include "fighters/player_movement.h"
#include "platform/log.h"

namespace bb {

void UI_Controls::Punch() {
  if (PlayerMovement* player = PlayerMovement::instance.get())
    player->Punch();
  else
    Log::Error("UI_Controls: no player to punch");
}

void UI_Controls::UpperPunch() {
  if (PlayerMovement* player = PlayerMovement::instance.get())
    player->UpperPunch();
  else
    Log::Error("UI_Controls: no player to upper-punch");
}

void UI_Controls::PowerUp() {
  if (Enavling_Chracter* growth = Enavling_Chracter::ins.get())
    growth->PowerupRewarded();
  else
    Log::Error("UI_Controls: no growth component for the power-up");
}

}  // namespace bb
