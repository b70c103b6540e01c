#include <algorithm>
#include <cmath>

#include "engine/ui/widget_registry.h"
#include "engine/ui/ui_layout.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace bb {

ScreenRect Rect::WorldRect() const {
  // Measured against the nearest ancestor with a rect; objects without one (plain groups)
  // do not reset the layout to the whole canvas.
  ScreenRect parent = UiLayout::CanvasRect();
  for (GameObject* p = transform().parent(); p; p = p->transform().parent()) {
    if (auto* pr = p->GetComponent<Rect>()) {
      parent = pr->WorldRect();
      break;
    }
  }
  Vec2 psize = parent.size();
  Vec2 amin = parent.min + Vec2{anchorMin.x * psize.x, anchorMin.y * psize.y};
  Vec2 amax = parent.min + Vec2{anchorMax.x * psize.x, anchorMax.y * psize.y};
  // Anchors at 0 and 1 across a 720 wide parent with sizeDelta.x -40 give a width of 680; with
  // pivot 0.5 and no offset that spans 20 to 700.
  Vec2 size = (amax - amin) + sizeDelta;
  Vec2 pivotAt = amin + Vec2{(amax.x - amin.x) * pivot.x, (amax.y - amin.y) * pivot.y} + anchoredPosition;
  Vec2 min = pivotAt - Vec2{size.x * pivot.x, size.y * pivot.y};
  return {min, min + size};
}

void Canvas::OnEnable() {
  if (auto* r = WidgetRegistry::Current()) r->canvases.Insert(*this);
}
void Canvas::OnDisable() {
  if (auto* r = WidgetRegistry::Current()) r->canvases.Remove(*this);
}
void Slider::OnEnable() {
  if (auto* r = WidgetRegistry::Current()) r->sliders.Insert(*this);
}
void Slider::OnDisable() {
  if (auto* r = WidgetRegistry::Current()) r->sliders.Remove(*this);
}

void Button::Press() {
  // Touches, bound keys and the named operation all come through here, so this one check covers
  // them.
  if (!interactable || !gameObject().activeInHierarchy()) return;
  onClick.Invoke();
}

namespace {
/// `v` inside [minValue, maxValue], rounded to a whole number inside it with `wholeNumbers`.
float KeepInRange(float v, float minValue, float maxValue, bool wholeNumbers) {
  // minValue may exceed maxValue, but std::clamp needs its bounds in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(lo) || std::isnan(hi)) return 0.0f;
  if (std::isnan(v)) v = minValue;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) {
    // Rounding must not step out of the range (2.5 in 0..2.5 rounds to 3).
    float r = std::round(v);
    if (r > hi) r = std::floor(hi);
    // In 0.2..0.8, 0.7 rounds to 1, drops to 0, then rises to 1 again: still outside, so 0.7
    // stays.
    if (r < lo) r = std::ceil(lo);
    if (r >= lo && r <= hi) v = r;  // else no whole number lies in the range: keep the clamp
  }
  return v;
}
}  // namespace

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compares the stored values, so a drag that stays within one whole step notifies nobody.
  if (value_ != before) onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = KeepInRange(v, minValue, maxValue, wholeNumbers);
  if (Image* fill = fillImage.get()) fill->SetFillAmount(normalizedValue());
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // A reversed range works too: 7.5 between 10 and 0 gives -2.5 / -10 = 0.25. An empty range would
  // divide by zero.
  return std::fabs(span) < 1e-9f ? 0.0f : Mathf::Clamp01((value_ - minValue) / span);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void GridLayout::LateUpdate() { Arrange(); }

void GridLayout::Arrange() {
  int cols = std::max(1, columns);
  int i = 0;
  for (GameObject* child : transform().children()) {
    // Skipped children leave no gap, as i counts only the placed ones.
    if (!child->activeSelf()) continue;
    auto* r = child->GetComponent<Rect>();
    if (!r) continue;
    int row = i / cols, col = i % cols;
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->sizeDelta = cellSize;
    // With 3 columns, the child with i = 4 gets row 1, column 1; cell 100, spacing 10 and padding
    // 20 put it at 130.
    r->anchoredPosition = {padding.x + col * (cellSize.x + spacing.x), padding.y + row * (cellSize.y + spacing.y)};
    ++i;
  }
}

void ScrollView::LateUpdate() {
  Rect* c = content.get();
  auto* view = gameObject().GetComponent<Rect>();
  if (!c || !view) return;
  float overflow = std::max(0.0f, c->WorldRect().size().y - view->WorldRect().size().y);
  // Equal y anchors make the height depend on sizeDelta.y alone, while the width follows the
  // parent.
  c->anchorMin = {0, 0};
  c->anchorMax = {1, 0};
  c->pivot = {0.5f, 0};
  // Content 1000 high in a view of 600 overflows by 400: position 1 gives 0, and 0.25 gives -300.
  c->anchoredPosition.y = -(1.0f - position_) * overflow;
}

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color{};
  t = Mathf::Clamp01(t);
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      // Two keys at 0.5 make a hard step: t = 0.5 ends on the first one's color, and anything
      // above starts from the second's.
      float local = span > 1e-9f ? (t - keys[i - 1].time) / span : 1.0f;
      return Color::Lerp(keys[i - 1].color, keys[i].color, local);
    }
  }
  return keys.back().color;
}

Value ValueCodec<Gradient>::Encode(const Gradient& g) {
  Value::List out;
  for (auto& k : g.keys) out.push_back(Value::Map{{"time", k.time}, {"color", ValueCodec<Color>::Encode(k.color)}});
  return out;
}

void ValueCodec<Gradient>::Decode(const Value& v, Gradient& out, RefResolver& r) {
  // Built aside, so a bad key leaves `out` untouched.
  Gradient g;
  for (const Value& item : v.AsList()) {
    const Value* time = item.Find("time");
    const Value* color = item.Find("color");
    if (!time || !color) throw FieldError("a gradient key needs \"time\" and \"color\"");
    Gradient::Key key;
    key.time = static_cast<float>(time->AsNumber());
    if (key.time < 0 || key.time > 1) throw FieldError("gradient key times are 0..1");
    ValueCodec<Color>::Decode(*color, key.color, r);
    // Evaluate scans forward and relies on this order; equal times pass.
    if (!g.keys.empty() && key.time < g.keys.back().time) throw FieldError("gradient keys must be in time order");
    g.keys.push_back(key);
  }
  out = std::move(g);
}

namespace {
template <class E, std::size_t N>
void DecodeName(const Value& v, E& out, const std::pair<const char*, E> (&names)[N], const char* what) {
  for (auto& [name, e] : names)
    if (v.IsText() && v.AsText() == name) {
      out = e;
      return;
    }
  throw FieldError(std::string("not a ") + what + ": " + v.Describe());
}
template <class E, std::size_t N>
Value EncodeName(E e, const std::pair<const char*, E> (&names)[N]) {
  for (auto& [name, value] : names)
    if (value == e) return name;
  return Value();
}
// Each table serves both directions. The error texts below repeat the names, so a new row needs a
// change there too.
const std::pair<const char*, FillMethod> kFillNames[] = {
    {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial}};
const std::pair<const char*, TextAlign> kAlignNames[] = {
    {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
}  // namespace

Value ValueCodec<FillMethod>::Encode(FillMethod m) { return EncodeName(m, kFillNames); }
void ValueCodec<FillMethod>::Decode(const Value& v, FillMethod& out, RefResolver&) {
  DecodeName(v, out, kFillNames, "fill method (horizontal, vertical, radial)");
}
Value ValueCodec<TextAlign>::Encode(TextAlign a) { return EncodeName(a, kAlignNames); }
void ValueCodec<TextAlign>::Decode(const Value& v, TextAlign& out, RefResolver&) {
  DecodeName(v, out, kAlignNames, "text alignment (left, center, right)");
}

}  // namespace bb
