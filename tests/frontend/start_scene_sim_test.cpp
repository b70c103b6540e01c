// The shipped start screens through the real binary, played as a player would: the first
// scene on a first launch (consent, then splash, then the main menu once) and on a later one,
// the privacy link; the tutorial's lessons, restart and way on; the jungle arena's rate-us
// prompt after its second level.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/object_paths.h"
#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::ShippedSetting;
using bbtest::match::AnalyticsNames;
using bbtest::match::LogLines;
using bbtest::match::OfKind;
using Strings = std::vector<std::string>;
namespace paths = bb::paths;

// Builds one snapshot step. `objects` names the paths whose state goes into the report and `get`
// the fields to read, and the helpers below find both under the snapshot's label. Anything a test
// checks with `Shown` has to be listed here first.
json Snap(const std::string& label, const Strings& objects = {}, const Strings& get = {}) {
  return {{"snapshot", label}, {"objects", objects}, {"get", get}};
}
// The name may be a button's bare name, such as "OkBtn", or a full path, as the star buttons of
// the rate-us prompt need.
json Press(const std::string& name) { return {{"press", name}}; }
// Waits are for spans where a fraction of a second does not matter; steps that need an exact count
// use {"frames", n} instead.
json Wait(double seconds) { return {{"wait", seconds}}; }

/// Scene `scene` of the shipped content with `prefs` stored, analytics answering at once.
bbtest::SimRun Play(int scene, const json& prefs, const json& steps) {
  // The seed and the service answers are the same for every run, so two runs differ only by scene,
  // stored prefs and steps.
  return bbtest::RunSim({}, {{"seed", 7},
                             {"prefs", prefs},
                             {"services", {{"analytics", {{"dependencies", "available"}, {"check_delay", 0.1}}},
                                           {"review", {{"ok", true}}}}},
                             {"scene", scene},
                             {"steps", steps}});
}

// The object must be one the snapshot was asked for, because a const json lookup cannot add a
// missing key.
bool Shown(const json& snapshot, const std::string& object) {
  const json& o = snapshot["objects"][object];
  // A null entry fails the test here and still returns false. Without this check a wrong path
  // would let every "not shown" expectation pass unnoticed.
  EXPECT_FALSE(o.is_null()) << "no object " << object;
  return !o.is_null() && o["active"].get<bool>();
}

/// The scene loads of a run, over all its snapshots: "target mode".
Strings Loads(const bbtest::SimRun& run) {
  // Walks the snapshots in report order. Loads are read from snapshots alone, so a test needs a
  // snapshot after the last load it wants counted.
  Strings out;
  for (const json& s : run.report["snapshots"])
    for (const json& e : OfKind(s, "scene_load")) out.push_back(e["target"].get<std::string>() + " " + e["mode"].get<std::string>());
  return out;
}
int LoadsOf(const bbtest::SimRun& run, const std::string& target) {
  int n = 0;
  // The space after the target ends the match: "1 " finds "1 background" but not "10 now". Each
  // match adds true, that is 1.
  for (const std::string& load : Loads(run)) n += load.starts_with(target + " ");
  return n;
}

Strings AdRequests(const json& snapshot) {
  // Covers a single snapshot, unlike `Loads`, so a caller can tell in which stretch of the run a
  // request was made.
  Strings out;
  for (const json& e : OfKind(snapshot, "ad")) out.push_back(e["request"]);
  return out;
}

// --- the first scene ---------------------------------------------------------------------------

TEST(StartSceneSim, AFirstLaunchWaitsForOkThenTheSplashLoadsTheMenuOnce) {
  const Strings screens = {paths::kConsentScreen, paths::kSplash};
  // The splash's 15 s start at the press of OkBtn. The snapshots after it come about 14 s and 16 s
  // later, one on each side of the change of scene, with a second to spare both ways.
  const bbtest::SimRun run = Play(0, json::object(),
                                  {Wait(2), Snap("waiting", screens), Press("OkBtn"), {{"frames", 1}},
                                   Snap("accepted", screens), Wait(14), Snap("splash"), Wait(2), Snap("menu")});
  // Stops the test here, since after a failed run the snapshots read below may not exist.
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& waiting = run.Snap("waiting");
  EXPECT_EQ(waiting["scene"]["index"], 0);
  EXPECT_TRUE(Shown(waiting, paths::kConsentScreen));
  EXPECT_FALSE(Shown(waiting, paths::kSplash));
  EXPECT_EQ(LogLines(waiting, "info", "Consent  0"), 1);
  EXPECT_TRUE(AdRequests(waiting).empty()) << "no service started before the player accepts";
  // The whole store is compared with empty, so this also shows that the splash's first-run values
  // are not written while the consent screen waits.
  EXPECT_TRUE(waiting["prefs"].empty()) << waiting["prefs"].dump();

  const json& accepted = run.Snap("accepted");
  EXPECT_EQ(accepted["prefs"]["UserConsent"], 1);
  EXPECT_EQ(accepted["prefs"]["FirstCycleTest"], 1);
  EXPECT_TRUE(Shown(accepted, paths::kSplash));
  // The single frame between the press and this snapshot is what lets the splash start and make
  // its request.
  EXPECT_EQ(AdRequests(accepted), Strings{"initialize"});
  const Strings names = AnalyticsNames(accepted);
  // Other events may share the snapshot, so this counts one name; a count of 1 also rules out a
  // splash that reports itself twice.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Splash Screen Opened"), 1);

  EXPECT_EQ(run.Snap("splash")["scene"]["index"], 0) << "the splash shows for about 15 s";
  const json& menu = run.Snap("menu");
  EXPECT_EQ(menu["scene"]["index"], 1);
  // Sums the loads over all four snapshots. If the bar and the scene's timer each loaded the menu
  // before the last one, the result would be 2.
  EXPECT_EQ(LoadsOf(run, "1"), 1) << json(Loads(run)).dump();
  // The store was empty at "waiting", so these zeros and the "Music" value were written during
  // this run.
  for (const char* key : {"UnlockedLevels", "UnlockedCityLevels", "CurrentLevel", "CurrentCityLevel", "TutorialComplete"})
    EXPECT_EQ(menu["prefs"][key], 0) << key;
  EXPECT_EQ(menu["prefs"]["Music"], 1);
}

TEST(StartSceneSim, ALaterLaunchStartsWithTheSplash) {
  const Strings screens = {paths::kConsentScreen, paths::kSplash};
  // No press is needed, so the 15 s run from the launch: 14.5 s is still the splash, and about
  // 15.5 s is already the menu.
  const bbtest::SimRun run =
      Play(0, {{"UserConsent", 1}}, {{{"frames", 1}}, Snap("start", screens), Wait(14.5), Snap("splash"), Wait(1), Snap("menu")});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& start = run.Snap("start");
  EXPECT_EQ(LogLines(start, "info", "Consent  1"), 1);
  EXPECT_TRUE(Shown(start, paths::kSplash));
  EXPECT_FALSE(Shown(start, paths::kConsentScreen));
  EXPECT_EQ(AdRequests(start), Strings{"initialize"});
  EXPECT_EQ(run.Snap("splash")["scene"]["index"], 0);
  EXPECT_EQ(run.Snap("menu")["scene"]["index"], 1);
  EXPECT_EQ(LoadsOf(run, "1"), 1) << json(Loads(run)).dump();
  // Uses `contains` because the key is expected to be missing, and indexing a const json with a
  // missing key is not allowed.
  EXPECT_FALSE(run.Snap("menu")["prefs"].contains("FirstCycleTest")) << "only an acceptance marks the first cycle";
}

TEST(StartSceneSim, ThePrivacyLinkOpensThePageOfTheSettingsAndTheConsentScreenWaitsOn) {
  // The 20 s wait is longer than the splash's 15 s. Had the link started the splash by mistake,
  // the menu would have loaded by "later" and the scene index would no longer be 0.
  const bbtest::SimRun run = Play(0, json::object(),
                                  {{{"frames", 2}}, Press("PrivacyBtn"), {{"frames", 1}}, Snap("opened"), Wait(20),
                                   Snap("later", {paths::kConsentScreen, paths::kSplash})});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  Strings addresses;
  for (const json& e : OfKind(run.Snap("opened"), "url")) addresses.push_back(e["address"]);
  // Guards the comparison below: with no address in the settings there would be nothing meaningful
  // to compare the opened page with.
  ASSERT_FALSE(ShippedSetting("privacy_policy").empty());
  EXPECT_EQ(addresses, Strings{ShippedSetting("privacy_policy")});
  const json& later = run.Snap("later");
  EXPECT_TRUE(later["prefs"].empty()) << later["prefs"].dump();
  EXPECT_EQ(later["scene"]["index"], 0);
  EXPECT_TRUE(Shown(later, paths::kConsentScreen));
  EXPECT_FALSE(Shown(later, paths::kSplash));
  EXPECT_EQ(LoadsOf(run, "1"), 0);
}

// --- the tutorial ------------------------------------------------------------------------------

// What the lessons show and hide; the upper punch button comes with the fight.
const Strings kLessons = {paths::kJoystickFinger,   paths::kTutorialBackdrop, paths::kNextLesson,
                          paths::kBananaHint,       paths::kPunchFinger,      paths::kPunchHint,
                          paths::kPunchButton,      paths::kUpperPunchButton, paths::kTutorialRival,
                          paths::kTutorialNextScene};

/// What a first-time player has stored on reaching the tutorial.
json NewPlayer() {
  // The tutorial is opened directly as scene 3, without the splash that normally writes these
  // values, so they have to be stored beforehand.
  return {{"UserConsent", 1}, {"Music", 1},        {"UnlockedLevels", 0},   {"UnlockedCityLevels", 0},
          {"CurrentLevel", 0}, {"CurrentCityLevel", 0}, {"TutorialComplete", 0}};
}

TEST(StartSceneSim, TheTutorialLessonsFollowEachOtherAndRestartByName) {
  // Each push of the stick is held for 5 frames and then let go with {0, 0}; the release is what
  // makes the next push a second touch. The lessons advance partly on these waits, so changing one
  // can move a snapshot into a neighbouring lesson.
  const json steps = {{{"frames", 2}},
                      Snap("start", kLessons),
                      Wait(1.5),
                      Snap("joystick", kLessons),
                      {{"stick", {1, 0}}},
                      {{"frames", 5}},
                      {{"stick", {0, 0}}},
                      Wait(1),
                      {{"stick", {0, 1}}},  // a second touch
                      {{"frames", 5}},
                      {{"stick", {0, 0}}},
                      Wait(2.2),
                      Snap("bananas", kLessons, {"TutorialScript.joystickBool"}),
                      Press("NextLessonBtn"),
                      Snap("punch", kLessons),
                      Press("PunchBtn"),
                      {{"frames", 1}},
                      Snap("fight", kLessons),
                      Press("RestartBtn"),
                      {{"frames", 3}},
                      Snap("restarted", kLessons, {"TutorialScript.joystickBool"})};
  const bbtest::SimRun run = Play(3, NewPlayer(), steps);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  struct Expect {
    const char* label;
    Strings shown;
  };
  // Each list is the complete set of visible objects, so a leftover from an earlier lesson fails
  // too. Names must stand in the order of `kLessons`, because the vectors are compared element by
  // element.
  const Expect expected[] = {
      {"start", {}},
      {"joystick", {paths::kJoystickFinger, paths::kTutorialBackdrop}},
      {"bananas", {paths::kNextLesson, paths::kBananaHint}},
      {"punch", {paths::kTutorialBackdrop, paths::kPunchFinger, paths::kPunchHint, paths::kPunchButton}},
      {"fight", {paths::kPunchButton, paths::kUpperPunchButton, paths::kTutorialRival}},
      {"restarted", {}},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.label);
    const json& s = run.Snap(e.label);
    Strings shown;
    for (const std::string& o : kLessons)
      if (Shown(s, o)) shown.push_back(o);
    EXPECT_EQ(shown, e.shown);
  }
  // Seen true before the restart, so the false read afterwards shows a reset and not a field that
  // never changed.
  EXPECT_EQ(run.Snap("bananas")["fields"]["TutorialScript.joystickBool"], true);
  const json& restarted = run.Snap("restarted");
  EXPECT_EQ(restarted["scene"]["index"], 3);
  EXPECT_EQ(restarted["fields"]["TutorialScript.joystickBool"], false) << "a new guide";
  const std::vector<json> loads = OfKind(restarted, "scene_load");
  // RestartBtn is pressed after the "fight" snapshot, so its load is looked for in this one. The
  // target is the scene's name, where the main menu's load is recorded by index as "1".
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["target"], "Tutorial");
  EXPECT_EQ(loads[0]["mode"], "now");
}

TEST(StartSceneSim, TheTutorialsWayOnMarksItDoneAndLoadsTheJungleArena) {
  // Setting `EnemyKilled` stands in for winning the fight; the frame after it gives the game time
  // to show the way on before the first snapshot.
  const json steps = {{{"frames", 2}},
                      {{"set", "GameManager.EnemyKilled"}, {"value", 1}},
                      {{"frames", 1}},
                      Snap("down", {paths::kTutorialNextScene, paths::kTutorialLoadingScreen}),
                      Press("ContinueTutorialBtn"),
                      Snap("continued", {paths::kTutorialNextScene, paths::kTutorialLoadingScreen}),
                      Wait(1),
                      Snap("arena")};
  const bbtest::SimRun run = Play(3, NewPlayer(), steps);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  EXPECT_TRUE(Shown(run.Snap("down"), paths::kTutorialNextScene));
  const json& continued = run.Snap("continued");
  EXPECT_EQ(continued["prefs"]["TutorialComplete"], 1);
  EXPECT_EQ(continued["prefs"]["CurrentLevel"], 0);
  EXPECT_TRUE(Shown(continued, paths::kTutorialLoadingScreen));
  const std::vector<json> loads = OfKind(continued, "scene_load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["target"], "Gameplay");
  EXPECT_EQ(loads[0]["mode"], "background");
  // The load runs in the background, so the arena is checked only after a further second and not
  // in "continued".
  EXPECT_EQ(run.Snap("arena")["scene"]["index"], 2);
}

// --- the rate-us prompt ------------------------------------------------------------------------

const std::string kPrompt = paths::kRateUsPanel;

// Stars are numbered from 1 to 5. The path serves both as the button to press and, with "/Lit"
// added, as the object that shows whether the star is lit.
std::string Star(int k) { return kPrompt + "/Card/Star" + std::to_string(k); }

TEST(StartSceneSim, TheRateUsStarsAfterTheSecondLevelLeadToTheCompletePanel) {
  // `lit` is how many stars are lit right after the tap, and `atOnce` says whether the prompt is
  // already gone by then. A tapped star leaves the prompt up for a moment; the skip button does
  // not.
  struct Case {
    const char* what;
    std::string tap;
    int lit;
    bool review;
    bool atOnce;
  };
  const Case cases[] = {
      {"the last star asks the store", Star(5), 5, true, false},
      {"the fourth star asks the store", Star(4), 4, true, false},
      {"the third star only closes", Star(3), 3, false, false},
      {"no thanks", kPrompt + "/Card/SkipRatingBtn", 0, false, true},
  };
  Strings watched = {kPrompt, paths::kCompletePanel};
  for (int k = 1; k <= 5; ++k) watched.push_back(Star(k) + "/Lit");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json prefs = NewPlayer();
    prefs["TutorialComplete"] = 1;
    prefs["CurrentLevel"] = 1;  // the second level
    const json steps = {{{"frames", 2}},
                        {{"call", "GameManager.AcitvateCompletePanel"}},
                        {{"frames", 1}},
                        Snap("prompt", watched),
                        Press(c.tap),
                        Snap("tapped", watched),
                        Wait(0.3),
                        Snap("closed", watched)};
    const bbtest::SimRun run = Play(2, prefs, steps);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& prompt = run.Snap("prompt");
    EXPECT_TRUE(Shown(prompt, kPrompt));
    EXPECT_FALSE(Shown(prompt, paths::kCompletePanel));
    const json& tapped = run.Snap("tapped");
    int lit = 0;
    // Tapping a star lights the ones before it as well: star 4 gives 4 lit, and the skip button
    // gives 0.
    for (int k = 1; k <= 5; ++k) lit += Shown(tapped, Star(k) + "/Lit");
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(Shown(tapped, kPrompt), !c.atOnce);
    // Gathered from both snapshots, so the request is found whether it is made at the tap or while
    // the prompt closes.
    Strings reviews;
    for (const std::string label : {"tapped", "closed"})
      for (const json& e : OfKind(run.Snap(label), "review")) reviews.push_back(e["request"]);
    // Compares two truth values. The size test comes first so that `reviews[0]` is not read from
    // an empty list, and requests after the first are not compared.
    EXPECT_EQ(reviews.size() > 0 && reviews[0] == "flow", c.review) << json(reviews).dump();
    const json& closed = run.Snap("closed");
    EXPECT_FALSE(Shown(closed, kPrompt));
    // Holds for all four cases: whatever the player taps, the complete panel held back by the
    // prompt follows within 0.3 s.
    EXPECT_TRUE(Shown(closed, paths::kCompletePanel));
  }
}

}  // namespace
