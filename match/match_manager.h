#pragma once
/// What the jungle's and the city's match managers share: the panels, cameras and countdown of
/// a level, its rivals and coins, and the operations the panels' buttons call on either.
#include <functional>
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace bb {

/// The referee of an arena level, whichever set it belongs to. Scene files and scenarios reach
/// its members through the manager's own type name (GameManager, CityGameManager).
class MatchManager : public Component {
 public:
  /// The knock-out effect of a rival (a template the rivals copy).
  Ref<GameObject> DieEffectForEnemey;
  /// The loading panel shown before a scene change (its bar loads the next scene).
  Ref<GameObject> loadingScreen;
  /// The level-complete panel.
  Ref<GameObject> CompletePannel;
  /// The revive offer.
  Ref<GameObject> RevivePanel;
  /// Shows the revive countdown.
  Ref<Text> RewardedTimer;
  /// Seconds left on the revive countdown.
  float TimerForRewarded = 5.0f;
  /// Follows the player during play.
  Ref<VirtualCamera> gameplayCamera;
  /// The victory camera.
  Ref<VirtualCamera> endCamera;
  /// The object that carries the victory camera.
  Ref<GameObject> EndCamera;
  /// Whether the next loss offers a revive.
  bool allowRevivePanel = true;
  /// The level-failed panel.
  Ref<GameObject> failPanel;
  /// The ring that empties during the revive countdown.
  Ref<Image> fillerImage;
  /// How fast the ring empties, fill per second.
  float fillSpeed = 0.2f;
  /// The game's page in the app store, opened by the rate button (a configuration value).
  std::string storePage;

  /// Runs the revive countdown while it is on.
  void Update() override;
  /// Stops answering the fighters' events.
  void OnDestroy() override;

  /// The loss test after every blow the player takes.
  virtual void LooseCheck() = 0;
  /// The fall: the player vanishes, lies 1.5 s of real time, then the revive offer or failure.
  virtual Routine DisablingChracter() = 0;
  /// The win test at a knock-out.
  virtual void WinCheck() = 0;
  /// Shows the complete panel (or the set's prompt after the level with index 1).
  virtual void AcitvateCompletePanel() = 0;
  /// Gives up the revive: the failed panel.
  void skiprevive();
  /// Offers the revive video.
  void RevivePlayerAd();
  /// The revive video's reward: the player is back with a full bar.
  virtual void RevivePlayer() = 0;
  /// The next level: progress stored and the loading panel shown.
  virtual void NextBtn() = 0;
  /// Offers the skip-level video, whose reward is the next level.
  void SkipLevelAd();
  /// Back to the main menu.
  void HomeBtn();
  /// The set's arena again.
  virtual void Replay() = 0;
  /// Opens the game's page in the app store.
  void RateUs();

  /// The rivals of this level, collected when the scene starts.
  const std::vector<Ref<GameObject>>& enemies() const { return Enemy; }
  /// Coins earned by this level (50 once won).
  int coinsScore() const { return CoinsScore; }
  /// 1 while the revive countdown runs, else 0.
  int countdownOn() const { return count; }
  /// 1 when the set's level with index 1 was built, else 0.
  int levelTwo() const { return lvl2; }

 protected:
  /// `who` names the manager in its error lines ("GameManager", "CityGameManager").
  explicit MatchManager(const char* who) : who_(who) {}

  /// Answers the fighters' events from now on (a blow the player took: the loss test; a rival
  /// knocked out: the win test) whenever `answers` says this manager is the one the arena
  /// plays under.
  void AnswerFighters(std::function<bool(const MatchManager&)> answers);

  /// The build index of the main menu, where the home button goes.

  std::vector<Ref<GameObject>> Enemy;
  int CoinsScore = 0;
  int lvl2 = 0;
  int count = 0;

 private:
  const char* who_;
};

}  // namespace bb
