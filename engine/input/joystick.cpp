/*
 * Turns a finger's drag, a gamepad stick or the keys into one pair of axes and moves the knob to
 * match. The pointer handlers record the drag and Update shapes it; a held finger goes before the
 * stick, and the stick before the keys. After PointerUp the axes keep their value until the next
 * Update, while OnDisable clears them at once.
 */
#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bb {
namespace {
float Snap(float v) { return v > 0.5f ? 1.0f : (v < -0.5f ? -1.0f : 0.0f); }

Vec2 Keys() {
  const InputState& in = InputState::Current();
  auto held = [&](Key k) { return in.held[static_cast<std::size_t>(k)]; };
  // Opposite keys cancel out. Two at right angles give (1, 1), which Shape shortens to about 0.71
  // each.
  Vec2 v{0, 0};
  if (held(Key::Left) || held(Key::A)) v.x -= 1;
  if (held(Key::Right) || held(Key::D)) v.x += 1;
  if (held(Key::Up) || held(Key::W)) v.y += 1;
  if (held(Key::Down) || held(Key::S)) v.y -= 1;
  return v;
}
}  // namespace

Vec2 Joystick::DragInput(Vec2 point) const {
  const Rect* r = gameObject().GetComponent<Rect>();
  if (!r) return {};
  ScreenRect rect = r->WorldRect();
  Vec2 centre = (rect.min + rect.max) * 0.5f;
  // The floor keeps a zero or negative handleRange from making the divisor zero; a rect without
  // size is caught by the next test.
  Vec2 half = rect.size() * 0.5f * std::max(0.01f, handleRange);
  if (half.x <= 0 || half.y <= 0) return {};
  // Canvas y grows downwards; the joystick's vertical axis grows upwards.
  return {(point.x - centre.x) / half.x, -(point.y - centre.y) / half.y};
}

Vec2 Joystick::Shape(Vec2 raw) const {
  float length = raw.Length();
  if (length > 1.0f) {
    raw = raw * (1.0f / length);
    length = 1.0f;
  }
  // Kept below 1 so that 1 - dz is never zero. With a dead zone of 0.2, a raw length of 0.6
  // becomes (0.6 - 0.2) / 0.8 = 0.5.
  const float dz = Mathf::Clamp(deadZone, 0.0f, 0.99f);
  if (length <= dz || length < 1e-6f) return {0, 0};
  // Rescale so that output starts at 0 just outside the dead zone and still reaches 1.
  Vec2 out = raw * (((length - dz) / (1.0f - dz)) / length);
  if (snapX) out.x = Snap(out.x);
  if (snapY) out.y = Snap(out.y);
  return out;
}

void Joystick::Update() {
  Vec2 raw = drag_;
  if (!held_) {
    Vec2 stick = InputState::Current().gamepadStick;
    raw = stick.Length() > 1e-6f ? stick : Keys();
  }
  axes_ = Shape(raw);
  const bool steered = !held_ && !(axes_ == Vec2{0, 0});
  // Fires on the change from idle to steered, not on every Update while a key or the stick is
  // held.
  if (steered && !steeredWithoutFinger_) {
    touched_ = true;
    onTouched.Invoke();
  }
  steeredWithoutFinger_ = steered;
  if (Rect* knob = handle.get()) {
    const Rect* r = gameObject().GetComponent<Rect>();
    Vec2 half = r ? r->WorldRect().size() * 0.5f * handleRange : Vec2{};
    // The knob follows the raw input, held within a length of 1, so it also moves inside the dead
    // zone and does not snap.
    Vec2 shown = raw.Length() > 1 ? raw * (1.0f / raw.Length()) : raw;
    knob->anchoredPosition = {shown.x * half.x, -shown.y * half.y};
  }
}

void Joystick::OnDisable() {
  held_ = false;
  steeredWithoutFinger_ = false;
  drag_ = {};
  axes_ = {};
}

void Joystick::PointerDown(Vec2 point) {
  held_ = true;
  touched_ = true;
  drag_ = DragInput(point);
  onTouched.Invoke();
}

void Joystick::PointerDrag(Vec2 point) {
  if (held_) drag_ = DragInput(point);
}

void Joystick::PointerUp() {
  held_ = false;
  drag_ = {};
}

}  // namespace bb
