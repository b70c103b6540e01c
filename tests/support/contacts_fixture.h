#pragma once
// The pieces the contact rules meet, built in code: health bars with their fill, tagged
// triggers (a banana's child under its root, a rival's fist, the player's fist), the jungle
// manager, and the sounds, effects and panels a fighter is given in a scene.
#include <gtest/gtest.h>

#include <string>

#include "fighters/enavling_chracter.h"
#include "support/fighters_fixture.h"
#include "match/game_manager.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace bb::test {

/// Whether an error line is the fight's own, not a bare manager's complaint about the panels,
/// layouts or services it lacks in these small arenas.
inline bool FightersError(const std::string& text) {
  // The managers' own lines: what they lack, the analytics events they send (written at error
  // level, as every sent event name is), and the city's material report.
  for (const char* other : {"GameManager:", "CityGameManager:", "No analytics service", "Level Started ",
                            "Level Failed ", "Level Completed ", "playerRenderers "})
    if (text.rfind(other, 0) == 0) return false;
  return text != "0" && text != "True" && text != "False";
}

class ContactsTest : public FightersTest {
 protected:
  /// The fight's own error lines among `records`.
  static int FighterErrors(const std::vector<nlohmann::json>& records) {
    int n = 0;
    for (const auto& r : records)
      n += r.value("kind", "") == "log" && r.value("level", "") == "error" && FightersError(r.value("text", ""));
    return n;
  }
  /// Red when empty, green when full: a recolour shows as a different colour.
  static Gradient RedToGreen() {
    Gradient g;
    g.keys = {{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 1, 0, 1}}};
    return g;
  }
  /// A health bar from 0 to 100 holding `value`, with a fill image child.
  Slider* HealthBar(const std::string& name, float value) {
    GameObject* o = GameObject::Create(name);
    Slider* bar = o->AddComponent<Slider>();
    bar->minValue = 0;
    bar->maxValue = 100;
    bar->SetValueWithoutNotify(value);
    bar->fillImage = GameObject::Create("Fill", o)->AddComponent<Image>();
    return bar;
  }
  static Image* FillOf(Slider* bar) { return bar->fillImage.get(); }

  /// A trigger tagged `tag`; under `parent` when given (a banana's root).
  SphereCollider* Trigger(const std::string& name, const std::string& tag, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetTag(tag);
    SphereCollider* c = o->AddComponent<SphereCollider>();
    c->isTrigger = true;
    return c;
  }
  /// A banana (or bunch) root with its tagged trigger child; the trigger is returned.
  SphereCollider* Banana(const std::string& tag = "single_Banana") {
    return Trigger("Trigger", tag, GameObject::Create(tag == "Bunch" ? "Bunch" : "Banana"));
  }
  AudioSource* Sound(const std::string& name, const std::string& clip = "punch") {
    AudioSource* s = Make<AudioSource>(name);
    s->clip = clip;
    return s;
  }
  /// The jungle manager, with a death-effect template when given.
  GameManager* Jungle(GameObject* dieEffect = nullptr) {
    GameManager* m = Make<GameManager>("GameManager");
    m->DieEffectForEnemey = dieEffect;
    return m;
  }
  /// The growth component at size class `size` (no forms: it only carries the size).
  Enavling_Chracter* Growth(float size) {
    Enavling_Chracter* g = Make<Enavling_Chracter>("Growth");
    g->size = size;
    return g;
  }

  /// Sound and haptic records since the last call, as "sound:Name" and "haptic:pop".
  std::vector<std::string> Feedback() {
    std::vector<std::string> out;
    for (const auto& r : Take()) {
      if (r["kind"] == "sound") out.push_back("sound:" + r["source"].get<std::string>());
      if (r["kind"] == "haptic") out.push_back("haptic:" + r["pattern"].get<std::string>());
    }
    return out;
  }
  using Strings = std::vector<std::string>;
};

}  // namespace bb::test
