#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/input/input_state.h"
#include "engine/ui/widget_registry.h"
#include "platform/input.h"

namespace bb::UiLayout {
namespace {
float g_canvasHeight = 1280.0f;
/// The widget each held touch began on, by pointer: the mouse or the first finger, and every
/// other finger down at the same time.
std::array<Ref<GameObject>, kPointers> g_pressed;

/// The slot of a pointer; a pointer out of range shares the last one rather than writing
/// past the end.
Ref<GameObject>& Pressed(int pointer) { return g_pressed[static_cast<std::size_t>(std::clamp(pointer, 0, kPointers - 1))]; }

/// The keys' focus: the button it is on, whether keys are being used (a touch ends that), and
/// whether it was shown in the last frame the keys were handled.
Ref<Button> g_focus;
bool g_keysInUse = false;
bool g_focusShown = false;

void VisitTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
  // An inactive object hides its whole subtree, so its children are not looked at.
  if (!o.activeInHierarchy()) return;
  visit(o);
  auto children = o.transform().children();
  for (GameObject* child : children) VisitTree(*child, visit);
}

bool TakesInput(GameObject& o) {
  if (auto* b = o.GetComponent<Button>(); b && b->interactable) return true;
  if (auto* s = o.GetComponent<Slider>(); s && s->interactable) return true;
  if (o.GetComponent<ScrollView>()) return true;
  if (o.GetComponent<Joystick>()) return true;
  if (auto* i = o.GetComponent<Image>(); i && i->raycastTarget && i->color.a > 0.001f) return true;
  return false;
}

/// The dialog on `o` when it is up (its object is visited, so active in hierarchy).
Dialog* DialogOn(GameObject& o) {
  auto* d = o.GetComponent<Dialog>();
  return d && d->isActiveAndEnabled() ? d : nullptr;
}

bool Inside(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->transform().parent())
    if (p == &root) return true;
  return false;
}

/// What the keys may reach now, from one pass over the widgets.
struct KeyReach {
  Dialog* top = nullptr;
  /// Active, interactable buttons not beneath a blocking dialog, back to front.
  std::vector<Button*> buttons;
  /// Those of them inside the topmost dialog (all of them when no dialog is up).
  std::vector<Button*> focusable;
  /// A joystick not beneath a blocking dialog takes the arrows (an arena in play).
  bool steering = false;
};

KeyReach Gather() {
  KeyReach k;
  VisitBackToFront([&](GameObject& o) {
    if (Dialog* d = DialogOn(o)) {
      k.top = d;
      if (d->blocksTouches) {
        k.buttons.clear();
        k.steering = false;
      }
    }
    if (auto* j = o.GetComponent<Joystick>(); j && j->isActiveAndEnabled()) k.steering = true;
    if (auto* b = o.GetComponent<Button>(); b && b->interactable && b->isActiveAndEnabled()) k.buttons.push_back(b);
  });
  for (Button* b : k.buttons)
    if (!k.top || Inside(b->gameObject(), k.top->gameObject())) k.focusable.push_back(b);
  return k;
}

bool Primary(const Button& b) { return b.key == "space" || b.key == "enter"; }

/// Where the focus lands on a screen it is not on yet: the screen's main action (the button
/// bound to Space or Enter), else its first button other than the way back, else the way back.
Button* DefaultFocus(const KeyReach& k) {
  if (k.focusable.empty()) return nullptr;
  for (Button* b : k.focusable)
    if (Primary(*b)) return b;
  const Button* back = k.top ? k.top->backButton.get() : nullptr;
  for (Button* b : k.focusable)
    if (b != back) return b;
  return k.focusable.front();
}

Vec2 Centre(const Button& b) {
  auto* r = b.gameObject().GetComponent<Rect>();
  if (!r) return {};
  ScreenRect s = r->WorldRect();
  return (s.min + s.max) * 0.5f;
}

/// The button the focus goes to from `from` in direction `dir` (canvas units, y down): the
/// nearest one whose centre lies that way, a sideways offset counting twice as much as
/// distance along the way, so that "down" prefers the button below to one down and across.
/// `from` itself when none lies that way: the focus stops at the edge of the screen.
Button* Neighbour(const KeyReach& k, Button* from, Vec2 dir) {
  const Vec2 c = Centre(*from);
  Button* best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : k.focusable) {
    if (b == from) continue;
    const Vec2 v = Centre(*b) - c;
    const float along = v.x * dir.x + v.y * dir.y;
    if (along < 1.0f) continue;
    const float across = std::fabs(v.x * dir.y - v.y * dir.x);
    const float score = along + 2.0f * across;
    if (score < bestScore) bestScore = score, best = b;
  }
  return best;
}

bool Went(Key key) { return Input::GetKeyDown(key); }

/// The topmost reachable button bound to `name`.
Button* Keyed(const KeyReach& k, Key key) {
  for (auto it = k.buttons.rbegin(); it != k.buttons.rend(); ++it)
    if (!(*it)->key.empty() && KeyNamed((*it)->key) == key) return *it;
  return nullptr;
}

class KeySubsystem : public Subsystem {
 public:
  KeySubsystem() { ResetFocus(); }
  const char* name() const override { return "widget keys"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::Input) | PhaseBit(Phase::Render); }
  void Run(Phase phase, float) override {
    if (phase == Phase::Input)
      HandleKeys();
    else
      InputState::Current().EndFrame();  // a press counts in the one frame it came in
  }
};
}  // namespace

float CanvasHeight() { return g_canvasHeight; }
void SetCanvasHeight(float height) { g_canvasHeight = height > 1 ? height : 1; }
ScreenRect CanvasRect() { return {{0, 0}, {kCanvasWidth, g_canvasHeight}}; }

void VisitBackToFront(const std::function<void(GameObject&)>& visit) {
  WidgetRegistry* registry = WidgetRegistry::Current();
  if (!registry) return;
  std::vector<Canvas*> canvases;
  for (auto& entry : registry->canvases.entries()) {
    Canvas* c = entry.item;
    if (c->worldSpace) continue;
    // A canvas nested in another canvas's tree draws as part of that tree.
    bool nested = false;
    for (GameObject* p = c->transform().parent(); p && !nested; p = p->transform().parent())
      nested = p->GetComponent<Canvas>() != nullptr;
    if (!nested) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) VisitTree(c->gameObject(), visit);
}

GameObject* HitTest(Vec2 point) {
  GameObject* hit = nullptr;
  VisitBackToFront([&](GameObject& o) {
    // A blocking dialog catches the whole screen: whatever was hit beneath it is covered.
    if (Dialog* d = DialogOn(o); d && d->blocksTouches) hit = &o;
    auto* r = o.GetComponent<Rect>();
    if (r && TakesInput(o) && r->WorldRect().Contains(point)) hit = &o;  // later draws are on top
  });
  return hit;
}

void PointerDown(Vec2 point, int pointer) {
  g_keysInUse = false;
  g_focusShown = false;
  GameObject* hit = HitTest(point);
  Pressed(pointer) = hit;
  if (hit) {
    if (auto* b = hit->GetComponent<Button>()) b->pressed = true;
    if (auto* j = hit->GetComponent<Joystick>()) j->PointerDown(point);
  }
  PointerMove(point, pointer);
}

void PointerMove(Vec2 point, int pointer) {
  GameObject* o = Pressed(pointer).get();
  if (!o) return;
  if (auto* j = o->GetComponent<Joystick>()) j->PointerDrag(point);
  if (auto* s = o->GetComponent<Slider>(); s && s->interactable) {
    if (auto* r = o->GetComponent<Rect>()) {
      ScreenRect rect = r->WorldRect();
      float w = rect.size().x;
      if (w > 0) s->SetNormalizedValue((point.x - rect.min.x) / w);
    }
  }
}

void PointerUp(Vec2 point, int pointer) {
  GameObject* o = Pressed(pointer).get();
  Pressed(pointer) = nullptr;
  if (!o) return;
  if (auto* j = o->GetComponent<Joystick>()) j->PointerUp();
  auto* b = o->GetComponent<Button>();
  if (!b) return;
  b->pressed = false;
  if (HitTest(point) == o) b->Press();
}

void HandleKeys() {
  const InputState& in = InputState::Current();
  const bool anyKey = std::find(in.pressedThisFrame.begin(), in.pressedThisFrame.end(), true) != in.pressedThisFrame.end();
  // Nothing to do in a frame without a key, unless the shown focus must follow the screen.
  if (!anyKey && !g_keysInUse) {
    g_focusShown = false;
    return;
  }
  const KeyReach k = Gather();
  const bool back = Went(Key::Escape) || Went(Key::Back);
  const bool navigating = !k.steering && !k.focusable.empty();
  static constexpr std::pair<Key, Vec2> kArrows[] = {
      {Key::Up, {0, -1}}, {Key::Down, {0, 1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
  bool arrow = false;
  for (auto& [key, dir] : kArrows) arrow = arrow || Went(key);
  if (back || arrow || Went(Key::Enter)) g_keysInUse = true;

  Button* focus = g_focus.get();
  if (focus && std::find(k.focusable.begin(), k.focusable.end(), focus) == k.focusable.end()) focus = nullptr;
  bool consumed[static_cast<std::size_t>(Key::Count)] = {};
  std::vector<Button*> presses;
  Ref<Dialog> backDialog;
  if (navigating && g_keysInUse) {
    if (!focus) {
      // A screen the focus is new to: it lands on the default, and that key only shows it;
      // Enter goes on to press it when it is the screen's main action.
      focus = DefaultFocus(k);
      for (auto& [key, dir] : kArrows) consumed[static_cast<std::size_t>(key)] = true;
      if (focus && !Primary(*focus)) consumed[static_cast<std::size_t>(Key::Enter)] = true;
    }
    for (auto& [key, dir] : kArrows)
      if (Went(key) && !consumed[static_cast<std::size_t>(key)]) focus = Neighbour(k, focus, dir);
    for (Key press : {Key::Enter, Key::Space})
      if (Went(press) && focus && !consumed[static_cast<std::size_t>(press)]) {
        if (std::find(presses.begin(), presses.end(), focus) == presses.end()) presses.push_back(focus);
        consumed[static_cast<std::size_t>(press)] = true;
      }
  }
  g_focus = focus;
  g_focusShown = navigating && g_keysInUse && focus;

  if (back && k.top) {
    if (Button* b = k.top->backButton.get()) {
      if (b->interactable && b->gameObject().activeInHierarchy()) presses.push_back(b);
    } else {
      backDialog = k.top;
    }
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    if (!in.pressedThisFrame[i] || consumed[i]) continue;
    // Escape and Back are the dialogs' back, never a button's own key as well.
    if (key == Key::Escape || key == Key::Back) continue;
    Button* b = Keyed(k, key);
    // Enter with nothing focused is the screen's main action, as Space is.
    if (!b && key == Key::Enter && !in.pressedThisFrame[static_cast<std::size_t>(Key::Space)]) b = Keyed(k, Key::Space);
    if (b && std::find(presses.begin(), presses.end(), b) == presses.end()) presses.push_back(b);
  }
  std::vector<Ref<Button>> held(presses.begin(), presses.end());  // a click may destroy the next
  for (auto& b : held)
    if (Button* button = b.get()) button->Press();
  if (Dialog* d = backDialog.get()) d->onBack.Invoke();
  // A click that changed the screen: the focus lands on the new one now, so that the next key
  // goes on from where the player sees it.
  if (g_keysInUse && (!held.empty() || backDialog)) {
    const KeyReach after = Gather();
    Button* still = g_focus.get();
    if (!still || std::find(after.focusable.begin(), after.focusable.end(), still) == after.focusable.end()) {
      g_focus = after.steering ? nullptr : DefaultFocus(after);
      g_focusShown = g_focus.get() != nullptr;
    }
  }
}

Button* FocusedButton() { return g_focusShown ? g_focus.get() : nullptr; }

void ResetFocus() {
  g_focus = nullptr;
  g_keysInUse = false;
  g_focusShown = false;
}

std::unique_ptr<Subsystem> MakeKeySubsystem() { return std::make_unique<KeySubsystem>(); }

}  // namespace bb::UiLayout

namespace bb::Ui {
Dialog* TopDialog() {
  Dialog* top = nullptr;
  UiLayout::VisitBackToFront([&](GameObject& o) {
    if (auto* d = o.GetComponent<Dialog>(); d && d->isActiveAndEnabled()) top = d;
  });
  return top;
}
Dialog* TopBlockingDialog() {
  Dialog* top = nullptr;
  UiLayout::VisitBackToFront([&](GameObject& o) {
    if (auto* d = o.GetComponent<Dialog>(); d && d->isActiveAndEnabled() && d->blocksTouches) top = d;
  });
  return top;
}
}  // namespace bb::Ui
