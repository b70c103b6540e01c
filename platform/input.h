#pragma once
/// Raw input that the engine gathers each frame from touch, mouse, keyboard and gamepad. Game
/// code normally reads the on-screen widgets instead (buttons, the joystick).
#include <string_view>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {

/// Keys the game, the joystick and the widgets read. `Back` is a phone's back key; Escape and a
/// gamepad's B do the same (the widgets close the topmost dialog with either). `Enter` is
/// Return or the keypad's Enter, and a gamepad's A.
enum class Key { Left, Right, Up, Down, A, D, W, S, J, K, L, Escape, Space, Enter, Back, F11, Count };

/// The key of a lower-case name ("left", "w", "j", "space", "escape", "enter", "back", "f11",
/// ...), or Key::Count for a name that is no key.
Key KeyNamed(std::string_view name);
/// Every key name KeyNamed knows, comma separated (for error lines).
std::string_view KeyNames();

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
/// Whether the game's window has the keyboard focus (always true without a window). A game
/// that loses it pauses as it does in the background.
bool HasFocus();
}  // namespace Input

class Rect;

/// The on-screen joystick: two axes in -1..1 after its dead zone. A touch or mouse drag that
/// begins on its rect steers it; without one, a gamepad's left stick, then the arrow and WASD
/// keys do. Up on the screen reads as +1 on the vertical axis.
class Joystick : public Component {
 public:
  /// Deflections shorter than this (0..1) read as 0; longer ones are rescaled to start at 0.
  float deadZone = 0.1f;
  /// How far the drag may go from the centre, as a share of the rect's half-size.
  float handleRange = 1.0f;
  /// Axes snap to -1, 0 or 1 (a digital pad).
  bool snapX = false;
  bool snapY = false;
  /// The knob, moved to show the deflection (optional).
  Ref<Rect> handle;
  /// Runs at every touch that begins on the joystick, and whenever the gamepad stick or the
  /// keys start steering it from rest (a player without a touch screen touches it that way).
  EventList onTouched;

  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  /// Whether the joystick has been touched at least once.
  bool touched() const { return touched_; }
  /// Whether a touch is steering it now.
  bool held() const { return held_; }

  void Update() override;
  void OnDisable() override;

  /// Pointer routing from the widget layer (canvas units).
  void PointerDown(Vec2 point);
  void PointerDrag(Vec2 point);
  void PointerUp();

 private:
  /// The drag as -1..1 per axis (y up), before the dead zone.
  Vec2 DragInput(Vec2 point) const;
  Vec2 Shape(Vec2 raw) const;

  Vec2 axes_{};
  Vec2 drag_{};
  bool held_ = false;
  bool touched_ = false;
  bool steeredWithoutFinger_ = false;  // the stick or the keys steered it last frame
};

}  // namespace bb

