/*
 * Supplies LoadingBar's two screen-specific steps; the counting and the once-only guard stay in
 * the base.
 */
#include "frontend/loading_bar_controller.h"

#include "platform/scenes.h"

namespace bb {

namespace {
constexpr const char* kTargetScene = "Gameplay";
}

void LoadingBarController::Start() { EmptyBar(); }

void LoadingBarController::BeginLoad() { Scenes::LoadAsync(kTargetScene); }

}  // namespace bb
