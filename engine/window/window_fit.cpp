#include "engine/window/window_fit.h"

#include <algorithm>
#include <cmath>

namespace bb {

namespace {
/// The interface's shape, width over height.
constexpr float kPortraitAspect = 9.0f / 16.0f;
}  // namespace

WindowSize FitWindowSize(WindowSize wanted, WindowSize usable, WindowBorders borders) {
  WindowSize size{std::max(1, wanted.width), std::max(1, wanted.height)};
  if (usable.width <= 0 || usable.height <= 0) return size;
  const int roomW = std::max(1, usable.width - borders.left - borders.right);
  const int roomH = std::max(1, usable.height - borders.top - borders.bottom);
  if (size.width <= roomW && size.height <= roomH) return size;
  // Scaled down as a whole, rounded down, so the shape (and so the canvas) stays as asked; in
  // whole numbers, so a size that fits exactly is not lost to a rounding.
  const long long w = size.width, h = size.height;
  if (roomW * h <= roomH * w)  // the width is the tighter
    return {roomW, std::max(1, static_cast<int>(roomW * h / w))};
  return {std::max(1, static_cast<int>(roomH * w / h)), roomH};
}

WindowArea PortraitArea(Vec2 window) {
  if (window.x <= 0 || window.y <= 0) return {{0, 0}, window};
  const float width = window.y * kPortraitAspect;
  // A hair wider than 9:16 (a rounding of the window's size) is still the whole window.
  if (window.x <= width + 1.0f) return {{0, 0}, window};
  return {{std::round((window.x - width) * 0.5f), 0}, {width, window.y}};
}

}  // namespace bb
