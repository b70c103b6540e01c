#include "frontend/main_menu.h"

#include "platform/app.h"
#include "platform/log.h"
#include "services/analytics_initialization.h"
#include "state/coins.h"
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

void MainMenu::Awake() {
  ins = this;
  const Ref<MainMenu> self = this;
  CoinTotalChanged().Subscribe(this, [self](int total) {
    MainMenu* menu = self.get();
    if (menu && menu == ins.get()) menu->ShowCoins(total);
  });
}

void MainMenu::OnDestroy() { CoinTotalChanged().Unsubscribe(this); }

void MainMenu::ShowCoins(int total) {
  // The menu's own field too: its next refresh (the carousel's arrows) writes it into the
  // labels, and would bring the total from before the change back.
  TotalCoins = total;
  if (TotalCoinsText) TotalCoinsText->text = std::to_string(total);
  if (TotalCoinsText1) TotalCoinsText1->text = std::to_string(total);
}

void MainMenu::Start() {
  SelectedPlayerIndex = Keys::SelectedPlayerIndex.Get(0);
  TotalCoins = Keys::TotalCoins.Get(0);
  UpdateUI();
  Log::Info("total coins: " + std::to_string(TotalCoins));
  Analytics("MainMenu Opened");
}

void MainMenu::UpdateUI() {
  if (GameObject* next = NextBtn.get())
    next->SetActive(true);
  else
    Log::Error("MainMenu: no NextBtn to show");
  // A menu without the first label shows no coins at all; the second one follows the first.
  if (!TotalCoinsText) return;
  const std::string coins = std::to_string(TotalCoins);
  TotalCoinsText->text = coins;
  if (Text* second = TotalCoinsText1.get())
    second->text = coins;
  else
    Log::Error("MainMenu: no TotalCoinsText1 to show the coins on");
}

// The position comes from the store unchecked, so the steps are taken in a wider type: a
// stored extreme value moves round instead of overflowing.
void MainMenu::NextMaterial() {
  if (player.empty()) {
    Log::Error("MainMenu: the carousel has no entries");
    return;
  }
  const long long count = static_cast<long long>(player.size());
  const long long next = (static_cast<long long>(SelectedPlayerIndex) + 1) % count;
  SelectedPlayerIndex = static_cast<int>(next < 0 ? next + count : next);
  UpdateUI();
}

void MainMenu::PreviousMaterial() {
  if (player.empty()) {
    Log::Error("MainMenu: the carousel has no entries");
    return;
  }
  long long previous = static_cast<long long>(SelectedPlayerIndex) - 1;
  if (previous < 0) previous += static_cast<long long>(player.size());
  SelectedPlayerIndex = static_cast<int>(previous);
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
