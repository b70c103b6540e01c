#pragma once
/// The menu's way to the calendar's panel.
#include "platform/objects.h"

namespace bb {

/// Placed on a button of the main menu. The menu scene is built anew at every load while the
/// calendar outlives it, so the button cannot name the live calendar by its place in the
/// scene; it goes through this component, which finds the calendar that is live now.
class DailyRewardsOpener : public Component {
 public:
  /// Shows the live calendar's panel with the cards brought up to date.
  void Open();
};

}  // namespace bb
