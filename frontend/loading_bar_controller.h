#pragma once
/// The loading panel's bar: it fills over `loadingTime` seconds of game time, then the arena
/// named "Gameplay" loads in the background.
#include "frontend/loading_bar.h"

namespace bb {

/// Fills its bar and then loads "Gameplay" in the background, once.
class LoadingBarController : public LoadingBar {
 public:
  LoadingBarController() : LoadingBar(10.0f) {}

  /// Empties the bar.
  void Start() override;

 private:
  void BeginLoad() override;
};

}  // namespace bb
