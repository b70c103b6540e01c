#include "engine/ui/widget_registry.h"

#include <memory>

#include "engine/core/engine.h"

namespace bb {

WidgetRegistry& WidgetRegistry::Of(Engine& engine) {
  if (auto* r = engine.GetSubsystem<WidgetRegistry>()) return *r;
  return engine.AddSubsystem(std::make_unique<WidgetRegistry>());
}

WidgetRegistry* WidgetRegistry::Current() {
  Engine* e = Engine::Current();
  return e ? &Of(*e) : nullptr;
}

}  // namespace bb
