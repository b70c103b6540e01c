#pragma once
/// Raw input that the engine gathers each frame from touch, mouse, keyboard and gamepad. Game
/// code normally reads the on-screen widgets instead (buttons, the joystick).
#include "platform/math.h"

namespace bb {

/// Keys the game and the joystick read.
enum class Key { Left, Right, Up, Down, A, D, W, S, J, K, L, Escape, Space, Count };

namespace Input {
/// Whether the key is held this frame.
bool GetKey(Key key);
/// Whether the key went down this frame.
bool GetKeyDown(Key key);
/// The primary pointer (finger or mouse) in canvas units (720 wide), and whether it is down.
Vec2 PointerPosition();
bool PointerHeld();
/// A gamepad's left stick, each axis in -1..1 (0 without a gamepad).
Vec2 GamepadStick();
}  // namespace Input

}  // namespace bb
