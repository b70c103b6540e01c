#pragma once
/// The in-game inspector of the developer tools (--dev in a window; F12 opens and closes it):
/// a Dear ImGui window over the game with the object tree of the running scene (names and
/// active flags) and, for the object picked in it, its transform and every component's
/// registered fields, edited in place. Painted into the window's own ImGui frame; while the
/// pointer is over it (or it is typing) the game does not see the mouse or the keys.
#include <atomic>
#include <cstdint>

#include "engine/core/engine.h"

namespace bb::dev {

class Inspector {
 public:
  /// Starts listening for F12.
  explicit Inspector(Engine& engine);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;
  /// Adds the inspector's widgets to the ImGui frame being painted (inside NewFrame/Render);
  /// F12 pressed since the last frame opens or closes it first.
  void Paint();
  bool open() const { return open_; }
  void SetOpen(bool open) { open_ = open; }

 private:
  void PaintTree(GameObject& object);
  void PaintSelected(GameObject& object);

  Engine& engine_;
  bool open_ = false;
  /// The picked object by id: one that goes (a reload, a knock-out) is simply no longer found.
  std::uint64_t selected_ = 0;
  /// F12 went down since the last Paint. Noted as SDL queues the key, so a tap that is down
  /// and up again within one frame (which ImGui's key state would miss) still counts.
  std::atomic<bool> toggle_{false};
};

}  // namespace bb::dev
