#pragma once
/// The input gathered for the current frame: the window fills it from SDL events, the scenario
/// runner and the autoplay bot fill it by hand.
#include <array>

#include "platform/input.h"

namespace bb {

struct InputState {
  std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> pressedThisFrame{};
  Vec2 pointer{};
  bool pointerHeld = false;
  Vec2 gamepadStick{};
  /// Whether the window has the keyboard focus; the window sets it, headless runs keep it.
  bool focused = true;

  /// The one state the platform's Input functions read.
  static InputState& Current();
  /// Forgets the "went down this frame" marks; called at the end of each frame.
  void EndFrame() { pressedThisFrame.fill(false); }
  void SetKey(Key key, bool down) {
    auto i = static_cast<std::size_t>(key);
    if (down && !held[i]) pressedThisFrame[i] = true;
    held[i] = down;
  }
  /// A press in this frame whether or not the key is still held (a tap between two frames).
  void Press(Key key) { pressedThisFrame[static_cast<std::size_t>(key)] = true; }
};

}  // namespace bb
