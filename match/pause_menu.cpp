#include "match/pause_menu.h"

#include "match/match_steps.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "state/scene_index.h"

namespace bb {
namespace {
constexpr const char* kWho = "PauseMenu";
}  // namespace

bool PauseMenu::paused() const {
  GameObject* panel = pausePanel.get();
  return panel && panel->activeSelf();
}

void PauseMenu::Pause() {
  if (paused()) return;
  // A blocking panel up (the revive offer, a result, an offer, a load) has the game's time in
  // hand already; the pause would only stand in its way.
  if (Ui::TopBlockingDialog()) return;
  SetPanel(pausePanel, true, kWho, "pausePanel");  // without one: an error line, and play goes on
  if (paused()) Time::SetTimeScale(0.0f);
}

void PauseMenu::Resume() {
  if (!paused()) return;
  SetPanel(pausePanel, false, kWho, "pausePanel");
  Time::SetTimeScale(1.0f);
}

void PauseMenu::Restart() { Leave(Scenes::ActiveIndex()); }

void PauseMenu::Home() { Leave(kMenuScene); }

void PauseMenu::Leave(int buildIndex) {
  if (!paused()) return;
  SetPanel(pausePanel, false, kWho, "pausePanel");
  // The loading screen's bar fills in game time, and the next scene starts at full speed.
  Time::SetTimeScale(1.0f);
  SetPanel(loadingScreen, true, kWho, "loadingScreen");
  Scenes::LoadAsync(buildIndex);
}

void PauseMenu::Update() {
  // Losing the window's focus pauses as going to the background does; getting it back leaves
  // the panel up until "Resume".
  const bool focused = Input::HasFocus();
  if (hadFocus_ && !focused) Pause();
  hadFocus_ = focused;
}

void PauseMenu::OnApplicationPause(bool toBackground) {
  if (toBackground) Pause();
}

void RegisterPauseMenuType() {
  TypeRegistry::Global()
      .Register<PauseMenu>("PauseMenu")
      .Field("pausePanel", &PauseMenu::pausePanel)
      .Field("loadingScreen", &PauseMenu::loadingScreen)
      .Property<bool>("paused", [](const PauseMenu& p) { return p.paused(); })
      .Op("Pause", &PauseMenu::Pause)
      .Op("Resume", &PauseMenu::Resume)
      .Op("Restart", &PauseMenu::Restart)
      .Op("Home", &PauseMenu::Home);
}

}  // namespace bb
