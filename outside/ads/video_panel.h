#pragma once
/// The offline ad mediation's rewarded video as the player sees it: a full-screen panel drawn
/// with the engine's widgets, a countdown to the reward and a close button. It is shown while
/// the stand-in has a video on screen; the stand-in ends the video by itself when the countdown
/// runs out, and closing early earns nothing.
#include <string>

#include "platform/objects.h"
#include "platform/ui.h"

namespace bb::outside {

class LocalAdMediation;

/// Shows the panel while the current ad mediation stand-in plays a video. Sits on a canvas
/// object that lives for the whole run.
class RewardedVideoPanel : public Component {
 public:
  /// Canvas drawing order of the panel: above every screen of the game.
  static constexpr int kSortingOrder = 1000;
  /// Name of the panel's top-level object.
  static constexpr const char* kObjectName = "RewardedVideoPanel";

  /// The full-screen part, active only while a video plays.
  Ref<GameObject> panel;
  /// The "Reward in N s" label.
  Ref<Text> countdown;

  /// Builds the panel in the current engine, kept across scene loads, and returns its object.
  /// Headless runs get it too: it changes nothing there but can be pressed by scenarios.
  static GameObject* Create();

  /// Follows the stand-in after every frame step, so a video asked for in this frame shows
  /// in this frame's picture.
  void LateUpdate() override;
  /// The close button: the player ends the video before its end (no reward).
  void Close();

  /// "Reward in N s", N the whole seconds left, rounded up.
  static std::string CountdownText(double secondsLeft);

 private:
  /// The installed stand-in, when the current ad mediation is one.
  static LocalAdMediation* Mediation();
};

/// Registers RewardedVideoPanel with the type registry ("Close" callable by name).
void RegisterVideoPanelType();

}  // namespace bb::outside
