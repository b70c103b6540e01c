/*
 * Fills the type registry by calling the engine's registration function and then those of the
 * game's modules.
 */
#include "app/game_types.h"

#include <mutex>

#include "arena/arena_types.h"
#include "engine/core/engine_types.h"
#include "fighters/fighters_types.h"
#include "frontend/frontend_types.h"
#include "match/match_types.h"
#include "outside/ads/video_panel.h"
#include "outside/review/review_panel.h"
#include "rewards/rewards_types.h"
#include "services/services_types.h"

namespace bb {

void RegisterAllTypes() {
  static std::once_flag once;
  // A caller that arrives during the first run waits for it to finish, so registration is complete
  // whenever this returns.
  std::call_once(once, [] {
    RegisterEngineTypes();
    RegisterServicesTypes();
    RegisterFightersTypes();
    RegisterArenaTypes();
    RegisterMatchTypes();
    RegisterFrontendTypes();
    RegisterRewardsTypes();
    outside::RegisterVideoPanelType();
    outside::RegisterReviewPanelType();
  });
}

}  // namespace bb
