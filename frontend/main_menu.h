#pragma once
/// The main menu: the coin total, the character carousel position, the game mode, the store
/// pages, quitting, and analytics events that buttons name.
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/ui.h"

namespace bb {

/// The main menu scene's own component; it shows the coin total the calendar's claims raise.
class MainMenu : public Component {
 public:
  /// The menu of the loaded main menu scene: the last one created.
  static Ref<MainMenu> ins;

  /// Shows the coin total.
  Ref<Text> TotalCoinsText;
  /// A second label with the same coin total.
  Ref<Text> TotalCoinsText1;
  /// The carousel's entries; only their number counts.
  std::vector<Ref<GameObject>> player;
  /// Carousel position, 0 to the number of entries - 1; read when the scene starts.
  int SelectedPlayerIndex = 0;
  /// Made active whenever the menu display is refreshed.
  Ref<GameObject> NextBtn;
  /// The coin total read when the scene starts.
  int TotalCoins = 0;
  /// The game's page in the app store (a configuration value).
  std::string storePage;
  /// The maker's developer page in the app store (a configuration value).
  std::string developerPage;

  /// Becomes the scene's menu and listens for coin totals changed outside it.
  void Awake() override;
  /// Stops listening for coin totals.
  void OnDestroy() override;
  /// Reads the carousel position and the coins, shows them and reports the menu opened.
  void Start() override;

  /// Takes a coin total changed outside the menu (a calendar claim) and shows it in both labels.
  void ShowCoins(int total);
  /// Shows `NextBtn` and writes the coin total into both labels.
  void UpdateUI();
  /// The next carousel entry, round to the first after the last.
  void NextMaterial();
  /// The previous carousel entry, round to the last before the first.
  void PreviousMaterial();
  /// Stores the mode text a button passes as "SelectedMode".
  void SelectMode(const std::string& mode);
  /// Opens the maker's developer page.
  void MoreGame();
  /// Opens the game's own store page.
  void RateUs();
  /// Quits the app.
  void Quit();
  /// Sends the analytics event a button names.
  void ShowAnalyticsLog(const std::string& eventName);
};

}  // namespace bb
