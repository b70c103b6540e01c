#pragma once
/// The developer tools of a windowed session (--dev): the hot reload of the running scene and
/// the inspector painted over the game. A session without them has neither: no folder is
/// watched, and the window gives ImGui no events.
#include <memory>

#include "engine/core/engine.h"

namespace bb {
class Window;
}

namespace bb::dev {

class Inspector;

class DevTools {
 public:
  /// Starts the hot reload of `engine`'s scenes (before its first scene loads, so that its
  /// prefabs are known) and paints the inspector in `window`, open from the first frame when
  /// `inspectorOpen` (a screenshot, which cannot press F12), else once F12 is pressed.
  DevTools(Engine& engine, Window& window, bool inspectorOpen);
  /// Takes the inspector out of the window, which may outlive the session.
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

 private:
  Window& window_;
  std::unique_ptr<Inspector> inspector_;
};

}  // namespace bb::dev
