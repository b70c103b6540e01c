#pragma once
/// Draws the widgets (images, sliders, texts, buttons) with Dear ImGui draw lists. The widget
/// state lives in our components; ImGui only rasterises shapes and text.
#include <unordered_map>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/fonts.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/ui.h"

struct ImDrawList;

namespace bb::render {

/// How canvas units map to draw-list pixels: pixel = origin + (point - anchor) * scale.
struct CanvasMapping {
  Vec2 origin{};
  Vec2 anchor{};
  float scale = 1;
  Vec2 ToPixels(Vec2 canvasPoint) const { return origin + (canvasPoint - anchor) * scale; }
};

class UiPainter {
 public:
  explicit UiPainter(const Fonts& fonts) : fonts_(fonts) {}

  /// Draws every screen-space canvas back to front, the canvas's top left at `origin`;
  /// `pixelsPerUnit` is the width of the interface's area / 720.
  void PaintScreen(ImDrawList& list, float pixelsPerUnit, Vec2 origin = {});
  /// Draws world-space canvases (health bars) at their objects, far to near, facing the
  /// screen and scaled with distance. `view` must use the same units as the draw list.
  void PaintWorld(ImDrawList& list, const CameraView& view);

 private:
  /// A world-space canvas placed for this frame's drawing.
  struct PlacedCanvas {
    GameObject* canvas;
    CanvasMapping map;
    float depth;
  };
  /// Pixels kept free between two labels stacked apart.
  static constexpr float kLabelGapPixels = 5.0f;
  /// Labels side by side that overlap across by less than this part of the narrower one's
  /// width (their frames' empty ends) keep their places.
  static constexpr float kLabelSlack = 0.08f;

  void CollectSliderFills();
  /// Lifts the world-space canvases that would cover each other on screen apart.
  void KeepLabelsApart(std::vector<PlacedCanvas>& placed);
  void PaintWidget(GameObject& object, const CanvasMapping& map, ImDrawList& list);
  void PaintImage(const Image& image, Vec2 min, Vec2 max, float scale, ImDrawList& list);
  void PaintSlider(const Slider& slider, Vec2 min, Vec2 max, float scale, ImDrawList& list);
  void PaintText(const Text& text, Vec2 min, Vec2 max, float scale, ImDrawList& list);

  const Fonts& fonts_;
  /// Images that a slider fills, with the slider's value 0..1: they clip by it even when not
  /// marked as filled, so a bar always shows its slider's value.
  std::unordered_map<const Image*, float> sliderFills_;
  /// How far up each world-space canvas was drawn last frame (pixels), to glide from.
  std::unordered_map<const GameObject*, float> labelLifts_;
};

}  // namespace bb::render
