#include "frontend/loading_bar_controller.h"

#include "platform/log.h"
#include "platform/math.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace bb {

namespace {
constexpr const char* kTargetScene = "Gameplay";
}

void LoadingBarController::Start() {
  if (loadingBar) loadingBar->SetValue(0.0f);
}

void LoadingBarController::Update() {
  if (elapsedTime < loadingTime) {
    elapsedTime += Time::deltaTime();
    if (loadingBar) loadingBar->SetValue(Mathf::Clamp01(elapsedTime / loadingTime));
    return;
  }
  // The bar showed full last frame; the load starts now, and only once.
  if (once) return;
  Log::Info("Loading Complete!");
  Scenes::LoadAsync(kTargetScene);
  once = true;
}

}  // namespace bb
