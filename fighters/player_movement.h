#pragma once
/// The player's fighter: steering from the on-screen joystick, the animation parameters that
/// follow from it, and the punch and upper punch that the action buttons start.
#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace bb {

/// Steers the player's fighter and opens the attack window that rivals read when a blow lands;
/// its trigger contacts eat bananas, open the pickup panels and take the rivals' blows.
class PlayerMovement : public Component {
 public:
  /// The scene's player component: the last one created.
  static Ref<PlayerMovement> instance;

  /// Source of the two steering axes.
  Ref<Joystick> js;
  /// The fighter's body; its velocity is written every frame.
  Ref<Rigidbody> rb;
  /// Speed at full deflection, units per second; also "WalkSpeed" while walking.
  float Walkspeed = 0.0f;
  /// The fighter's animation controller.
  Ref<Animator> animator;
  /// Turning speed, degrees per second.
  float rotationSpeed = 700.0f;
  /// The banana score of this scene.
  int Score = 0;
  /// The player's health, 0 (empty) to 100 (full).
  Ref<Slider> HealthBar;
  /// Attack window: open from a punch press until the routine that the press started ends.
  bool check = false;
  /// Colour of the health bar's fill by the bar's normalized value.
  Gradient HealhtBarGradient;
  /// The health bar's fill image.
  Ref<Image> Fill;
  /// The upper-punch button's image, re-skinned on the first press.
  Ref<Image> PunchBtnImg;
  /// The sprite that the first upper-punch press puts on that button.
  std::string NewPunchBtnImg;
  /// The eating effect: shown on every eating, hidden 0.6 seconds later.
  Ref<GameObject> bananaEatEffect;
  /// Template of the effect copied above the fighter for every blow it takes.
  Ref<GameObject> HitEffect;
  /// The eating sound.
  Ref<AudioSource> Banancollector;
  /// The sound of a blow taken.
  Ref<AudioSource> PunchSound;
  /// The coin reward panel, opened by touching a coin.
  Ref<GameObject> CoinsRewardedPanel;
  /// The health-bag reward panel, opened (with the game paused) by touching a health bag.
  Ref<GameObject> healthbag;

  /// Becomes the scene's player and listens for a slow-walking level.
  void Awake() override;
  /// Stops listening for a slow-walking level.
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  /// Eats bananas and bunches, opens the coin and health-bag panels, takes rivals' blows.
  void OnTriggerEnter(Collider& other) override;

  /// Starts a punch: "Attack" and the attack window for half a second.
  void Punch();
  /// Starts an upper punch, or on the first press in the scene offers the video that unlocks it.
  void UpperPunch();
  /// Closes the punch after half a second of game time.
  Routine PunchingSystem();
  /// Closes the upper punch after half a second of game time.
  Routine UpperPunchingSystem();
  /// Brings an eaten banana's root back 2 seconds later at a spot the spawner picks.
  Routine EnablingTheBanana(Ref<GameObject> GO);
  /// The same for an eaten bunch's root.
  Routine EnablingTheBunch(Ref<GameObject> GO2);
  /// Hides the eating effect and the pickup labels 0.6 seconds after an eating.
  Routine TextEnabling();

  /// Axes read this frame (for reports and tests).
  float xInput() const { return Xinput; }
  float yInput() const { return Yinput; }
  /// 0 while the upper punch is locked in this scene, 1 once it is unlocked.
  int upperPunchCount() const { return UpperPunchCount; }
  void SetUpperPunchCount(int n) { UpperPunchCount = n; }
  /// The facing reached in the last frame the stick moved; false until the stick first moves.
  bool hasLastRotation() const { return hasLastRotation_; }
  Quat lastRotationValue() const { return lastRotation; }

 private:
  void SetBool(const char* name, bool value);
  void SetFloat(const char* name, float value);
  /// Hides the pickup labels at scene start (the bunch label stays as it is in the tutorial).
  void HidePickupLabels();
  /// What a banana and a bunch both give: the pop, the sound, score, health and the effect.
  void Eat(GameObject& root);
  /// A rival's blow: sound, effect, health by size class, then the loss test.
  void TakeBlow();

  float Xinput = 0.0f;
  float Yinput = 0.0f;
  Quat lastRotation{0, 0, 0, 0};
  /// Until the stick first moves there is no facing to hold: the fighter keeps the one the scene
  /// gave it instead of being snapped to an empty rotation.
  bool hasLastRotation_ = false;
  int UpperPunchCount = 0;
};

}  // namespace bb
