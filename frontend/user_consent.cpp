#include "frontend/user_consent.h"

#include "frontend/new_behaviour_script.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "state/pref_keys.h"

namespace bb {

void UserConsent::Start() {
  const int consent = Keys::UserConsent.Get(0);
  Log::Info("Consent  " + std::to_string(consent));
  if (consent == 0) {
    GameObject* screen = consentScreen ? consentScreen.get() : &gameObject();
    screen->SetActive(true);
    return;
  }
  // The consent screen is left as it is: the splash covers it.
  ShowSplash();
  StartRoutine(LoadLevel());
}

void UserConsent::Ok() {
  if (Keys::FirstCycleTest.Get() == 0) Keys::FirstCycleTest.Set(1);
  Keys::UserConsent.Set(1);
  ShowSplash();
  StartRoutine(LoadLevel());
  Time::SetTimeScale(1.0f);
}

void UserConsent::PrivacyPolicy() {
  if (privacyPolicyPage.empty()) {
    Log::Error("UserConsent: no privacy policy page to open");
    return;
  }
  App::OpenURL(privacyPolicyPage);
}

Routine UserConsent::LoadLevel() {
  co_await WaitForSeconds{12.0f};
  co_await WaitForSeconds{3.0f};
  // The splash's bar ends this scene too, at about the same moment: both go through the bar's
  // one load, so whichever comes first loads the main menu and the other does nothing.
  if (NewBehaviourScript* splash = Splash(); splash && !splash->ClaimLoad()) co_return;
  Scenes::Load(Scenes::ActiveIndex() + 1);
}

NewBehaviourScript* UserConsent::Splash() const { return bg ? bg->GetComponent<NewBehaviourScript>() : nullptr; }

void UserConsent::ShowSplash() {
  if (!bg) {
    Log::Error("UserConsent: no splash screen to show");
    return;
  }
  bg->SetActive(true);
}

}  // namespace bb
