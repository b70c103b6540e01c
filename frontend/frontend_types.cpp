#include "frontend/frontend_types.h"

#include "frontend/loading_bar.h"
#include "frontend/loading_bar_controller.h"
#include "platform/registry.h"

namespace bb {

void RegisterFrontendTypes() {
  auto& r = TypeRegistry::Global();
  // The bar's members, shared by the splash screen and the arenas' loading panel.
  r.Register<LoadingBar>("LoadingBar")
      .Field("loadingBar", &LoadingBar::loadingBar)
      .Field("loadingTime", &LoadingBar::loadingTime)
      .Property<float>("elapsedTime", [](const LoadingBar& l) { return l.elapsed(); })
      .Property<bool>("once", [](const LoadingBar& l) { return l.loadStarted(); });
  r.Register<LoadingBarController>("LoadingBarController").Base<LoadingBar>();
  RegisterStartTypes();
  RegisterMenuTypes();
}

}  // namespace bb
