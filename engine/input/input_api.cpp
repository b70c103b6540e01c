#include "engine/input/input_state.h"

namespace bb {

InputState& InputState::Current() {
  static InputState state;
  return state;
}

namespace Input {
bool GetKey(Key key) { return InputState::Current().held[static_cast<std::size_t>(key)]; }
bool GetKeyDown(Key key) { return InputState::Current().pressedThisFrame[static_cast<std::size_t>(key)]; }
Vec2 PointerPosition() { return InputState::Current().pointer; }
bool PointerHeld() { return InputState::Current().pointerHeld; }
Vec2 GamepadStick() { return InputState::Current().gamepadStick; }
}  // namespace Input

}  // namespace bb
