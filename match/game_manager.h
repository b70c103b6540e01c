#pragma once
/// The referee of a jungle level: builds the level, detects the loss and the win, runs the
/// revive offer, stages the victory and serves the level's panels.
#include <string>
#include <vector>

#include "match/match_manager.h"
#include "platform/audio.h"
#include "platform/objects.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace bb {

/// The jungle arena's (and the tutorial's) match manager.
class GameManager : public MatchManager {
 public:
  GameManager() : MatchManager("GameManager") {}

  /// The manager of the loaded scene: the last one created.
  static Ref<GameManager> Instance;

  /// The characters placed in the scene, all inactive; the index is the stored "SelectedPlayer".
  std::vector<Ref<GameObject>> playerPrefab;
  /// The level layouts in level order, all inactive; index = stored "CurrentLevel".
  std::vector<Ref<GameObject>> levels;
  /// The rate-us prompt, shown instead of the complete panel after the level with index 1.
  Ref<GameObject> RateUsPanel;
  /// The victory sound.
  Ref<AudioSource> winning;
  /// Confetti, one per entry of the first three characters.
  std::vector<Ref<ParticleSystem>> confeti;
  /// The full-health offer.
  Ref<GameObject> healthpanel;
  /// The 100-coin offer.
  Ref<GameObject> coinsrewared;
  /// The on-screen controls.
  Ref<Canvas> Gameplaycontrols;
  /// Rivals knocked out in this scene.
  int EnemyKilled = 0;
  /// The notice that the double reward was granted.
  Ref<GameObject> doublegot;
  /// The notice's line that says how many coins the video added.
  Ref<Text> doubleGotText;
  /// The complete panel's x2 button: hidden once the level's coins have been doubled.
  Ref<GameObject> doubleRewardButton;

  /// Becomes the scene's manager, answers the fighters' events and lends them the knock-out
  /// effect.
  void Awake() override;
  /// Builds the level: layout, character, cameras, and the start events.
  void Start() override;

  /// The loss test after every blow the player takes.
  void LooseCheck() override;
  /// The fall: the player vanishes, lies 1.5 s of real time, then the revive offer or failure.
  Routine DisablingChracter() override;
  /// The revive video's reward: the player is back with a full bar.
  void RevivePlayer() override;
  /// The win test, once per knocked-out rival.
  void WinCheck() override;
  /// Waits 3 s, then the victory.
  Routine winDelay();
  /// The victory: camera, dance, sound, confetti, coins and the completion events.
  void ProceedeWin();
  /// Shows the complete panel (or the rate-us prompt after the level with index 1).
  void AcitvateCompletePanel() override;
  /// Offers the double-reward video, until the won level's coins have been doubled.
  void DoubleReward();
  /// The double-reward video's reward: the level's coins added again (once per won level),
  /// the x2 button hidden and the notice of how many coins came.
  void AcitvaterewardPanel();
  /// Offers the 100-coin video and closes its panel.
  void get100coins();
  /// The 100-coin video's reward.
  void give100coins();
  /// Offers the full-health video.
  void getfullhealth();
  /// The full-health video's reward.
  void givehealth();
  /// Closes the full-health offer without a video.
  void closehealthpanel();
  /// The next level: progress stored, the loading panel shown (its bar loads the scene).
  void NextBtn() override;
  /// The jungle arena again.
  void Replay() override;

 private:
  /// Switches on the layout of the stored level (a random one of the first nine from 20 on).
  void BuildLayout();
  /// Switches on the chosen character.
  void ChooseCharacter();

  /// A fall is under way: further blows at an empty bar do not start it again until a revive.
  bool falling_ = false;
  /// The won level's coins were doubled already; the offer is over until the next win.
  bool doubled_ = false;
};

}  // namespace bb
