#pragma once
/// The consent screen of the first scene: on the first launch it waits for the player to
/// accept, and once consent is given (now or on an earlier launch) it shows the splash screen
/// and ends the scene 15 seconds of game time later.
#include <string>

#include "platform/objects.h"

namespace bb {

class NewBehaviourScript;

/// Sits on an object that is active when the first scene starts; the consent screen itself
/// starts hidden and is shown only while an acceptance is awaited.
class UserConsent : public Component {
 public:
  /// The splash screen, shown once consent has been given; it holds the NewBehaviourScript.
  Ref<GameObject> bg;
  /// The consent screen shown while the player's acceptance is awaited; when the scene names
  /// none, this component's own object.
  Ref<GameObject> consentScreen;
  /// The privacy policy page (a setting: "addresses.privacy_policy").
  std::string privacyPolicyPage;

  /// Writes "Consent  " with the stored value; shows the consent screen and waits when it is
  /// 0, otherwise shows the splash screen and begins LoadLevel.
  void Start() override;

  /// The accept button: stores the consent, shows the splash screen, begins LoadLevel and
  /// sets the time scale to 1.
  void Ok();
  /// The link: opens the privacy policy page in the browser and changes nothing else.
  void PrivacyPolicy();
  /// Waits 12 and then 3 more seconds of game time and loads the next scene at once (the main
  /// menu), unless the splash's bar has started that load already.
  Routine LoadLevel();

 private:
  /// The splash component on `bg`, which guards the scene's one load of the main menu.
  NewBehaviourScript* Splash() const;
  void ShowSplash();
};

}  // namespace bb
