// End-to-end: a new player's first two launches on one data folder, through the real binary and
// the shipped scenes, by taps on the buttons a player sees. The first launch goes from the
// consent screen through the splash, the menu and the tutorial to the first jungle level and back
// to the menu, then quits; the second starts on the splash and finds everything earned.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "state/object_paths.h"
#include "support/process.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace paths = bb::paths;

const char* const kCoinLabel = "MainMenu.TotalCoinsText.text";
const std::string kSecondLevelLock = std::string(paths::kJungleListContent) + "/JungleLevel2/Lock";

struct Launches {
  bbtest::TempDir dir;
  std::filesystem::path data = dir.path() / "data";

  /// One launch on the shared data folder.
  bbtest::SimRun Launch(const std::string& name, const json& steps) {
    const json scenario = {{"seed", 1}, {"scene", 0}, {"steps", steps}};
    const auto file = dir.path() / (name + ".json");
    const auto report = dir.path() / (name + "-report.json");
    std::ofstream(file) << scenario.dump();
    const auto run = bbtest::Run({"sim", file.string(), "--out", report.string(), "--data-dir", data.string()}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    return {run.exitCode, run.err, json::parse(bbtest::ReadFile(report), nullptr, false)};
  }
};

int LogLines(const json& snapshot, const std::string& text) {
  int n = 0;
  for (const json& e : snapshot.value("events", json::array()))
    if (e["kind"] == "log" && e["text"] == text) ++n;
  return n;
}

TEST(FirstLaunch, ConsentSplashMenuTutorialFirstLevelAndEverythingStillThereNextTime) {
  Launches game;
  const bbtest::SimRun first = game.Launch("first", json::array({
      {{"wait", 1}}, {{"snapshot", "consent"}, {"objects", {"ref:UserConsent.bg"}}},
      {{"press", "OkBtn"}}, {{"wait", 16}},
      {{"snapshot", "menu"}, {"get", {kCoinLabel}}},
      {{"press", paths::kCalendarClaim}}, {{"wait", 1}},
      {{"press", paths::kCalendarConfirmationOk}},
      {{"press", "PlayBtn"}}, {{"press", "SelectBtn"}}, {{"press", "JungleLevel1"}},
      {{"until", "TutorialScript.joystickBool == false"}, {"timeout", 10}},
      {{"wait", 2}}, {{"snapshot", "tutorial"}, {"objects", {"JoystickFinger"}}},
      {{"stick", {0, 1}}}, {{"wait", 0.5}}, {{"stick", {0, 0}}}, {{"wait", 3.5}},
      {{"press", "NextLessonBtn"}}, {{"press", "PunchBtn"}},
      {{"autoplay", true}}, {{"until", "GameManager.EnemyKilled >= 1"}, {"timeout", 120}}, {{"autoplay", false}},
      {{"wait", 0.5}}, {{"press", "ContinueTutorialBtn"}},
      {{"until", "GameManager.EnemyKilled == 0"}, {"timeout", 30}},
      {{"autoplay", true}}, {{"until", "GameManager.EnemyKilled >= 1"}, {"timeout", 300}}, {{"autoplay", false}},
      {{"wait", 8}}, {{"press", "HomeBtn"}}, {{"wait", 3}}, {{"press", "LevelsBtn"}},
      {{"snapshot", "back"}, {"get", {kCoinLabel}}, {"objects", {kSecondLevelLock}}},
      {{"press", paths::kLevelScreenBack}}, {{"press", "QuitBtn"}}}));

  // The consent screen waits: nothing stored, the splash not shown.
  const json& consent = first.Snap("consent");
  EXPECT_EQ(consent["scene"]["index"], 0);
  EXPECT_EQ(consent["objects"]["ref:UserConsent.bg"]["active"], false);
  EXPECT_FALSE(consent["prefs"].contains("UserConsent"));
  EXPECT_EQ(LogLines(consent, "Consent  0"), 1);

  // About 15 s after Accept, the menu, loaded once, with a coin total of 0.
  const json& menu = first.Snap("menu");
  EXPECT_EQ(menu["scene"]["index"], 1);
  EXPECT_EQ(menu["prefs"]["UserConsent"], 1);
  EXPECT_EQ(menu["prefs"]["FirstCycleTest"], 1);
  EXPECT_EQ(menu["fields"][kCoinLabel], "0");
  int menuLoads = 0;
  for (const json& e : menu["events"])
    if (e["kind"] == "scene_load" && e["target"] == "1") ++menuLoads;
  EXPECT_EQ(menuLoads, 1);

  // A fresh game's first level is the tutorial, which opens with its joystick hint.
  const json& tutorial = first.Snap("tutorial");
  EXPECT_EQ(tutorial["scene"]["name"], "Tutorial");
  EXPECT_EQ(tutorial["objects"]["JoystickFinger"]["active"], true);

  // Back in the menu: the day's 50 coins and the level's 50 shown, and in the level list the
  // second level open.
  const json& back = first.Snap("back");
  EXPECT_EQ(back["scene"]["index"], 1);
  EXPECT_EQ(back["prefs"]["TutorialComplete"], 1);
  EXPECT_EQ(back["prefs"]["TotalCoins"], 100);
  EXPECT_EQ(back["prefs"]["UnlockedLevels"], 1);
  EXPECT_EQ(back["fields"][kCoinLabel], "100");
  EXPECT_EQ(back["objects"][kSecondLevelLock]["active_self"], false);

  // The second launch: no consent wait, the splash at once, the same coins and levels.
  const bbtest::SimRun second = game.Launch("second", json::array({
      {{"wait", 1}}, {{"snapshot", "splash"}, {"objects", {"ref:UserConsent.bg"}}},
      {{"wait", 15}}, {{"snapshot", "calendar"}, {"objects", {paths::kCalendar}}}, {{"press", "LevelsBtn"}},
      {{"snapshot", "menu"}, {"get", {kCoinLabel}}, {"objects", {kSecondLevelLock}}}}));
  const json& splash = second.Snap("splash");
  EXPECT_EQ(LogLines(splash, "Consent  1"), 1);
  EXPECT_EQ(splash["objects"]["ref:UserConsent.bg"]["active"], true);
  // The day's reward was taken on the first launch: the calendar does not open by itself.
  EXPECT_EQ(second.Snap("calendar")["objects"][paths::kCalendar]["active"], false);
  const json& again = second.Snap("menu");
  EXPECT_EQ(again["scene"]["index"], 1);
  EXPECT_EQ(again["fields"][kCoinLabel], "100");
  EXPECT_EQ(again["prefs"]["UnlockedLevels"], 1);
  EXPECT_EQ(again["prefs"]["TutorialComplete"], 1);
  EXPECT_EQ(again["objects"][kSecondLevelLock]["active_self"], false);
}

}  // namespace
