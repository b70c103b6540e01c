#pragma once
/// The referee of a city level: the city set's own match manager. It builds the level, finds
/// the loss and the win (every rival's bar empty), runs the revive offer and stages the victory.
#include <string>
#include <vector>

#include "match/match_manager.h"
#include "match/player_material.h"
#include "platform/objects.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace bb {

/// The city arena's match manager.
class CityGameManager : public MatchManager {
 public:
  CityGameManager() : MatchManager("CityGameManager") {}

  /// The manager of the loaded scene: the last one created.
  static Ref<CityGameManager> Instance;

  /// The city layouts in level order, all inactive; index = stored "CurrentCityLevel".
  std::vector<Ref<GameObject>> Citylevels;
  /// Result of the last win test: every rival's bar at or below 0.
  bool allEnimiesHealthZero = false;
  /// Shown instead of the complete panel after the city level with index 1.
  Ref<GameObject> Level2panel;
  /// The renderers of the city player's model.
  std::vector<Ref<MeshRenderer>> playerRenderers;
  /// The looks the city player can wear.
  std::vector<PlayerMaterial> materials;
  /// The look read from the store when the scene starts.
  int SelectedMaterialIndex = 0;

  /// Becomes the scene's manager and answers the fighters' events.
  void Awake() override;
  /// Builds the level: layout, cameras, the start event and the player's look.
  void Start() override;

  /// Gives the city player the stored look.
  void UpdateMaterial();
  /// The loss test after every blow the player takes.
  void LooseCheck() override;
  /// The fall: the player vanishes, lies 1.5 s of real time, then the revive offer or failure.
  Routine DisablingChracter() override;
  /// The win test at every knock-out: every rival's bar at or below 0 wins at once.
  void WinCheck() override;
  /// Removes one fallen rival: 3 s later a knock-out effect where it lies and the rival
  /// hidden, 3 s after that the effect gone.
  Routine DeactivatingEnimies(Ref<GameObject> rival);
  /// Shows the complete panel (or `Level2panel` after the city level with index 1).
  void AcitvateCompletePanel() override;
  /// The revive video's reward: the player is back with a full bar.
  void RevivePlayer() override;
  /// The next city level: progress stored, the loading panel shown and the city loaded.
  void NextBtn() override;
  /// The city arena again.
  void Replay() override;

 private:
  /// Switches on the layout of the stored city level.
  void BuildLayout();
  /// The victory, in the call of the last knock-out.
  void Victory();

  /// A fall is under way: further blows at an empty bar do not start it again until a revive.
  bool falling_ = false;
};

}  // namespace bb
