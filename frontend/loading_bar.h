#pragma once
/// The loading bar that the splash screen and the arenas' loading panel share: it fills over
/// `loadingTime` seconds of game time, and on the frame after it shows full its screen starts
/// the load of the scene it leads to, once.
#include "platform/objects.h"
#include "platform/ui.h"

namespace bb {

/// Fills its bar, then has its screen start one background load (`BeginLoad`).
class LoadingBar : public Component {
 public:
  /// The bar that fills, 0 to 1.
  Ref<Slider> loadingBar;
  /// Seconds of game time the bar takes to fill.
  float loadingTime;

  /// Fills the bar; on the frame after it is full, starts the load (only once).
  void Update() override;

  /// Game time counted so far.
  float elapsed() const { return elapsedTime; }
  /// Whether the scene load has been started (by the bar, or by whoever claimed it).
  bool loadStarted() const { return once; }
  /// Takes the one scene load this bar stands for: true the first time, false once a load was
  /// started. A screen with a second way out (the first scene's own timer) goes through this,
  /// so whichever way comes first loads and the other does nothing.
  bool ClaimLoad();

 protected:
  explicit LoadingBar(float defaultLoadingTime) : loadingTime(defaultLoadingTime) {}
  /// Puts the bar back to empty (each screen does so when it starts).
  void EmptyBar();
  /// Starts the load of the scene the bar leads to; called once, after "Loading Complete!".
  virtual void BeginLoad() = 0;

 private:
  float elapsedTime = 0.0f;
  bool once = false;
};

}  // namespace bb
