/*
 * Ties the inspector and scene reloading to a session: the constructor hooks both in, and the
 * window then calls the inspector through its overlay callback.
 */
#include "engine/dev/dev_tools.h"

#include "engine/dev/object_browser.h"
#include "engine/dev/scene_reload.h"
#include "engine/window/window.h"
#include "platform/log.h"

namespace bb::dev {

DevTools::DevTools(Engine& engine, Window& window, bool inspectorOpen)
    : window_(window), inspector_(std::make_unique<Inspector>(engine)) {
  SceneReloader::Install(engine);
  inspector_->SetOpen(inspectorOpen);
  window_.SetOverlay([inspector = inspector_.get()] { inspector->Paint(); });
  Log::Info("Developer tools: the running scene reloads when its files change; F12 shows the inspector");
}

// The callback holds a bare pointer to the inspector, so it is removed here, before inspector_ is
// destroyed.
DevTools::~DevTools() { window_.SetOverlay(nullptr); }

}  // namespace bb::dev
