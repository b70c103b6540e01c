#pragma once
/// Switches on the responsiveness supervisor of the app's native part, which watches that the
/// main thread keeps answering.
#include "platform/objects.h"

namespace bb {

/// Watchdog starter on a long-lived object of the first scene. No fields; nothing each frame.
class PreemptANRs : public Component {
 public:
  /// Survives scene loads, then sets the supervisor up and starts it.
  void Start() override;
  /// For a test control: starts the supervisor (so the test works also when it was not
  /// started) and calls its test entry point, which stalls the main thread on purpose.
  void OnTestButtonClicked();
};

}  // namespace bb
