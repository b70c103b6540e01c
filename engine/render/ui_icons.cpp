#include "engine/render/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace bb::render {
namespace {

constexpr float kPi = 3.14159265358979f;

/// The outline's share of an icon's half-size.
constexpr float kOutline = 0.07f;

using Poly = std::vector<ImVec2>;

ImU32 U32(ImVec4 c) { return ImGui::ColorConvertFloat4ToU32(c); }
/// A shade of `c` for outlines and details, as opaque as `c`.
ImVec4 Darker(ImVec4 c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }
/// White as opaque as `like`, for the details that stay white under any tint.
ImVec4 White(ImVec4 like) { return {1, 1, 1, like.w}; }

/// Icon coordinates: (-1, -1) is the top left of the icon's square, (1, 1) its bottom right.
struct Frame {
  ImVec2 c;
  float u;  // pixels per icon unit
  ImVec2 At(float x, float y) const { return {c.x + x * u, c.y + y * u}; }
  /// A smaller frame centred on (x, y) of this one, for an icon drawn inside another.
  Frame Inner(float x, float y, float scale) const { return {At(x, y), u * scale}; }
};

/// A polygon given in icon units.
Poly Points(const Frame& f, std::initializer_list<ImVec2> pts) {
  Poly p;
  for (ImVec2 q : pts) p.push_back(f.At(q.x, q.y));
  return p;
}

/// A circle as a polygon fine enough for its size on screen.
Poly Circle(const Frame& f, float x, float y, float radius) {
  float rp = radius * f.u;
  int n = std::clamp(static_cast<int>(rp * 0.8f), 12, 64);
  Poly p;
  ImVec2 c = f.At(x, y);
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    p.push_back({c.x + rp * std::cos(a), c.y + rp * std::sin(a)});
  }
  return p;
}

/// A rectangle from (x0, y0) to (x1, y1) with corners of radius `round` (icon units).
Poly RoundRect(const Frame& f, float x0, float y0, float x1, float y1, float round) {
  round = std::clamp(round, 0.0f, 0.5f * std::min(x1 - x0, y1 - y0));
  float rp = round * f.u;
  int k = std::clamp(static_cast<int>(rp * 0.4f), 2, 12);
  const ImVec2 corners[4] = {{x0 + round, y0 + round}, {x1 - round, y0 + round}, {x1 - round, y1 - round},
                             {x0 + round, y1 - round}};
  Poly p;
  for (int corner = 0; corner < 4; ++corner) {
    ImVec2 cc = f.At(corners[corner].x, corners[corner].y);
    if (rp < 0.5f) {
      p.push_back(cc);
      continue;
    }
    // Clockwise on screen from the top left corner's left end.
    float from = kPi + corner * kPi / 2;
    for (int i = 0; i <= k; ++i) {
      float a = from + (kPi / 2) * i / k;
      p.push_back({cc.x + rp * std::cos(a), cc.y + rp * std::sin(a)});
    }
  }
  return p;
}

/// The convex polygon `p` pushed out by `d` pixels. Corners sharper than a right angle are
/// cut off flat, so the outline of a pointed shape does not spike out of its box.
Poly Grown(const Poly& p, float d) {
  Poly q;
  for (ImVec2 v : p)
    if (q.empty() || std::fabs(v.x - q.back().x) + std::fabs(v.y - q.back().y) > 1e-3f) q.push_back(v);
  while (q.size() > 1 && std::fabs(q.front().x - q.back().x) + std::fabs(q.front().y - q.back().y) <= 1e-3f)
    q.pop_back();
  const std::size_t n = q.size();
  if (n < 3) return q;
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) area += q[i].x * q[(i + 1) % n].y - q[(i + 1) % n].x * q[i].y;
  const float side = area > 0 ? 1.0f : -1.0f;
  auto normal = [&](ImVec2 a, ImVec2 b) {
    float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
    return ImVec2{side * ey / len, -side * ex / len};
  };
  Poly out;
  for (std::size_t i = 0; i < n; ++i) {
    ImVec2 v = q[i];
    ImVec2 n1 = normal(q[(i + n - 1) % n], v), n2 = normal(v, q[(i + 1) % n]);
    float dot = n1.x * n2.x + n1.y * n2.y;
    if (dot >= 0) {
      float k = d / (1 + dot);
      out.push_back({v.x + (n1.x + n2.x) * k, v.y + (n1.y + n2.y) * k});
    } else {
      out.push_back({v.x + n1.x * d, v.y + n1.y * d});
      out.push_back({v.x + n2.x * d, v.y + n2.y * d});
    }
  }
  return out;
}

/// `p` with its corners sharper than a right angle cut back by `cut` pixels along both edges.
/// The anti-aliased edge of a corner reaches out by a pixel times the corner's mitre, which is
/// several pixels at the tip of a bolt; a cut corner keeps it within a pixel or so.
Poly Blunted(const Poly& p, float cut) {
  const std::size_t n = p.size();
  if (n < 3) return p;
  Poly out;
  for (std::size_t i = 0; i < n; ++i) {
    ImVec2 v = p[i], a = p[(i + n - 1) % n], b = p[(i + 1) % n];
    ImVec2 da{a.x - v.x, a.y - v.y}, db{b.x - v.x, b.y - v.y};
    float la = std::sqrt(da.x * da.x + da.y * da.y), lb = std::sqrt(db.x * db.x + db.y * db.y);
    if (la < 2 * cut || lb < 2 * cut || da.x * db.x + da.y * db.y <= 0) {
      out.push_back(v);
      continue;
    }
    out.push_back({v.x + da.x * cut / la, v.y + da.y * cut / la});
    out.push_back({v.x + db.x * cut / lb, v.y + db.y * cut / lb});
  }
  return out;
}

/// A convex polygon filled without anti-aliasing, so pieces that touch leave no seam, with a
/// thin anti-aliased line of the same colour to smooth its edge.
void FillConvex(ImDrawList& list, const Poly& shape, ImU32 color) {
  if (shape.size() < 3) return;
  Poly p = Blunted(shape, 0.75f);
  ImDrawListFlags saved = list.Flags;
  list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
  list.AddConvexPolyFilled(p.data(), static_cast<int>(p.size()), color);
  list.Flags = saved;
  list.AddPolyline(p.data(), static_cast<int>(p.size()), color, ImDrawFlags_Closed, 1.0f);
}

/// Convex pieces that read as one shape: first all of them grown by the outline width in the
/// outline colour, then the pieces themselves, so the outline runs round the whole shape and
/// not between its pieces.
class Shape {
 public:
  Shape& Add(Poly p) {
    pieces_.push_back(std::move(p));
    return *this;
  }
  void Paint(ImDrawList& list, ImVec4 fill, ImVec4 outline, float width) const {
    if (width > 0)
      for (const Poly& p : pieces_) FillConvex(list, Grown(p, width), U32(outline));
    for (const Poly& p : pieces_) FillConvex(list, p, U32(fill));
  }

 private:
  std::vector<Poly> pieces_;
};

/// The frame of an icon of half-size `r`: its unit square, grown by the outline and the smoothed
/// edge around that (a line a pixel wide with a pixel of fringe), stays inside the icon's square.
Frame IconFrame(ImVec2 c, float r) { return {c, r - IconOutline(r) - 1.5f}; }

/// Under this half-size (pixels) an icon cannot be made out, and its outlines and edges would
/// reach out of its box; a button popping up passes through these sizes.
constexpr float kSmallestIcon = 6.0f;

/// Draws a dot of the icon's colour in place of an icon too small to see, and says so.
bool DrewDot(ImDrawList& list, ImVec2 c, float r, ImVec4 main) {
  if (r >= kSmallestIcon) return false;
  list.AddCircleFilled(c, std::max(0.5f * r, r - 0.5f), U32(main), 12);  // its fringe is half a pixel
  return true;
}

/// The fist in its frame (it spans x -0.86..0.76, y -0.72..0.9): the backs of four curled fingers
/// side by side, each outlined on its own so the gaps between them read, the thumb across their
/// lower half, the wrist below.
void Fist(ImDrawList& list, const Frame& f, ImVec4 main, float outline) {
  ImVec4 edge = Darker(main, 0.55f);
  Shape hand;
  hand.Add(RoundRect(f, -0.66f, -0.3f, 0.76f, 0.64f, 0.3f));
  hand.Add(RoundRect(f, -0.4f, 0.5f, 0.44f, 0.9f, 0.1f));  // the wrist
  hand.Paint(list, main, edge, outline);
  const float left = -0.68f, width = 0.36f, bottom = 0.16f;
  const float tops[4] = {-0.6f, -0.72f, -0.68f, -0.54f};  // the middle fingers reach highest
  for (int i = 0; i < 4; ++i) {
    float x0 = left + i * width, x1 = x0 + width;
    Shape finger;
    finger.Add(RoundRect(f, x0, tops[i], x1, bottom, 0.16f));
    finger.Paint(list, main, edge, outline);
  }
  Shape thumb;
  thumb.Add(RoundRect(f, -0.86f, -0.04f, 0.3f, 0.32f, 0.18f));
  thumb.Paint(list, main, edge, outline);
}

}  // namespace

float IconOutline(float r) { return std::max(1.0f, r * kOutline); }

void DrawFistIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main) {
  if (DrewDot(list, c, r, main)) return;
  Frame f = IconFrame(c, r);
  Fist(list, f.Inner(0.06f, -0.11f, 1.2f), main, IconOutline(r));  // centred, filling the square
}

void DrawUppercutIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main) {
  if (DrewDot(list, c, r, main)) return;
  float outline = IconOutline(r);
  Frame f = IconFrame(c, r);
  // The fist low on the left, the arrow rising past it on the right.
  Fist(list, f.Inner(-0.32f, 0.28f, 0.76f), main, outline);
  Shape arrow;
  arrow.Add(Points(f, {{0.3f, -0.34f}, {0.66f, -1.0f}, {1.0f, -0.34f}}));
  arrow.Add(RoundRect(f, 0.52f, -0.4f, 0.8f, 0.9f, 0.08f));
  arrow.Paint(list, White(main), Darker(main, 0.55f), outline);
}

void DrawBoltIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main) {
  if (DrewDot(list, c, r, main)) return;
  float outline = IconOutline(r);
  Frame f = IconFrame(c, r);
  // Two convex halves meeting along the inner bend.
  Shape bolt;
  bolt.Add(Points(f, {{0.08f, -0.98f}, {0.72f, -0.98f}, {0.2f, -0.14f}, {-0.1f, 0.14f}, {-0.68f, 0.14f}}));
  bolt.Add(Points(f, {{0.2f, -0.14f}, {0.7f, -0.14f}, {-0.36f, 0.98f}, {-0.1f, 0.14f}}));
  bolt.Paint(list, main, Darker(main, 0.6f), outline);
}

void DrawVideoIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main) {
  if (DrewDot(list, c, r, main)) return;
  float outline = IconOutline(r);
  Frame f = IconFrame(c, r);
  Shape screen;
  screen.Add(RoundRect(f, -1.0f, -0.72f, 1.0f, 0.72f, 0.3f));
  screen.Paint(list, main, Darker(main, 0.55f), outline);
  Shape glass;
  glass.Add(RoundRect(f, -0.8f, -0.52f, 0.8f, 0.52f, 0.16f));
  glass.Paint(list, Darker(main, 0.82f), {}, 0);
  Shape play;
  play.Add(Points(f, {{-0.24f, -0.38f}, {0.42f, 0.0f}, {-0.24f, 0.38f}}));
  play.Paint(list, White(main), {}, 0);
}

void DrawLockIcon(ImDrawList& list, ImVec2 c, float r, ImVec4 main, ImVec4 shackle) {
  if (DrewDot(list, c, r, main)) return;
  float outline = IconOutline(r);
  Frame f = IconFrame(c, r);
  // The shackle: a thick arch whose legs end inside the body.
  const float arch = 0.44f, thick = 0.2f, archY = -0.42f, legEnd = 0.1f;
  for (int pass = 0; pass < 2; ++pass) {
    list.PathLineTo(f.At(-arch, legEnd));
    list.PathArcTo(f.At(0, archY), arch * f.u, kPi, 2 * kPi, 24);
    list.PathLineTo(f.At(arch, legEnd));
    ImVec4 color = pass == 0 ? Darker(shackle, 0.55f) : shackle;
    list.PathStroke(U32(color), 0, thick * f.u + (pass == 0 ? 2 * outline : 0));
  }
  Shape body;
  body.Add(RoundRect(f, -0.76f, -0.06f, 0.76f, 1.0f, 0.2f));
  body.Paint(list, main, Darker(main, 0.55f), outline);
  Shape keyhole;
  keyhole.Add(Circle(f, 0, 0.34f, 0.15f));
  keyhole.Add(Points(f, {{-0.07f, 0.36f}, {0.07f, 0.36f}, {0.11f, 0.7f}, {-0.11f, 0.7f}}));
  keyhole.Paint(list, Darker(main, 0.4f), {}, 0);
}

}  // namespace bb::render
