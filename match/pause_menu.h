#pragma once
/// The arena's pause: the back key in play, the window losing its focus, or the app going to
/// the background bring up the pause panel and stop the game's time; "Resume" lets it run on,
/// "Restart" plays the arena again from its start, "Home" goes back to the menu.
///
/// It never opens over a panel that blocks the screen (revive offer, failed, complete, the
/// offers, the loading screen): those handle the game's time themselves.
#include "platform/objects.h"

namespace bb {

class PauseMenu : public Component {
 public:
  /// The pause panel, shown while paused.
  Ref<GameObject> pausePanel;
  /// The arena's loading screen, shown while Restart or Home loads the next scene.
  Ref<GameObject> loadingScreen;

  /// Shows the pause panel and stops the game's time (time scale 0), unless a blocking panel
  /// is up already or the game is paused.
  void Pause();
  /// Hides the pause panel and lets the game's time run again (time scale 1).
  void Resume();
  /// Loads the arena again behind the loading screen.
  void Restart();
  /// Loads the main menu behind the loading screen, as the arena's Home buttons do.
  void Home();
  /// Whether the pause panel is up.
  bool paused() const;

  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  /// Hides the panel and sets time going, then loads `buildIndex` behind the loading screen.
  void Leave(int buildIndex);
  bool hadFocus_ = true;
};

void RegisterPauseMenuType();

}  // namespace bb
