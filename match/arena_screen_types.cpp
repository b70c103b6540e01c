/*
 * Enters two screen components, the tutorial's and the rating prompt's, into the global type
 * registry, pairing text names with pointers to their members.
 */
#include "match/match_types.h"
#include "match/rate_us_script.h"
#include "match/tutorial_script.h"
#include "platform/registry.h"

namespace bb {

// Nothing here creates a component; the call only fills the registry, so it has to run before
// either type is looked up by name.
void RegisterArenaScreenTypes() {
  auto& r = TypeRegistry::Global();
  // Each string stands apart from the member beside it: renaming the C++ member leaves the
  // registered name as it was, and a misspelt string still compiles.
  r.Register<TutorialScript>("TutorialScript")
      .Field("joystickFinger", &TutorialScript::joystickFinger)
      .Field("BG", &TutorialScript::BG)
      .Field("punchFinger", &TutorialScript::punchFinger)
      .Field("punchBtn", &TutorialScript::punchBtn)
      .Field("punchText", &TutorialScript::punchText)
      .Field("loadingScreen", &TutorialScript::loadingScreen)
      .Field("nextBtn", &TutorialScript::nextBtn)
      .Field("bananaText", &TutorialScript::bananaText)
      .Field("enemy", &TutorialScript::enemy)
      .Field("joystickBool", &TutorialScript::joystickBool)
      .Field("nextscene", &TutorialScript::nextscene)
      .Op("StartTutorial", &TutorialScript::StartTutorial)
      .Op("JoystickTouched", &TutorialScript::JoystickTouched)
      .Op("NextBtnActive", &TutorialScript::NextBtnActive)
      .Op("EnablePunchBtn", &TutorialScript::EnablePunchBtn)
      .Op("PunchTouched", &TutorialScript::PunchTouched)
      .Op("TutorialComplete", &TutorialScript::TutorialComplete)
      .Op("onnextscene", &TutorialScript::onnextscene)
      .Op("RestartTutorial", &TutorialScript::RestartTutorial);
  // The second type starts a fresh chain from the registry, since these pointers belong to another
  // class.
  r.Register<RateUsScript>("RateUsScript")
      .Field("rateUs", &RateUsScript::rateUs)
      .Field("star", &RateUsScript::star)
      .Op("FillStar", &RateUsScript::FillStar)
      .Op("CloseRateUs", &RateUsScript::CloseRateUs)
      .Op("NoThanks", &RateUsScript::NoThanks);
}

}  // namespace bb
