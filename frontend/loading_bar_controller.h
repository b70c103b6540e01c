#pragma once
/// The loading panel's bar: it fills over `loadingTime` seconds of game time, then the arena
/// named "Gameplay" loads in the background.
#include "platform/objects.h"
#include "platform/ui.h"

namespace bb {

/// Fills its bar and then loads "Gameplay" in the background, once.
class LoadingBarController : public Component {
 public:
  /// The bar that fills, 0 to 1.
  Ref<Slider> loadingBar;
  /// Seconds of game time the bar takes to fill.
  float loadingTime = 10.0f;

  /// Empties the bar.
  void Start() override;
  /// Fills the bar; once full, starts the load.
  void Update() override;

  /// Game time counted so far.
  float elapsed() const { return elapsedTime; }
  /// Whether the scene load has been started.
  bool loadStarted() const { return once; }

 private:
  float elapsedTime = 0.0f;
  bool once = false;
};

}  // namespace bb
