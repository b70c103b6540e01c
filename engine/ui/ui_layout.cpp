/*
 * Walks the active screen-space canvases back to front and bases hit testing, touches and key
 * presses on that one order, so the matching widget drawn last is the one that answers. A touch is
 * tied to the object it began on: PointerDown stores it in g_pressed, PointerMove feeds that
 * object even when the touch leaves it, and PointerUp clears it. That state is a single global, so
 * one touch is tracked at a time.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/render/draw_registry.h"
#include "platform/input.h"

namespace bb::UiLayout {
namespace {
float g_canvasHeight = 1280.0f;
Ref<GameObject> g_pressed;  // the widget a held touch began on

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
  // A nearly transparent image lets touches through to what lies beneath.
  if (auto* i = o.GetComponent<Image>(); i && i->raycastTarget && i->color.a > 0.001f) return true;
  return false;
}
}  // namespace

float CanvasHeight() { return g_canvasHeight; }
void SetCanvasHeight(float height) { g_canvasHeight = height > 1 ? height : 1; }
ScreenRect CanvasRect() { return {{0, 0}, {kCanvasWidth, g_canvasHeight}}; }

void VisitBackToFront(const std::function<void(GameObject&)>& visit) {
  render::DrawRegistry* registry = render::DrawRegistry::Current();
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
  // Stable, so canvases with equal sortingOrder keep the registry's order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) VisitTree(c->gameObject(), visit);
}

GameObject* HitTest(Vec2 point) {
  GameObject* hit = nullptr;
  VisitBackToFront([&](GameObject& o) {
    auto* r = o.GetComponent<Rect>();
    if (r && TakesInput(o) && r->WorldRect().Contains(point)) hit = &o;  // later draws are on top
  });
  return hit;
}

void PointerDown(Vec2 point) {
  GameObject* hit = HitTest(point);
  // Only the hit object itself gets the touch; its ancestors are not searched for a button.
  g_pressed = hit;
  if (hit) {
    if (auto* b = hit->GetComponent<Button>()) b->pressed = true;
    if (auto* j = hit->GetComponent<Joystick>()) j->PointerDown(point);
  }
  // Counts as a first move, so a tap on a slider sets its value at once.
  PointerMove(point);
}

void PointerMove(Vec2 point) {
  GameObject* o = g_pressed.get();
  if (!o) return;
  if (auto* j = o->GetComponent<Joystick>()) j->PointerDrag(point);
  if (auto* s = o->GetComponent<Slider>(); s && s->interactable) {
    if (auto* r = o->GetComponent<Rect>()) {
      ScreenRect rect = r->WorldRect();
      float w = rect.size().x;
      // With min.x 100 and width 200, a touch at x 150 gives 0.25; past either end the slider
      // clamps it.
      if (w > 0) s->SetNormalizedValue((point.x - rect.min.x) / w);
    }
  }
}

void PointerUp(Vec2 point) {
  GameObject* o = g_pressed.get();
  // Cleared before any callback, so a click handler finds no touch in progress.
  g_pressed = nullptr;
  if (!o) return;
  if (auto* j = o->GetComponent<Joystick>()) j->PointerUp();
  auto* b = o->GetComponent<Button>();
  if (!b) return;
  b->pressed = false;
  if (HitTest(point) == o) b->Press();
}

void PressKeyedButtons() {
  std::vector<Button*> pressed;
  for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (!Input::GetKeyDown(key)) continue;
    Button* top = nullptr;
    VisitBackToFront([&](GameObject& o) {
      if (auto* b = o.GetComponent<Button>(); b && b->interactable && !b->key.empty() && KeyNamed(b->key) == key)
        top = b;  // later draws are on top
    });
    // At most one button per key. Press checks each again, so one that an earlier click hid or
    // disabled does not fire.
    if (top) pressed.push_back(top);
  }
  // Pressed after the search, so a click that changes the screen cannot disturb it.
  for (Button* b : pressed) b->Press();
}

}  // namespace bb::UiLayout
