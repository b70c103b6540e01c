/*
 * Maps sprite names to shapes and draws them from geometry. SpriteOf picks the kind, and
 * DrawSprite fits that shape or icon into a pixel box in its own colour or the tint; DrawPie
 * serves radial fills separately. Stars, hearts, pies and bands are built from triangles with fill
 * anti-aliasing switched off, then edged with a thin smooth line. Their helpers restore the draw
 * list's flags afterwards, so later drawing keeps its anti-aliasing setting.
 */
#include "engine/render/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ui_icons.h"

namespace bb::render {
namespace {

constexpr float kPi = 3.14159265358979f;

/// The fists' own colour, a warm skin tone.
const ImVec4 kSkin{1.0f, 0.78f, 0.56f, 1};

ImVec2 Lerp(ImVec2 a, ImVec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

ImVec4 Shade(ImVec4 c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }

/// A sprite's own colour unless the image is tinted (any colour but white).
ImVec4 Tinted(ImVec4 own, ImVec4 tint) {
  // Any other tint replaces the sprite's colour rather than multiplying it. Only alpha is
  // multiplied, so white at alpha 0.5 keeps an opaque sprite's colour and halves its opacity.
  bool white = tint.x > 0.999f && tint.y > 0.999f && tint.z > 0.999f;
  ImVec4 c = white ? own : tint;
  c.w = own.w * tint.w;
  return c;
}

/// Fills a polygon that every ray from `centre` crosses once (stars, pies, hearts) as a fan.
/// The fan is drawn without anti-aliasing, which would leave faint seams between its
/// triangles, and an anti-aliased outline then smooths the edge.
void FillAroundCentre(ImDrawList& list, ImVec2 centre, const std::vector<ImVec2>& outline, ImU32 color, bool closed) {
  if (outline.size() < 2) return;
  ImDrawListFlags saved = list.Flags;
  list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) list.AddTriangleFilled(centre, outline[i], outline[i + 1], color);
  if (closed) list.AddTriangleFilled(centre, outline.back(), outline.front(), color);
  list.Flags = saved;
  list.AddPolyline(outline.data(), static_cast<int>(outline.size()), color, closed ? ImDrawFlags_Closed : 0, 1.0f);
}

/// A strip between two point rows of equal length (bands such as the banana's body).
void FillBand(ImDrawList& list, const std::vector<ImVec2>& outer, const std::vector<ImVec2>& inner, ImU32 color) {
  ImDrawListFlags saved = list.Flags;
  list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  // Each step is a four-sided cell split into two triangles. The index is checked against the
  // outer row only, so a shorter inner row would be read past its end.
  for (std::size_t i = 0; i + 1 < outer.size(); ++i) {
    list.AddTriangleFilled(outer[i], outer[i + 1], inner[i + 1], color);
    list.AddTriangleFilled(outer[i], inner[i + 1], inner[i], color);
  }
  list.Flags = saved;
  std::vector<ImVec2> outline(outer);
  // The inner row goes in reversed so the outline runs out along one side and back along the other
  // instead of crossing the band.
  outline.insert(outline.end(), inner.rbegin(), inner.rend());
  list.AddPolyline(outline.data(), static_cast<int>(outline.size()), color, ImDrawFlags_Closed, 1.0f);
}

void Ellipse(ImDrawList& list, ImVec2 c, float rx, float ry, ImU32 color) {
  // Nearly equal radii go to ImGui's own circle, where 0 segments lets it choose the count by
  // size.
  if (std::fabs(rx - ry) < 0.5f) {
    list.AddCircleFilled(c, rx, color, 0);
    return;
  }
  // Segments grow with the larger radius: 50 pixels give 40, within limits of 16 and 96.
  int n = std::clamp(static_cast<int>(std::max(rx, ry) * 0.8f), 16, 96);
  list.PathClear();
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    list.PathLineTo({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  list.PathFillConvex(color);
}

void Star(ImDrawList& list, ImVec2 c, float r, ImU32 color) {
  std::vector<ImVec2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + kPi * i / 5;
    float rr = (i % 2 == 0) ? r : r * 0.45f;
    // The lower tips reach only about 0.81 r below the centre while the top one reaches r above
    // it, so the star is moved down by 0.06 r to look centred.
    pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a) + r * 0.06f});
  }
  FillAroundCentre(list, {c.x, c.y + r * 0.06f}, pts, color, true);
}

void Heart(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 color) {
  float w = max.x - min.x, h = max.y - min.y;
  std::vector<ImVec2> pts;
  const int n = 48;
  for (int i = 0; i < n; ++i) {
    // The classic parametric heart, fitted into the box.
    float t = 2 * kPi * i / n;
    // x spans -16..16 and y runs from about 12 down to -17, so dividing by 34 keeps the shape
    // inside the box: the bottom tip, at y = -17, lands at 0.95 of the height.
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back({min.x + w * (0.5f + x / 34.0f), min.y + h * (0.45f - y / 34.0f)});
  }
  // The notch at the top lies at about 0.30 of the height, so a fan centre at 0.5 is inside the
  // heart below it.
  FillAroundCentre(list, {min.x + w * 0.5f, min.y + h * 0.5f}, pts, color, true);
}

void Banana(ImDrawList& list, ImVec2 min, ImVec2 max, ImVec4 color) {
  float w = max.x - min.x, h = max.y - min.y, s = std::min(w, h);
  // The arc's centre sits 0.35 s above the middle of the box, so with radius 0.62 s the outer
  // curve hangs to 0.27 s below the middle.
  ImVec2 c{min.x + w * 0.5f, min.y + h * 0.5f - s * 0.35f};
  float r = s * 0.62f, thick = s * 0.28f;
  float from = kPi * 0.18f, to = kPi * 0.82f;  // a smile-shaped arc below the centre
  std::vector<ImVec2> outer, inner;
  const int n = 24;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    float a = from + (to - from) * t;
    float band = thick * std::pow(std::sin(kPi * t), 0.7f);
    ImVec2 dir{std::cos(a), std::sin(a)};
    outer.push_back({c.x + dir.x * r, c.y + dir.y * r});
    inner.push_back({c.x + dir.x * (r - band), c.y + dir.y * (r - band)});
  }
  FillBand(list, outer, inner, ImGui::ColorConvertFloat4ToU32(color));
  // A darker stem at the right-hand tip.
  ImVec2 tip = outer.front();
  list.AddLine(tip, {tip.x + s * 0.08f, tip.y - s * 0.1f}, ImGui::ColorConvertFloat4ToU32(Shade(color, 0.45f)),
               std::max(1.5f, s * 0.07f));
}

void Coin(ImDrawList& list, ImVec2 c, float r, ImVec4 color) {
  // The darker full disc stays visible as a rim 0.2 r wide around the face drawn over it.
  list.AddCircleFilled(c, r, ImGui::ColorConvertFloat4ToU32(Shade(color, 0.78f)), 0);
  list.AddCircleFilled(c, r * 0.8f, ImGui::ColorConvertFloat4ToU32(color), 0);
  // An embossed bar reads as a coin even at icon size.
  ImVec4 mark = Shade(color, 0.8f);
  list.AddRectFilled({c.x - r * 0.12f, c.y - r * 0.42f}, {c.x + r * 0.12f, c.y + r * 0.42f},
                     ImGui::ColorConvertFloat4ToU32(mark), r * 0.12f);
}

}  // namespace

Sprite SpriteOf(const std::string& name, float cornerRadius) {
  if (name == "circle" || name == "knob" || name == "joystick_base" || name == "ring") return Sprite::Circle;
  if (name == "star") return Sprite::Star;
  if (name == "banana") return Sprite::Banana;
  if (name == "coin") return Sprite::Coin;
  if (name == "heart") return Sprite::Heart;
  if (name == "fist") return Sprite::Fist;
  if (name == "uppercut") return Sprite::Uppercut;
  if (name == "bolt") return Sprite::Bolt;
  if (name == "video") return Sprite::Video;
  if (name == "lock") return Sprite::Lock;
  if (name.empty() || name == "square") return cornerRadius > 0 ? Sprite::Rounded : Sprite::Plain;
  // Unknown names still draw as a box; with a corner radius of 0 it has square corners.
  return Sprite::Rounded;
}

// The painter asks this to choose how a partial fill is cut: boxes are redrawn smaller or get a
// square pie, other shapes are clipped or get a round one.
bool IsBox(Sprite s) { return s == Sprite::Plain || s == Sprite::Rounded; }

void DrawSprite(ImDrawList& list, Sprite sprite, ImVec2 min, ImVec2 max, float radius, ImVec4 color) {
  float w = max.x - min.x, h = max.y - min.y;
  if (w <= 0 || h <= 0 || color.w <= 0.001f) return;
  ImVec2 c{min.x + w * 0.5f, min.y + h * 0.5f};
  // Half the shorter side: a 100 by 40 box gives 20. Stars, coins and icons use it to stay
  // undistorted and centred, while boxes, circles and hearts stretch to both sides.
  float r = std::min(w, h) * 0.5f;
  switch (sprite) {
    case Sprite::Plain:
      list.AddRectFilled(min, max, ImGui::ColorConvertFloat4ToU32(color));
      break;
    case Sprite::Rounded:
      list.AddRectFilled(min, max, ImGui::ColorConvertFloat4ToU32(color), std::clamp(radius, 0.0f, r));
      break;
    case Sprite::Circle:
      Ellipse(list, c, w * 0.5f, h * 0.5f, ImGui::ColorConvertFloat4ToU32(color));
      break;
    case Sprite::Star:
      Star(list, c, r, ImGui::ColorConvertFloat4ToU32(Tinted({1.0f, 0.82f, 0.18f, 1}, color)));
      break;
    case Sprite::Banana:
      Banana(list, min, max, Tinted({1.0f, 0.86f, 0.22f, 1}, color));
      break;
    case Sprite::Coin:
      Coin(list, c, r, Tinted({1.0f, 0.8f, 0.2f, 1}, color));
      break;
    case Sprite::Heart:
      Heart(list, min, max, ImGui::ColorConvertFloat4ToU32(Tinted({0.95f, 0.25f, 0.3f, 1}, color)));
      break;
    case Sprite::Fist:
      DrawFistIcon(list, c, r, Tinted(kSkin, color));
      break;
    case Sprite::Uppercut:
      DrawUppercutIcon(list, c, r, Tinted(kSkin, color));
      break;
    case Sprite::Bolt:
      DrawBoltIcon(list, c, r, Tinted({1.0f, 0.84f, 0.12f, 1}, color));
      break;
    case Sprite::Video:
      DrawVideoIcon(list, c, r, Tinted({0.22f, 0.62f, 1.0f, 1}, color));
      break;
    case Sprite::Lock:
      DrawLockIcon(list, c, r, Tinted({1.0f, 0.76f, 0.16f, 1}, color), Tinted({0.86f, 0.88f, 0.93f, 1}, color));
      break;
  }
}

void DrawPie(ImDrawList& list, ImVec2 min, ImVec2 max, bool round, float fraction, ImU32 color) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0) return;
  ImVec2 c = Lerp(min, max, 0.5f);
  float rx = (max.x - min.x) * 0.5f, ry = (max.y - min.y) * 0.5f;
  // The radius becomes half the diagonal: a 60 by 80 box gives 50, which just reaches the corners.
  if (!round) rx = ry = std::sqrt(rx * rx + ry * ry);  // covers the box; the clip trims it
  int n = std::max(2, static_cast<int>(64 * fraction));
  std::vector<ImVec2> arc;
  for (int i = 0; i <= n; ++i) {
    float a = -kPi / 2 + 2 * kPi * fraction * i / n;  // screen y grows down: clockwise
    arc.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  if (!round) list.PushClipRect(min, max, true);
  // With the centre in the outline, the smoothed edge also follows the two straight cuts; the
  // extra fan triangles this adds have no area. A full pie has no cuts, so the centre is left out.
  if (fraction < 0.999f) arc.insert(arc.begin(), c);
  FillAroundCentre(list, c, arc, color, true);
  if (!round) list.PopClipRect();
}

}  // namespace bb::render
