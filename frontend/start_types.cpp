/*
 * Publishes the opening scene's components and the music player by name; RegisterFrontendTypes
 * calls it after registering LoadingBar, the base used below.
 */
#include "frontend/frontend_types.h"
#include "frontend/loading_bar.h"
#include "frontend/music_manager.h"
#include "frontend/new_behaviour_script.h"
#include "frontend/user_consent.h"
#include "platform/registry.h"

namespace bb {

void RegisterStartTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<UserConsent>("UserConsent")
      .Field("bg", &UserConsent::bg)
      .Field("consentScreen", &UserConsent::consentScreen)
      .Field("privacyPolicyPage", &UserConsent::privacyPolicyPage)
      .Op("Ok", &UserConsent::Ok)
      .Op("PrivacyPolicy", &UserConsent::PrivacyPolicy)
      .Op("LoadLevel", &UserConsent::LoadLevel);
  r.Register<NewBehaviourScript>("NewBehaviourScript").Base<LoadingBar>();
  // The getter reads Instance when called, so it gives the player that Awake kept, not whatever
  // was there at registration.
  r.Register<MusicManager>("MusicManager")
      .Instance([] { return MusicManager::Instance.get(); })
      .Op("PlayMusic", &MusicManager::PlayMusic);
  r.Register<MusicCue>("MusicCue").Field("clip", &MusicCue::clip);
}

}  // namespace bb
