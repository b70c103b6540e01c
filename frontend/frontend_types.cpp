#include "frontend/frontend_types.h"

#include "frontend/loading_bar_controller.h"
#include "platform/registry.h"

namespace bb {

void RegisterFrontendTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<LoadingBarController>("LoadingBarController")
      .Field("loadingBar", &LoadingBarController::loadingBar)
      .Field("loadingTime", &LoadingBarController::loadingTime)
      .Property<float>("elapsedTime", [](const LoadingBarController& l) { return l.elapsed(); })
      .Property<bool>("once", [](const LoadingBarController& l) { return l.loadStarted(); });
  RegisterStartTypes();
  RegisterMenuTypes();
  RegisterArenaScreenTypes();
}

}  // namespace bb
