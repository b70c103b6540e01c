/*
 * Turns one frame's scene objects into the plain facts the bot acts on. Look finds fighters and
 * bananas by tag, reads a fighter's health from a slider under it, then goes once through the
 * engine's objects for buttons, labels, loading screen and joystick. The View holds raw pointers
 * into the scene, so the bot takes a new one at every step.
 */
#include "app/autoplay/bot_view.h"

#include <cmath>

#include "engine/core/engine.h"
#include "platform/input.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace bb::autoplay {
namespace {

/// The health bar that floats over a fighter: the slider somewhere under it.
const Slider* BarOf(GameObject& fighter) {
  std::vector<GameObject*> stack{&fighter};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (auto* s = o->GetComponent<Slider>()) return s;
    for (GameObject* c : o->transform().children()) stack.push_back(c);
  }
  return nullptr;
}

// A fighter without a bar counts as full, so such a rival still joins the list.
float Share(const Slider* bar) {
  return bar ? bar->normalizedValue() : 1.0f;
}

}  // namespace

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Button* ShownUnder(GameObject* root, std::string_view name) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Leaving the object out leaves out its whole subtree, so nothing under a hidden panel is
    // found.
    if (!o->activeSelf()) continue;
    if (o->name() == name)
      if (auto* b = o->GetComponent<Button>(); b && b->interactable) return b;
    for (GameObject* c : o->transform().children()) stack.push_back(c);
  }
  return nullptr;
}

View Look(Engine& engine) {
  View v;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Player")) {
    v.player = o;
    v.health = Share(BarOf(*o));
    break;
  }
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Enemy")) {
    float h = Share(BarOf(*o));
    // An empty bar takes the rival off the list, which is how LevelScore::Keep notices the final
    // blow.
    if (h > 0) v.rivals.push_back({o, h});
  }
  for (const char* tag : {"single_Banana", "Bunch"})
    for (GameObject* o : GameObject::FindGameObjectsWithTag(tag))
      v.bananas.push_back((o->transform().parent() ? o->transform().parent() : o)->transform().position());
  for (GameObject* o : engine.Objects()) {
    if (!o->activeInHierarchy()) continue;
    if (auto* b = o->GetComponent<Button>(); b && b->interactable) v.buttons[o->name()] = b;
    if (o->name() == "BananaLabel") v.bananaLabel = true;
    if (o->name() == "BunchLabel") v.bunchLabel = true;
    if (o->name() == "LoadingScreen") v.loading = true;
    if (o->GetComponent<Joystick>()) v.stick = true;
  }
  return v;
}

}  // namespace bb::autoplay
