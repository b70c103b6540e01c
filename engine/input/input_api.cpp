/*
 * Keeps the process's single InputState and answers the Input queries straight from it, so a query
 * sees whatever was written there last. It also turns lower-case key names into Key values.
 */
#include "engine/input/input_state.h"

#include <string_view>
#include <utility>

namespace bb {

InputState& InputState::Current() {
  static InputState state;
  return state;
}

Key KeyNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {
      {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up}, {"down", Key::Down}, {"a", Key::A},
      {"d", Key::D},       {"w", Key::W},         {"s", Key::S},   {"j", Key::J},       {"k", Key::K},
      {"l", Key::L},       {"escape", Key::Escape}, {"space", Key::Space}};
  for (const auto& [n, key] : kNames)
    if (n == name) return key;
  // Key::Count doubles as "no such name". It is one past the end of the key arrays, so test for it
  // before indexing with the result.
  return Key::Count;
}

namespace Input {
bool GetKey(Key key) { return InputState::Current().held[static_cast<std::size_t>(key)]; }
bool GetKeyDown(Key key) { return InputState::Current().pressedThisFrame[static_cast<std::size_t>(key)]; }
Vec2 PointerPosition() { return InputState::Current().pointer; }
bool PointerHeld() { return InputState::Current().pointerHeld; }
Vec2 GamepadStick() { return InputState::Current().gamepadStick; }
}  // namespace Input

}  // namespace bb
