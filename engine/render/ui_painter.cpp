#include "engine/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/render/label_stacking.h"
#include "engine/render/ui_shapes.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/widget_registry.h"

namespace bb::render {
namespace {

ImVec2 Im(Vec2 v) { return {v.x, v.y}; }
ImVec4 Im(Color c) {
  return {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)};
}

/// Unity-like tints: a held button darkens, a disabled one fades.
Color ButtonTint(const GameObject& o, Color c) {
  // Disabled is tested before pressed, so a button that is both still fades: alpha 1 becomes 0.5.
  if (auto* b = o.GetComponent<Button>()) {
    if (!b->interactable) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
    if (b->pressed) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
  }
  return c;
}

/// The intersection of the rects of the scroll views around `o` (nothing when there are none).
bool ScrollClip(const GameObject& o, const CanvasMapping& map, ImVec2& min, ImVec2& max) {
  bool any = false;
  // Starting at the parent leaves a scroll view's own image unclipped by its own rect. Nested
  // views narrow the result: x ranges 0..100 and 50..150 leave 50..100. On a false return min and
  // max are untouched and must not be used.
  for (GameObject* p = o.transform().parent(); p; p = p->transform().parent()) {
    if (!p->GetComponent<ScrollView>()) continue;
    auto* r = p->GetComponent<Rect>();
    if (!r) continue;
    ScreenRect s = r->WorldRect();
    Vec2 a = map.ToPixels(s.min), b = map.ToPixels(s.max);
    if (!any) {
      min = Im(a), max = Im(b);
      any = true;
    } else {
      min = {std::max(min.x, a.x), std::max(min.y, a.y)};
      max = {std::min(max.x, b.x), std::min(max.y, b.y)};
    }
  }
  return any;
}

/// The "arrow" sprite: an arrowhead pointing up inside the rect, turned clockwise on screen by
/// the object's rotation about Z, on a dark edge so it reads over grass and pavement alike.
void DrawArrow(ImDrawList& list, const GameObject& o, Vec2 min, Vec2 max, ImVec4 color) {
  Vec2 centre = (min + max) * 0.5f, size = max - min;
  float turn = o.transform().eulerAngles().z * 3.14159265f / 180.0f;
  float c = std::cos(turn), s = std::sin(turn);
  // Tip, right wing, notch, left wing, in parts of the rect's size (y down).
  const Vec2 shape[4] = {{0, -0.5f}, {0.45f, 0.4f}, {0, 0.16f}, {-0.45f, 0.4f}};
  ImVec2 p[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 local{shape[i].x * size.x, shape[i].y * size.y};
    p[i] = {centre.x + local.x * c - local.y * s, centre.y + local.x * s + local.y * c};
  }
  ImU32 fill = ImGui::ColorConvertFloat4ToU32(color);
  ImU32 edge = ImGui::ColorConvertFloat4ToU32({color.x * 0.35f, color.y * 0.35f, color.z * 0.35f, color.w});
  list.AddPolyline(p, 4, edge, ImDrawFlags_Closed, std::max(2.0f, 0.09f * std::min(size.x, size.y)));
  list.AddTriangleFilled(p[0], p[1], p[2], fill);
  list.AddTriangleFilled(p[0], p[2], p[3], fill);
}

// Parents are visited before their children, so children paint on top; an inactive object ends the
// walk for its whole subtree.
void VisitTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
  if (!o.activeInHierarchy()) return;
  visit(o);
  auto children = o.transform().children();
  for (GameObject* child : children) VisitTree(*child, visit);
}

void PaintFocus(const GameObject& o, Vec2 min, Vec2 max, float scale, ImDrawList& list) {
  // The keys' focus: a bright ring a little outside the button, on a dark one so that it reads
  // on light cards and on the grass alike.
  const float gap = 7.0f * scale, width = 6.0f * scale;
  const auto* image = o.GetComponent<Image>();
  const bool round = image && SpriteOf(image->sprite, image->cornerRadius) == Sprite::Circle;
  const ImVec2 a = Im(min - Vec2{gap, gap}), b = Im(max + Vec2{gap, gap});
  if (round) {
    const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const float r = (b.x - a.x) * 0.5f;
    list.AddCircle(c, r + width * 0.5f, IM_COL32(40, 26, 10, 200), 48, width * 1.8f);
    list.AddCircle(c, r, IM_COL32(255, 235, 59, 255), 48, width);
    return;
  }
  const float radius = (image ? image->cornerRadius * scale : 0.0f) + gap;
  list.AddRect(a, b, IM_COL32(40, 26, 10, 200), radius, 0, width * 1.8f);
  list.AddRect(a, b, IM_COL32(255, 235, 59, 255), radius, 0, width);
}

}  // namespace

void UiPainter::CollectSliderFills() {
  sliderFills_.clear();
  WidgetRegistry* registry = WidgetRegistry::Current();
  if (!registry) return;
  for (auto& entry : registry->sliders.entries())
    if (Image* fill = entry.item->fillImage.get()) sliderFills_[fill] = entry.item->normalizedValue();
}

void UiPainter::PaintScreen(ImDrawList& list, float pixelsPerUnit, Vec2 origin) {
  CollectSliderFills();
  CanvasMapping map{origin, {0, 0}, pixelsPerUnit};
  UiLayout::VisitBackToFront([&](GameObject& o) { PaintWidget(o, map, list); });
}

void UiPainter::PaintWorld(ImDrawList& list, const CameraView& view) {
  WidgetRegistry* registry = WidgetRegistry::Current();
  if (!registry) return;
  CollectSliderFills();
  using Placed = PlacedCanvas;
  std::vector<Placed> placed;
  for (auto& entry : registry->canvases.entries()) {
    Canvas* canvas = entry.item;
    if (!canvas->worldSpace) continue;
    GameObject* o = &canvas->gameObject();
    auto at = view.Project(o->transform().position());
    if (!at) continue;
    // worldScale is world units per canvas unit; the object's own scale grows it with its owner.
    float scale = canvas->worldScale * std::fabs(o->transform().lossyScale().x) * view.UnitsPerWorldUnit(at->depth);
    if (scale < 1e-4f) continue;
    ScreenRect frame = UiLayout::CanvasRect();
    if (auto* r = o->GetComponent<Rect>()) frame = r->WorldRect();
    Vec2 centre = (frame.min + frame.max) * 0.5f;
    placed.push_back({o, {at->position, centre, scale}, at->depth});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
  KeepLabelsApart(placed);
  for (const Placed& p : placed) VisitTree(*p.canvas, [&](GameObject& o) { PaintWidget(o, p.map, list); });
}

void UiPainter::KeepLabelsApart(std::vector<PlacedCanvas>& placed) {
  // Labels over fighters that stand close would cover each other. The nearest one keeps its
  // place (the camera's own fighter, mostly); each farther one that would cover a nearer one is
  // lifted clear of it, gliding to its new place as the fighters move. `placed` runs far to
  // near, so the boxes are made from its end.
  const std::size_t n = placed.size();
  std::vector<LabelBox> boxes;
  boxes.reserve(n);
  for (std::size_t k = n; k-- > 0;) {
    const PlacedCanvas& p = placed[k];
    ScreenRect frame = UiLayout::CanvasRect();
    if (auto* r = p.canvas->GetComponent<Rect>()) frame = r->WorldRect();
    boxes.push_back({p.map.ToPixels(frame.min), p.map.ToPixels(frame.max)});
  }
  StackLabels(boxes, kLabelGapPixels, kLabelSlack);
  float dt = ImGui::GetIO().DeltaTime;
  std::unordered_map<const GameObject*, float> shown;
  shown.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    PlacedCanvas& p = placed[n - 1 - k];
    auto before = labelLifts_.find(p.canvas);
    float lift = before == labelLifts_.end() ? boxes[k].lift : EaseLift(before->second, boxes[k].lift, dt);
    shown[p.canvas] = lift;
    p.map.origin.y -= lift;
  }
  // Canvases gone from the view leave with this frame: a label coming back starts in place.
  labelLifts_ = std::move(shown);
}

void UiPainter::PaintWidget(GameObject& o, const CanvasMapping& map, ImDrawList& list) {
  auto* rect = o.GetComponent<Rect>();
  if (!rect) return;
  ScreenRect r = rect->WorldRect();
  Vec2 min = map.ToPixels(r.min), max = map.ToPixels(r.max);
  ImVec2 clipMin, clipMax;
  bool clipped = ScrollClip(o, map, clipMin, clipMax);
  if (clipped) list.PushClipRect(clipMin, clipMax, true);
  if (auto* image = o.GetComponent<Image>()) PaintImage(*image, min, max, map.scale, list);
  if (auto* slider = o.GetComponent<Slider>()) PaintSlider(*slider, min, max, map.scale, list);
  if (auto* text = o.GetComponent<Text>()) PaintText(*text, min, max, map.scale, list);
  if (Button* focused = UiLayout::FocusedButton(); focused && &focused->gameObject() == &o)
    PaintFocus(o, min, max, map.scale, list);
  if (clipped) list.PopClipRect();
}


void UiPainter::PaintImage(const Image& image, Vec2 min, Vec2 max, float scale, ImDrawList& list) {
  ImVec4 color = Im(ButtonTint(image.gameObject(), image.color));
  if (color.w <= 0.001f) return;
  if (image.sprite == "arrow") return DrawArrow(list, image.gameObject(), min, max, color);
  Sprite sprite = SpriteOf(image.sprite, image.cornerRadius);
  float radius = image.cornerRadius * scale;
  // A button's face stands on a darker edge, so it reads as something to press.
  if (auto* b = image.gameObject().GetComponent<Button>(); b && b->interactable && (IsBox(sprite) || sprite == Sprite::Circle)) {
    float depth = std::clamp((max.y - min.y) * 0.06f, 3.0f * scale, 9.0f * scale);
    ImVec4 edge{color.x * 0.68f, color.y * 0.68f, color.z * 0.68f, color.w};
    DrawSprite(list, sprite, Im(min + Vec2{0, depth}), Im(max + Vec2{0, depth}), radius, edge);
  }
  float fill = image.filled ? image.fillAmount : 1.0f;
  FillMethod method = image.fillMethod;
  if (auto it = sliderFills_.find(&image); it != sliderFills_.end()) {
    fill = it->second;
    if (!image.filled) method = FillMethod::Horizontal;
  }
  fill = Mathf::Clamp01(fill);
  if (fill <= 0.0005f) return;
  if (fill >= 0.9995f) {
    DrawSprite(list, sprite, Im(min), Im(max), radius, color);
    return;
  }
  Vec2 size = max - min;
  if (method == FillMethod::Radial) {
    DrawPie(list, Im(min), Im(max), !IsBox(sprite), fill, ImGui::ColorConvertFloat4ToU32(color));
    return;
  }
  // Left to right, or bottom to top.
  Vec2 cutMin = min, cutMax = max;
  if (method == FillMethod::Horizontal) cutMax.x = min.x + size.x * fill;
  else cutMin.y = max.y - size.y * fill;
  if (IsBox(sprite)) {
    // A box shrinks with its fill so a rounded bar keeps its rounded end.
    Vec2 cut = cutMax - cutMin;
    DrawSprite(list, sprite, Im(cutMin), Im(cutMax), std::min(radius, 0.5f * std::min(cut.x, cut.y)), color);
    return;
  }
  list.PushClipRect(Im(cutMin), Im(cutMax), true);
  DrawSprite(list, sprite, Im(min), Im(max), radius, color);
  list.PopClipRect();
}

void UiPainter::PaintSlider(const Slider& slider, Vec2 min, Vec2 max, float scale, ImDrawList& list) {
  const GameObject& o = slider.gameObject();
  Vec2 size = max - min;
  float round = 0.5f * std::min(size.x, size.y);
  if (!o.GetComponent<Image>())
    list.AddRectFilled(Im(min), Im(max), ImGui::ColorConvertFloat4ToU32({0.1f, 0.1f, 0.15f, 0.45f}), round);
  if (slider.fillImage.get()) return;  // the fill image draws itself
  float t = slider.normalizedValue();
  if (t <= 0.0005f) return;
  // On a 200 by 20 slider at scale 1 the inset is 3, which leaves 194 pixels to fill, so a value
  // of 0.5 makes the bar 97 wide.
  float inset = std::min(3.0f * scale, round * 0.5f);
  Vec2 a = min + Vec2{inset, inset}, b = max - Vec2{inset, inset};
  b.x = a.x + (b.x - a.x) * t;
  float r = 0.5f * std::min(b.x - a.x, b.y - a.y);
  list.AddRectFilled(Im(a), Im(b), ImGui::ColorConvertFloat4ToU32({0.38f, 0.85f, 0.32f, 1}), std::max(r, 0.0f));
}

void UiPainter::PaintText(const Text& text, Vec2 min, Vec2 max, float scale, ImDrawList& list) {
  if (text.text.empty() || text.color.a <= 0.001f) return;
  float pixels = text.fontSize * scale;
  if (pixels < 1.0f) return;
  ImFont* font = fonts_.Pick(pixels, text.text);  // notes characters the atlas still lacks
  if (!font) return;
  float wrap = max.x - min.x;
  float fontScale = pixels / font->FontSize;

  // Lines: explicit breaks, then word wrap inside the rect's width.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* s = text.text.data();
  const char* end = s + text.text.size();
  while (true) {
    const char* nl = std::find(s, end, '\n');
    if (s == nl) lines.push_back({s, s});
    for (const char* seg = s; seg < nl;) {
      const char* brk = wrap > 0 ? font->CalcWordWrapPositionA(fontScale, seg, nl, wrap) : nl;
      if (brk <= seg) brk = nl;
      const char* lineEnd = brk;
      while (lineEnd > seg && lineEnd[-1] == ' ') --lineEnd;
      lines.push_back({seg, lineEnd});
      seg = brk;
      while (seg < nl && *seg == ' ') ++seg;
    }
    if (nl == end) break;
    s = nl + 1;
  }

  ImVec4 color = Im(text.color);
  float luminance = 0.3f * color.x + 0.59f * color.y + 0.11f * color.z;
  // Light text gets a soft drop shadow so it stays readable over the bright 3D view.
  bool shadow = luminance > 0.6f;
  ImU32 ink = ImGui::ColorConvertFloat4ToU32(color);
  ImU32 shade = ImGui::ColorConvertFloat4ToU32({0.05f, 0.05f, 0.12f, 0.35f * color.w});
  float blockHeight = pixels * static_cast<float>(lines.size());
  float y = 0.5f * (min.y + max.y) - 0.5f * blockHeight;
  for (auto [b, e] : lines) {
    float width = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, b, e).x;
    float x = min.x;
    if (text.alignment == TextAlign::Center) x = 0.5f * (min.x + max.x) - 0.5f * width;
    else if (text.alignment == TextAlign::Right) x = max.x - width;
    if (b != e) {
      if (shadow) list.AddText(font, pixels, {x, y + std::max(1.0f, pixels * 0.06f)}, shade, b, e);
      list.AddText(font, pixels, {x, y}, ink, b, e);
    }
    y += pixels;
  }
}

}  // namespace bb::render
