#pragma once
/// Handlers of the on-screen action buttons, forwarded to the player and its growth component.
#include "platform/objects.h"

namespace bb {

/// The punch, upper-punch and power-up buttons' target; a press with nobody to take it is a
/// no-op (the arena is still being built, or the player is gone).
class UI_Controls : public Component {
 public:
  void Punch();
  void UpperPunch();
  void PowerUp();
};

}  // namespace bb
