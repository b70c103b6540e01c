#pragma once
/// Where widgets are on the canvas, in which order they draw, and which one a touch hits.
#include <functional>

#include "platform/ui.h"

namespace bb::UiLayout {

/// Height of the canvas in canvas units (720 wide; follows the window's aspect).
float CanvasHeight();
void SetCanvasHeight(float height);
ScreenRect CanvasRect();

/// Visits every widget object under an active screen-space canvas, back to front: canvases by
/// sorting order (then creation order), each canvas's tree depth first.
void VisitBackToFront(const std::function<void(GameObject&)>& visit);

/// The topmost active widget at `point` that takes input (an interactable button or slider,
/// a scroll view, or an image that catches touches), or nullptr.
GameObject* HitTest(Vec2 point);

/// Touch handling: a button fires when a touch that began on it ends over it.
void PointerDown(Vec2 point);
void PointerMove(Vec2 point);
void PointerUp(Vec2 point);

/// Presses, for each key that went down this frame, the topmost active button bound to it.
void PressKeyedButtons();

}  // namespace bb::UiLayout
