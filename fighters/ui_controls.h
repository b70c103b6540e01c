#pragma once
/// Handlers of the on-screen action buttons, forwarded to the player and its growth component.
#include "platform/objects.h"

namespace bb {

/// The punch, upper-punch and power-up buttons' target; a press with nobody to take it (the
/// player is gone) is one error line and nothing else.
class UI_Controls : public Component {
 public:
  void Punch();
  void UpperPunch();
  void PowerUp();
};

}  // namespace bb
