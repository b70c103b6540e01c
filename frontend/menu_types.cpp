/*
 * Publishes the menu screens' components by name in the global type registry, the settings panel
 * among them. Field ties a string to a data member, Op ties one to a method, and Property gives a
 * value through a getter. The strings stand apart from the C++ identifiers, so renaming a member
 * does not change its registered name.
 */
#include "frontend/character_selection.h"
#include "frontend/frontend_types.h"
#include "frontend/level_selection.h"
#include "frontend/main_menu.h"
#include "frontend/setting_manager.h"
#include "platform/registry.h"

namespace bb {

void RegisterMenuTypes() {
  auto& r = TypeRegistry::Global();
  // ShowCoins has no entry because coin changes reach it through the subscription made in Awake.
  // Start overwrites SelectedPlayerIndex and TotalCoins from the store, so values set earlier do
  // not last. With three entries, NextMaterial goes from 2 to 0 and PreviousMaterial from 0 to 2.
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
  // The index goes through a getter call, unlike the fields, which are bound as member pointers.
  r.Register<CharacterSelection>("CharacterSelection")
      .Field("players", &CharacterSelection::players)
      .Field("nextButton", &CharacterSelection::nextButton)
      .Field("previousButton", &CharacterSelection::previousButton)
      .Property<int>("currentPlayerIndex", [](const CharacterSelection& c) { return c.CurrentPlayerIndex(); })
      .Op("NextPlayer", &CharacterSelection::NextPlayer)
      .Op("PreviousPlayer", &CharacterSelection::PreviousPlayer)
      .Op("UpdatePlayerSelection", &CharacterSelection::UpdatePlayerSelection)
      .Op("PlayBtn", &CharacterSelection::PlayBtn);
  // With 3 stored as the highest open jungle level, SetLvl(3) loads the arena, SetLvl(4) shows the
  // video offer and SetLvl(5) the locked notice. The two Complete methods do the unlocking
  // themselves; the video methods only pass them on as callbacks.
  r.Register<LevelSelection>("LevelSelection")
      .Field("levels", &LevelSelection::levels)
      .Field("CityLevels", &LevelSelection::CityLevels)
      .Field("loadingScreen", &LevelSelection::loadingScreen)
      .Field("lvlLocked", &LevelSelection::lvlLocked)
      .Field("CitylvlLocked", &LevelSelection::CitylvlLocked)
      .Field("JungleRewardedLocked", &LevelSelection::JungleRewardedLocked)
      .Field("CityRewardedLocked", &LevelSelection::CityRewardedLocked)
      .Field("glows", &LevelSelection::glows)
      .Op("CheckLevels", &LevelSelection::CheckLevels)
      .Op("SetLvl", &LevelSelection::SetLvl)
      .Op("SetCityLvl", &LevelSelection::SetCityLvl)
      .Op("Level_RewardedVideo", &LevelSelection::Level_RewardedVideo)
      .Op("LevelRewardedVideoComplete", &LevelSelection::LevelRewardedVideoComplete)
      .Op("CityLevel_RewardedVideo", &LevelSelection::CityLevel_RewardedVideo)
      .Op("CityLevelRewardedVideoComplete", &LevelSelection::CityLevelRewardedVideoComplete);
  // Buttons and handlers differ only in letter case, and not in one pattern: MusicOn is a button
  // and musicOn a handler, but vibrationOn is a button and VibrationOn a handler.
  r.Register<SettingManager>("SettingManager")
      .Field("MusicOn", &SettingManager::MusicOn)
      .Field("MusicOff", &SettingManager::MusicOff)
      .Field("SoundOn", &SettingManager::SoundOn)
      .Field("SoundOff", &SettingManager::SoundOff)
      .Field("vibrationOn", &SettingManager::vibrationOn)
      .Field("vibrationOff", &SettingManager::vibrationOff)
      .Op("musicOn", &SettingManager::musicOn)
      .Op("musicOff", &SettingManager::musicOff)
      .Op("Soundon", &SettingManager::Soundon)
      .Op("Soundoff", &SettingManager::Soundoff)
      .Op("VibrationOn", &SettingManager::VibrationOn)
      .Op("VibrationOff", &SettingManager::VibrationOff);
}

}  // namespace bb
