#pragma once
/// The player's growth as it eats: the next form at each score threshold, a bigger scale in
/// between, and in the last form the timed power-up that a rewarded video buys.
#include <vector>

#include "platform/objects.h"
#include "platform/ui.h"

namespace bb {

/// Growth and power-up of the player's fighter; scales the object it sits on.
class Enavling_Chracter : public Component {
 public:
  /// The scene's growth component: the last one created.
  static Ref<Enavling_Chracter> ins;

  /// Power-up time left as a fill amount; drains while the power-up runs.
  Ref<Image> timer;
  /// The power-up offer shown in the last form.
  Ref<GameObject> Powerup;
  /// The fighter's forms in growth order.
  std::vector<Ref<GameObject>> chracters;
  /// Entry i: the score at which form i gives way to form i + 1.
  std::vector<int> Score;
  /// The look-at target, kept on the fighter's position.
  Ref<GameObject> lookAT;
  /// The player's size class; the scale that the next growth step tweens to.
  float size = 3.5f;

  void Awake() override;
  void Update() override;

  /// One growth step, after the player ate and its score went up.
  void CheckState();
  /// Asks for the video whose reward starts the power-up.
  void PowerupRewarded();
  /// Starts the power-up (the video's reward).
  void PowerUP();

  /// Whether the power-up runs now.
  bool powerupRunning() const { return powerup; }
  void SetPowerupRunning(bool on) { powerup = on; }
  /// Position of the current form in `chracters`.
  int formIndex() const { return index; }
  void SetFormIndex(int i) { index = i; }

 private:
  bool powerup = false;
  int index = 0;
};

}  // namespace bb
