#pragma once
/// The referee of a city level: the city set's own match manager. It builds the level, finds
/// the loss and the win (every rival's bar empty), runs the revive offer and stages the victory.
#include <string>
#include <vector>

#include "match/player_material.h"
#include "platform/objects.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace bb {

/// The city arena's match manager.
class CityGameManager : public Component {
 public:
  /// The manager of the loaded scene: the last one created.
  static Ref<CityGameManager> Instance;

  /// The knock-out effect placed where a rival falls (a template).
  Ref<GameObject> DieEffectForEnemey;
  /// The city layouts in level order, all inactive; index = stored "CurrentCityLevel".
  std::vector<Ref<GameObject>> Citylevels;
  /// The loading panel shown before a scene change.
  Ref<GameObject> loadingScreen;
  /// The level-complete panel.
  Ref<GameObject> CompletePannel;
  /// The revive offer.
  Ref<GameObject> RevivePanel;
  /// Result of the last win test: every rival's bar at or below 0.
  bool allEnimiesHealthZero = false;
  /// Shows the revive countdown.
  Ref<Text> RewardedTimer;
  /// Seconds left on the revive countdown.
  float TimerForRewarded = 5.0f;
  /// Shown instead of the complete panel after the city level with index 1.
  Ref<GameObject> Level2panel;
  /// Follows the player during play.
  Ref<VirtualCamera> gameplayCamera;
  /// The victory camera.
  Ref<VirtualCamera> endCamera;
  /// The object that carries the victory camera.
  Ref<GameObject> EndCamera;
  /// The renderers of the city player's model.
  std::vector<Ref<MeshRenderer>> playerRenderers;
  /// The looks the city player can wear.
  std::vector<PlayerMaterial> materials;
  /// The look read from the store when the scene starts.
  int SelectedMaterialIndex = 0;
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

  /// Becomes the scene's manager and answers the fighters' events.
  void Awake() override;
  /// Stops answering the fighters' events.
  void OnDestroy() override;
  /// Builds the level: layout, cameras, the start event and the player's look.
  void Start() override;
  /// Runs the revive countdown while it is on.
  void Update() override;

  /// Gives the city player the stored look.
  void UpdateMaterial();
  /// The loss test after every blow the player takes.
  void LooseCheck();
  /// The fall: the player vanishes, lies 1.5 s of real time, then the revive offer or failure.
  Routine DisablingChracter();
  /// The win test at every knock-out: every rival's bar at or below 0 wins at once.
  void WinCheck();
  /// Removes one fallen rival: 3 s later a knock-out effect where it lies and the rival
  /// hidden, 3 s after that the effect gone.
  Routine DeactivatingEnimies(Ref<GameObject> rival);
  /// Shows the complete panel (or `Level2panel` after the city level with index 1).
  void AcitvateCompletePanel();
  /// Gives up the revive: the failed panel.
  void skiprevive();
  /// Offers the revive video.
  void RevivePlayerAd();
  /// The revive video's reward: the player is back with a full bar.
  void RevivePlayer();
  /// The next city level: progress stored, the loading panel shown and the city loaded.
  void NextBtn();
  /// Offers the skip-level video, whose reward is the next level.
  void SkipLevelAd();
  /// Back to the main menu.
  void HomeBtn();
  /// The city arena again.
  void Replay();
  /// Opens the game's page in the app store.
  void RateUs();

  /// The rivals of this level, collected when the scene starts.
  const std::vector<Ref<GameObject>>& enemies() const { return Enemy; }
  /// Coins earned by this level (50 once won).
  int coinsScore() const { return CoinsScore; }
  /// 1 while the revive countdown runs, else 0.
  int countdownOn() const { return count; }
  /// 1 when the city level with index 1 was built, else 0.
  int levelTwo() const { return lvl2; }

 private:
  /// Switches on the layout of the stored city level.
  void BuildLayout();
  /// The victory, in the call of the last knock-out.
  void Victory();

  std::vector<Ref<GameObject>> Enemy;
  int CoinsScore = 0;
  int lvl2 = 0;
  int count = 0;
  /// A fall is under way: further blows at an empty bar do not start it again until a revive.
  bool falling_ = false;
};

}  // namespace bb
