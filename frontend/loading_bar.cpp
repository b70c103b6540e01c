#include "frontend/loading_bar.h"

#include "platform/log.h"
#include "platform/math.h"
#include "platform/time.h"

namespace bb {

void LoadingBar::EmptyBar() {
  if (loadingBar) loadingBar->SetValue(0.0f);
}

void LoadingBar::Update() {
  if (elapsedTime < loadingTime) {
    elapsedTime += Time::deltaTime();
    if (loadingBar) loadingBar->SetValue(Mathf::Clamp01(elapsedTime / loadingTime));
    return;
  }
  // The bar showed full last frame; the load starts now, and only once.
  if (!ClaimLoad()) return;
  Log::Info("Loading Complete!");
  BeginLoad();
}

bool LoadingBar::ClaimLoad() {
  if (once) return false;
  once = true;
  return true;
}

}  // namespace bb
