#pragma once
/// Where widgets are on the canvas, in which order they draw, which one a touch hits, and what
/// the keys do to them (back, focus, keyed buttons).
#include <functional>
#include <memory>

#include "platform/ui.h"

namespace bb {
class Subsystem;
}

namespace bb::UiLayout {

/// Height of the canvas in canvas units (720 wide; follows the window's aspect).
float CanvasHeight();
void SetCanvasHeight(float height);
ScreenRect CanvasRect();

/// Visits every widget object under an active screen-space canvas, back to front: canvases by
/// sorting order (then creation order), each canvas's tree depth first.
void VisitBackToFront(const std::function<void(GameObject&)>& visit);

/// The topmost active widget at `point` that takes input (an interactable button or slider,
/// a scroll view, a joystick, or an image that catches touches), or nullptr. The topmost
/// blocking dialog catches every point that nothing drawn from it on takes: a touch beside
/// its card hits the dialog's own object, and so reaches nothing beneath it.
GameObject* HitTest(Vec2 point);

/// How many touches are followed at once: the mouse or the first finger (pointer 0), and the
/// fingers put down beside it (1 and up), so a thumb can hold the joystick while another taps
/// a button.
inline constexpr int kPointers = 10;

/// Touch handling, each pointer on its own: a button fires when a touch that began on it ends
/// over it, a joystick follows the touch that began on it. A touch also hides the keys' focus
/// until a key is used again.
void PointerDown(Vec2 point, int pointer = 0);
void PointerMove(Vec2 point, int pointer = 0);
void PointerUp(Vec2 point, int pointer = 0);

/// The keys of this frame, once the frame's input is in: Escape or Back goes to the topmost
/// dialog's back; the arrows move the focus over the buttons of the topmost dialog (unless a
/// joystick takes them); Enter, Space presses the focused button; each other key that went
/// down presses the topmost active button bound to it. Buttons beneath a blocking dialog do not
/// answer. Clicks are made after the search, so a click that changes the screen cannot
/// disturb it.
void HandleKeys();

/// The button the focus is on while it is shown (a key moved it and no touch came since), or
/// nullptr.
Button* FocusedButton();
/// Forgets the focus (a new engine).
void ResetFocus();

/// The subsystem that runs HandleKeys at the start of each frame and forgets the frame's key
/// presses at its end, in windowed and headless runs alike.
std::unique_ptr<Subsystem> MakeKeySubsystem();

}  // namespace bb::UiLayout
