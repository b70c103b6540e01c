/*
 * Picks at most one button to press in a frame, on the menus, in the tutorial or over an arena.
 * Screens are checked in a fixed order and the first one shown decides, so the order of the checks
 * is their priority. All taps share one clock that spaces them out, and offersTaken_ limits how
 * often an offer is taken. Lessons and Panels return true to keep the stick from being steered.
 */
#include "app/autoplay/finger.h"

#include <string>

#include "platform/objects.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "state/object_paths.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb::autoplay {

// Counted in real seconds, not the game time of the score; the starting value of -10 lets the
// first tap through.
bool Finger::MayTap() const { return Time::realtimeSinceStartup() - lastPanelPress_ >= 0.4; }

bool Finger::Tap(Button* b) {
  b->Press();
  lastPanelPress_ = Time::realtimeSinceStartup();
  return true;
}

void Finger::Menu() {
  if (!MayTap()) return;
  // An open calendar holds the finger even when nothing in it can be pressed. The reward is
  // claimed once: if its button stays, the close button gets the next tap.
  if (GameObject* calendar = GameObject::Find(paths::kCalendar)) {
    if (Button* ok = ShownUnder(calendar, "OkBtn")) {
      Tap(ok);
    } else if (Button* claim = ShownUnder(calendar, "ClaimBtn"); claim && offersTaken_["claim"]++ == 0) {
      Tap(claim);
    } else if (Button* close = ShownUnder(calendar, "CloseBtn")) {
      Tap(close);
    }
    return;
  }
  if (GameObject* levels = GameObject::Find(paths::kLevelScreen)) {
    for (const char* notice :
         {paths::kJungleLocked, paths::kCityLocked, paths::kJungleRewardedLocked, paths::kCityRewardedLocked}) {
      GameObject* panel = GameObject::Find(notice);
      if (!panel) continue;
      if (Button* away = ShownUnder(panel, "OkBtn"); away || (away = ShownUnder(panel, "CloseBtn"))) Tap(away);
      return;
    }
    if (!GameObject::Find(paths::kJungleList)) {
      if (Button* tab = ShownUnder(levels, "JungleTab")) Tap(tab);
      return;
    }
    Button* chosen = nullptr;
    const int open = Prefs::GetInt(Keys::UnlockedLevels.name);
    for (int i = 0; i < 1000; ++i) {
      const std::string name = "JungleLevel" + std::to_string(i + 1);
      Button* b = ShownUnder(levels, name);
      if (!b) break;
      if (GameObject::Find(std::string(paths::kJungleListContent) + "/" + name + "/Glow")) {
        chosen = b;
        break;
      }
      // The stored number is compared with an index from 0: with 4 stored, JungleLevel1 to
      // JungleLevel5 qualify and the last one found is kept, unless a glow ends the search first.
      if (i <= open) chosen = b;
    }
    if (chosen) Tap(chosen);
    return;
  }
  if (Button* select = ShownUnder(GameObject::Find(paths::kPickerScreen), "SelectBtn")) {
    Tap(select);
    return;
  }
  if (Button* play = ShownUnder(GameObject::Find(paths::kMainScreen), "PlayBtn")) Tap(play);
}

bool Finger::Lessons(const View& v, const LevelInPlay& level) {
  if (Button* on = v.Shown("ContinueTutorialBtn")) {
    // The level ends as soon as the button shows, even if the tap must wait, so the waiting is not
    // scored.
    if (level.playing) level.end(true);
    return MayTap() ? Tap(on) : true;
  }
  if (!MayTap()) return false;
  if (Button* next = v.Shown("NextLessonBtn")) return Tap(next);
  if (GameObject::Find(paths::kPunchFinger)) {
    if (Button* punch = v.Shown("PunchBtn")) return Tap(punch);
  }
  return false;
}

bool Finger::Panels(const View& v, const LevelInPlay& level) {
  // True here too, so the stick rests until the finger is free again.
  if (!MayTap()) return true;
  if (Button* next = v.Shown("NextBtn")) {
    if (level.playing) level.end(true);
    return level.playOn ? Tap(next) : true;
  }
  // The city's level-2 panel, or the jungle's rate-us prompt, before the complete panel.
  Button* go = v.Shown("ContinueBtn");
  if (!go) go = v.Shown("SkipRatingBtn");
  if (go) {
    if (level.playing) level.end(true);
    return Tap(go);
  }
  if (Button* ok = v.Shown("OkBtn")) return Tap(ok);
  if (Button* replay = v.Shown("ReplayBtn")) {
    // The tutorial is tried again whatever: it is the way on to the jungle.
    const bool tutorial = level.scene == kTutorialScene;
    if (level.playing) level.end(false);
    return level.playOn || tutorial ? Tap(replay) : true;
  }
  if (Button* revive = v.Shown("ReviveBtn")) {
    // One try per offer: when no video comes the countdown runs out to the failed panel.
    if (offersTaken_["revive"]++ == 0) return Tap(revive);
    return true;
  }
  if (Button* heal = v.Shown("GetHealthBtn")) {
    // The try is used up only below 0.6: at 0.8 the offer is closed and can still be taken later
    // in the level.
    if (v.health < 0.6f && offersTaken_["heal"]++ == 0) return Tap(heal);
    if (Button* close = v.Shown("CloseBtn")) return Tap(close);
    return true;
  }
  if (Button* coins = v.Shown("GetCoinsBtn")) {
    if (offersTaken_["coins"]++ == 0) return Tap(coins);
    if (Button* close = v.Shown("CloseBtn")) return Tap(close);
    return true;
  }
  if (Button* power = v.Shown("PowerUpBtn")) {
    // Goes on to return false, so the stick is still steered in the frame of this tap.
    if (offersTaken_["power"]++ == 0) Tap(power);
  }
  return false;
}

}  // namespace bb::autoplay
