#include "match/tutorial_script.h"

#include <initializer_list>
#include <string>

#include "match/game_manager.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "services/analytics_initialization.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb {

namespace {
constexpr const char* kTutorialSceneName = "Tutorial";

/// A field of the guide with its name, for the error line when the scene left it empty.
struct Named {
  const Ref<GameObject>& object;
  const char* field;
};

/// Shows or hides each object; those the scene did not give are named in one error line.
void SetActive(const char* operation, std::initializer_list<Named> objects, bool on) {
  std::string missing;
  for (const Named& n : objects) {
    if (n.object)
      n.object->SetActive(on);
    else
      missing += std::string(missing.empty() ? "" : ", ") + n.field;
  }
  if (!missing.empty()) Log::Error(std::string("TutorialScript.") + operation + ": no " + missing + " in the scene");
}

void LoadJungle() { Scenes::LoadAsync(kJungleScene); }
}  // namespace

void TutorialScript::Start() {
  Invoke("StartTutorial", 1.5f);
  if (AnalyticsInitialization::instance)
    AnalyticsInitialization::instance->LogEvent("TutorialOpened");
  else
    Log::Error("TutorialScript: no analytics door to send \"TutorialOpened\" through");
}

void TutorialScript::Update() {
  GameManager* manager = GameManager::Instance.get();
  if (manager && manager->EnemyKilled != 1) return;
  if (manager && nextscene) {
    nextscene->SetActive(true);
    return;
  }
  // Said once per guide, not every frame: the tutorial arena always has both, so this is a
  // broken scene.
  if (!reportedMissing_)
    Log::Error(manager ? "TutorialScript: no nextscene panel to show" : "TutorialScript: no match manager to count the knock-outs");
  reportedMissing_ = true;
}

void TutorialScript::StartTutorial() {
  // A player who touched the stick before the hint came has done the lesson: a hint shown now
  // would stay up for good, as only that first touch puts it away.
  if (joystickBool) return;
  SetActive("StartTutorial", {{joystickFinger, "joystickFinger"}, {BG, "BG"}}, true);
}

void TutorialScript::JoystickTouched() {
  if (joystickBool) return;
  SetActive("JoystickTouched", {{joystickFinger, "joystickFinger"}, {BG, "BG"}}, false);
  Invoke("NextBtnActive", 3.0f);
  joystickBool = true;
}

void TutorialScript::NextBtnActive() {
  SetActive("NextBtnActive", {{nextBtn, "nextBtn"}, {bananaText, "bananaText"}}, true);
}

void TutorialScript::EnablePunchBtn() {
  SetActive("EnablePunchBtn",
            {{BG, "BG"}, {punchBtn, "punchBtn"}, {punchFinger, "punchFinger"}, {punchText, "punchText"}}, true);
}

void TutorialScript::PunchTouched() {
  SetActive("PunchTouched", {{BG, "BG"}, {punchFinger, "punchFinger"}, {punchText, "punchText"}}, false);
  SetActive("PunchTouched", {{enemy, "enemy"}}, true);
}

void TutorialScript::TutorialComplete() {
  Keys::TutorialComplete.Set(1);
  SetActive("TutorialComplete", {{loadingScreen, "loadingScreen"}}, true);
  LoadJungle();
}

void TutorialScript::onnextscene() { LoadJungle(); }

void TutorialScript::RestartTutorial() { Scenes::Load(kTutorialSceneName); }

}  // namespace bb
