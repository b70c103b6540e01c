#pragma once
/// The window's shape: how big the first window may be on the screen it opens on, and where
/// the portrait interface sits inside a window of any shape. Pure arithmetic, no SDL.
#include "platform/math.h"

namespace bb {

/// A width and height in screen coordinates.
struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

/// What the desktop's window frame adds around the window's own area.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

/// The size to open a window of `wanted` size at, on a screen whose usable area (the desktop
/// less its panels and docks) is `usable`, with `borders` of frame around it: `wanted` when it
/// fits, else the largest size of the same shape that does, so the whole interface shows. A
/// usable area that is unknown (zero or less) leaves `wanted` as it is; never below 1 x 1.
WindowSize FitWindowSize(WindowSize wanted, WindowSize usable, WindowBorders borders);

/// A rectangle in window coordinates.
struct WindowArea {
  Vec2 origin;
  Vec2 size;
  bool operator==(const WindowArea&) const = default;
};

/// The part of a window of `window` size that holds the interface: the whole window when it is
/// 9:16 or taller (a phone held upright; the canvas grows taller), else a 9:16 strip of the
/// window's full height in its middle (a desktop window, a landscape screen), the 3D view
/// filling the sides.
WindowArea PortraitArea(Vec2 window);

}  // namespace bb
