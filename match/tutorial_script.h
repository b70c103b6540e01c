#pragma once
/// The tutorial arena's guide: three lessons (move with the joystick, eat bananas, punch),
/// each shown by hints over a background panel, then the way on to the jungle arena once the
/// tutorial's rival is down.
#include "platform/objects.h"

namespace bb {

/// Shows and hides the tutorial's hints as the player meets each lesson.
class TutorialScript : public Component {
 public:
  /// The hint that points at the joystick.
  Ref<GameObject> joystickFinger;
  /// The background panel behind a hint.
  Ref<GameObject> BG;
  /// The hint that points at the punch button.
  Ref<GameObject> punchFinger;
  /// The punch button, hidden until the punch lesson.
  Ref<GameObject> punchBtn;
  /// The punch instruction.
  Ref<GameObject> punchText;
  /// Shown while the jungle arena loads.
  Ref<GameObject> loadingScreen;
  /// Leads on from the banana lesson.
  Ref<GameObject> nextBtn;
  /// The banana instruction.
  Ref<GameObject> bananaText;
  /// The tutorial's rival, inactive until the punch lesson.
  Ref<GameObject> enemy;
  /// True once the joystick lesson has been handled.
  bool joystickBool = false;
  /// Offers the way on once a rival is down.
  Ref<GameObject> nextscene;

  /// Schedules StartTutorial after 1.5 s and reports "TutorialOpened".
  void Start() override;
  /// Shows `nextscene` while the match manager counts exactly one knock-out.
  void Update() override;

  /// Shows the joystick hint and the background panel.
  void StartTutorial();
  /// The first touch of the joystick: hides the hint, and the banana lesson follows 3 s later.
  void JoystickTouched();
  /// Shows the banana instruction and the next button.
  void NextBtnActive();
  /// Opens the punch lesson: background, punch button, its hint and the instruction.
  void EnablePunchBtn();
  /// The first punch: hides the lesson's hints and brings in the rival.
  void PunchTouched();
  /// Marks the tutorial done and loads the jungle arena behind the loading screen.
  void TutorialComplete();
  /// Loads the jungle arena without marking the tutorial done.
  void onnextscene();
  /// Starts the tutorial over: loads the scene named "Tutorial" at once.
  void RestartTutorial();

 private:
  /// A missing manager or panel has been reported (once, not every frame).
  bool reportedMissing_ = false;
};

}  // namespace bb
