#include "frontend/main_menu.h"

#include "platform/app.h"
#include "platform/log.h"
#include "services/analytics_initialization.h"
#include "state/pref_keys.h"

namespace bb {

Ref<MainMenu> MainMenu::ins;

namespace {
void Analytics(const std::string& name) {
  if (!AnalyticsInitialization::instance) {
    Log::Error("MainMenu: no analytics door to send \"" + name + "\" through");
    return;
  }
  AnalyticsInitialization::instance->LogEvent(name);
}
}  // namespace

void MainMenu::Awake() { ins = this; }

void MainMenu::Start() {
  SelectedPlayerIndex = Keys::SelectedPlayerIndex.Get(0);
  TotalCoins = Keys::TotalCoins.Get(0);
  UpdateUI();
  Log::Info("total coins: " + std::to_string(TotalCoins));
  Analytics("MainMenu Opened");
}

void MainMenu::UpdateUI() {
  if (NextBtn) NextBtn->SetActive(true);
  if (!TotalCoinsText) return;
  TotalCoinsText->text = std::to_string(TotalCoins);
  if (TotalCoinsText1) TotalCoinsText1->text = std::to_string(TotalCoins);
}

void MainMenu::NextMaterial() {
  if (player.empty()) {
    Log::Error("MainMenu: the carousel has no entries");
    return;
  }
  const int count = static_cast<int>(player.size());
  SelectedPlayerIndex = ((SelectedPlayerIndex + 1) % count + count) % count;
  UpdateUI();
}

void MainMenu::PreviousMaterial() {
  if (player.empty()) {
    Log::Error("MainMenu: the carousel has no entries");
    return;
  }
  SelectedPlayerIndex -= 1;
  if (SelectedPlayerIndex < 0) SelectedPlayerIndex += static_cast<int>(player.size());
  UpdateUI();
}

void MainMenu::SelectMode(const std::string& mode) {
  Keys::SelectedMode.Set(mode);
  Log::Info("Selected mode: " + mode);
}

void MainMenu::MoreGame() { App::OpenURL(developerPage); }

void MainMenu::RateUs() { App::OpenURL(storePage); }

void MainMenu::Quit() {
  App::Quit();
  Log::Info("Quit");
}

void MainMenu::ShowAnalyticsLog(const std::string& eventName) { Analytics(eventName); }

}  // namespace bb
