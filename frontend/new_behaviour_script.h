#pragma once
/// The splash screen of the first scene: while its bar fills it brings up the ad service,
/// applies the music setting and writes the first-run progress, then loads the main menu.
#include "frontend/loading_bar.h"

namespace bb {

/// The splash screen's component; it starts when the consent screen shows the splash.
class NewBehaviourScript : public LoadingBar {
 public:
  NewBehaviourScript() : LoadingBar(15.0f) {}

  /// Starts the ad service, empties the bar, applies "Music" (writing it first on a first
  /// run), writes the first-run progress values and reports "Splash Screen Opened".
  void Start() override;

 private:
  /// The main menu, in the background.
  void BeginLoad() override;
};

}  // namespace bb
