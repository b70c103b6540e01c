#pragma once
/// The referee of a jungle level: builds the level, detects the loss and the win, runs the
/// revive offer, stages the victory and serves the level's panels.
#include "platform/objects.h"

namespace bb {

/// The jungle arena's (and the tutorial's) match manager.
class GameManager : public Component {
 public:
  /// The manager of the loaded scene: the last one created.
  static Ref<GameManager> Instance;

  /// The knock-out effect of a rival (a template the rivals copy).
  Ref<GameObject> DieEffectForEnemey;
  /// Rivals knocked out in this scene.
  int EnemyKilled = 0;

  void Awake() override;

  /// The loss test after every blow the player takes.
  void LooseCheck();
  /// The win test, once per knocked-out rival.
  void WinCheck();
};

}  // namespace bb
