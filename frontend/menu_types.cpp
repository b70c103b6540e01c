#include "frontend/frontend_types.h"
#include "frontend/main_menu.h"
#include "platform/registry.h"

namespace bb {

void RegisterMenuTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<MainMenu>("MainMenu")
      .Instance([] { return MainMenu::ins.get(); })
      .Field("TotalCoinsText", &MainMenu::TotalCoinsText)
      .Field("TotalCoinsText1", &MainMenu::TotalCoinsText1)
      .Field("player", &MainMenu::player)
      .Field("SelectedPlayerIndex", &MainMenu::SelectedPlayerIndex)
      .Field("NextBtn", &MainMenu::NextBtn)
      .Field("TotalCoins", &MainMenu::TotalCoins)
      .Field("storePage", &MainMenu::storePage)
      .Field("developerPage", &MainMenu::developerPage)
      .Op("UpdateUI", &MainMenu::UpdateUI)
      .Op("NextMaterial", &MainMenu::NextMaterial)
      .Op("PreviousMaterial", &MainMenu::PreviousMaterial)
      .Op("SelectMode", &MainMenu::SelectMode)
      .Op("MoreGame", &MainMenu::MoreGame)
      .Op("RateUs", &MainMenu::RateUs)
      .Op("Quit", &MainMenu::Quit)
      .Op("ShowAnalyticsLog", &MainMenu::ShowAnalyticsLog);
}

}  // namespace bb
