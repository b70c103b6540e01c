// End-to-end: taps and keys on the shipped screens through the `sim` command: a panel takes
// every tap while it is up, the back key closes the topmost dialog and pauses an arena, and the
// whole way from the consent screen to the level list goes with keys alone.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "state/object_paths.h"
#include "support/process.h"

namespace {

using bbtest::TempDir;
using nlohmann::json;
namespace paths = bb::paths;

/// Runs `scenario` on the real binary and returns its report (ok checked by the caller).
json Sim(const json& scenario) {
  // Everything the run reads and writes lives in this folder, which goes when the function
  // returns; the report is parsed into a value of its own before that.
  TempDir dir;
  std::ofstream(dir.path() / "scenario.json") << scenario.dump();
  const auto report = dir.path() / "report.json";
  // The data folder is new with each call, so nothing that one scenario saves can reach the next.
  auto run = bbtest::Run({"sim", (dir.path() / "scenario.json").string(), "--out", report.string(), "--data-dir",
                          (dir.path() / "data").string()},
                         dir.path());
  // Not an ASSERT, which needs a function returning void. After a failed run without a report,
  // ReadFile gives an empty string, json::parse throws, and the test fails there.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return json::parse(bbtest::ReadFile(report));
}

// `object` must be in the snapshot's list of objects: operator[] on a const json does not add a
// missing key, and looking one up is undefined. A null entry counts as not active, so false covers
// both a hidden object and one that is null.
bool Active(const json& snapshot, const std::string& object) {
  const json& o = snapshot["objects"][object];
  return !o.is_null() && o["active"].get<bool>();
}

// Builds one step. The states of `objects` come back under the snapshot's "objects" and the values
// named in `get` under its "fields". The tests find snapshots by position, in the order of the
// steps, not by label.
json Snap(const std::string& label, const json& objects, const json& get = json::array()) {
  return {{"snapshot", label}, {"objects", objects}, {"get", get}};
}

// Given as prefs by the scenarios that start in a chosen scene; the one that begins at the consent
// screen leaves it out and has to accept first.
const json kConsented = {{"UserConsent", 1}};

TEST(KeysAndTaps, TheCalendarAndItsConfirmationTakeEveryTapBesideTheirCards) {
  // (350, 600) lies beside the calendar's buttons, over the menu's Play button; (350, 900)
  // beside the claim's confirmation, over the calendar's card and the menu's Quit button.
  const json r = Sim({{"prefs", kConsented}, {"scene", 1}, {"steps", {
      {{"wait", 1}},
      {{"tap", {350, 600}}}, {{"frames", 2}},
      Snap("beside", {paths::kCalendar, "PickerScreen"}),
      {{"press", "ClaimBtn"}}, {{"frames", 2}},
      {{"tap", {350, 900}}}, {{"frames", 2}},
      Snap("confirming", {"PanelReward", "PickerScreen"})}}});
  // Ends the test before the snapshots are read: a run that stopped early may not have them all,
  // and indexing past the end of a const json array is unchecked.
  ASSERT_TRUE(r["ok"].get<bool>()) << r["error"] << " (a tap beside the panel reached what lies beneath it)";
  const json& s = r["snapshots"];
  EXPECT_TRUE(Active(s[0], paths::kCalendar));
  EXPECT_FALSE(Active(s[0], "PickerScreen")) << "the Play button beneath the calendar fired";
  EXPECT_TRUE(Active(s[1], "PanelReward")) << "the tap beside the confirmation closed it";
  EXPECT_FALSE(Active(s[1], "PickerScreen"));
}

TEST(KeysAndTaps, EscapeClosesTheTopmostDialogOfTheMenu) {
  struct Case {
    const char* dialog;
    json open;          // the steps that bring it up
    const char* object;  // what the back key closes
    const char* after;   // what shows once it is closed
  };
  // The menu comes up with the calendar open, so the first case needs no steps. The others spend
  // one escape on the calendar, and the escape under test is their second.
  const Case cases[] = {
      {"calendar", json::array(), paths::kCalendar, "MainScreen"},
      {"settings", {{{"key", "escape"}}, {{"press", "SettingsBtn"}}}, "SettingsPanel", "MainScreen"},
      {"character picker", {{{"key", "escape"}}, {{"press", "PlayBtn"}}}, "PickerScreen", "MainScreen"},
      {"level list", {{{"key", "escape"}}, {{"press", "LevelsBtn"}}}, "LevelScreen", "MainScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    // The inner two pairs of braces make the object {"wait": 1}, the outer pair the array around
    // it. With one pair fewer this would be an object, and push_back would throw. For the settings
    // case the steps become: wait, escape, press, frame, snapshot, escape, frame, snapshot.
    json steps = {{{"wait", 1}}};
    for (const json& step : c.open) steps.push_back(step);
    steps.push_back({{"frames", 1}});
    steps.push_back(Snap("open", {c.object, c.after}));
    steps.push_back({{"key", "escape"}});
    steps.push_back({{"frames", 1}});
    steps.push_back(Snap("closed", {c.object, c.after}));
    const json r = Sim({{"prefs", kConsented}, {"scene", 1}, {"steps", steps}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r["error"];
    // Without this check a dialog that never opened would pass the next one, as it is not active
    // either.
    EXPECT_TRUE(Active(r["snapshots"][0], c.object));
    EXPECT_FALSE(Active(r["snapshots"][1], c.object));
    EXPECT_TRUE(Active(r["snapshots"][1], c.after));
  }
}

// The keys depend on the menu's order: one "down" has to lead from "Play" to "Levels", so a button
// put between them breaks the test.
TEST(KeysAndTaps, FromTheConsentScreenToTheLevelListWithKeysAlone) {
  const json r = Sim({{"steps", {
      {{"wait", 1}},
      {{"key", "enter"}},  // "Accept", the consent screen's main action
      {{"wait", 18}},  // the splash
      Snap("menu", {paths::kCalendar}),
      {{"key", "escape"}},  // the calendar that opened by itself; the focus lands on "Play"
      {{"key", "down"}},    // "Levels"
      {{"key", "enter"}},
      {{"frames", 1}},
      Snap("levels", {"LevelScreen", "MainScreen", paths::kCalendar})}}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r["error"];
  EXPECT_TRUE(Active(r["snapshots"][0], paths::kCalendar)) << "the calendar opens by itself on a first day";
  const json& levels = r["snapshots"][1];
  EXPECT_TRUE(Active(levels, "LevelScreen"));
  EXPECT_FALSE(Active(levels, "MainScreen"));
  EXPECT_FALSE(Active(levels, paths::kCalendar));
}

TEST(KeysAndTaps, ThePauseStopsTimeInEveryArenaAndItsButtonsDoWhatTheySay) {
  struct Case {
    int scene;
    const char* how;  // what brings the pause up
  };
  const Case cases[] = {{2, "key"}, {3, "key"}, {4, "key"}, {2, "background"}, {4, "background"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scene) + " by " + c.how);
    // Converted to std::string so that the text is compared and not the pointers. The background
    // case spends five frames away and returns before the first snapshot.
    const json pause = std::string(c.how) == "key" ? json::array({{{"key", "escape"}}})
                                                   : json::array({{{"app", "background"}}, {{"frames", 5}},
                                                                  {{"app", "foreground"}}});
    json steps = {{{"wait", 1}}};
    for (const json& step : pause) steps.push_back(step);
    const json fields = {"Time.timeScale", "PauseMenu.paused"};
    steps.push_back(Snap("paused", {"PausePanel"}, fields));
    // This wait has to end although the game's clock stands still, so it cannot be measured in
    // game time.
    steps.push_back({{"wait", 1}});
    steps.push_back(Snap("still", {"PausePanel"}, fields));
    steps.push_back({{"press", "PauseResumeBtn"}});
    steps.push_back({{"wait", 0.5}});
    steps.push_back(Snap("resumed", {"PausePanel"}, fields));
    const json r = Sim({{"prefs", kConsented}, {"scene", c.scene}, {"steps", steps}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r["error"];
    const json& s = r["snapshots"];
    EXPECT_TRUE(Active(s[0], "PausePanel"));
    EXPECT_EQ(s[0]["fields"]["Time.timeScale"], 0.0);
    // Equal to the last digit, not merely close: a paused clock adds nothing over the second
    // between the two snapshots.
    EXPECT_EQ(s[1]["game_time"], s[0]["game_time"]) << "the game's time stands still while paused";
    EXPECT_TRUE(Active(s[1], "PausePanel")) << "coming back leaves the pause up until Resume";
    EXPECT_FALSE(Active(s[2], "PausePanel"));
    EXPECT_EQ(s[2]["fields"]["Time.timeScale"], 1.0);
    EXPECT_GT(s[2]["game_time"].get<double>(), s[1]["game_time"].get<double>());
  }
}

TEST(KeysAndTaps, RestartPlaysTheArenaAgainAndHomeGoesToTheMenu) {
  struct Case {
    int scene;
    const char* button;
    int lands;
  };
  const Case cases[] = {{2, "PauseRestartBtn", 2}, {3, "PauseRestartBtn", 3}, {4, "PauseHomeBtn", 1},
                        {2, "PauseHomeBtn", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scene) + " " + c.button);
    // The first snapshot comes one frame after the press, to catch the loading panel; the second
    // comes four seconds later, when the next scene must be in place.
    const json r = Sim({{"prefs", kConsented}, {"scene", c.scene}, {"steps", {
        {{"wait", 1}}, {{"key", "escape"}}, {{"press", c.button}}, {{"frames", 1}},
        Snap("leaving", {paths::kArenaLoadingScreen}, {"Time.timeScale"}),
        {{"wait", 4}},
        Snap("there", {"PausePanel"}, {"Time.timeScale"})}}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r["error"];
    const json& s = r["snapshots"];
    EXPECT_TRUE(Active(s[0], paths::kArenaLoadingScreen)) << "the loading panel shows while the next scene loads";
    // The pause had set this to 0; the button must lift it at once, while the loading panel is
    // still up.
    EXPECT_EQ(s[0]["fields"]["Time.timeScale"], 1.0);
    EXPECT_EQ(s[1]["scene"]["index"], c.lands);
    bool loaded = false;  // a restart lands in the same scene: its load is what shows it
    for (const json& e : s[0]["events"]) loaded = loaded || (e["kind"] == "scene_load" && e["mode"] == "background");
    EXPECT_TRUE(loaded) << s[0]["events"].dump();
    // Active takes a null object as not shown, so this serves for the menu as well as for a
    // restarted arena.
    EXPECT_FALSE(Active(s[1], "PausePanel"));
  }
}

TEST(KeysAndTaps, NoPauseOverAPanelThatHoldsTheScreen) {
  // Knocked out: the revive offer is up. Escape is the offer's "No thanks", the background
  // does not pause over it.
  const json r = Sim({{"prefs", kConsented}, {"scene", 2}, {"steps", {
      {{"wait", 1}},
      {{"set", "PlayerMovement.HealthBar.value"}, {"value", 0}}, {{"call", "GameManager.LooseCheck"}},
      {{"wait", 2}},
      {{"app", "background"}}, {{"frames", 2}}, {{"app", "foreground"}},
      Snap("offer", {"RevivePanel", "PausePanel"}),
      {{"key", "escape"}}, {{"frames", 2}},
      Snap("declined", {"RevivePanel", "PausePanel", "failPanel"})}}});
  ASSERT_TRUE(r["ok"].get<bool>()) << r["error"];
  const json& s = r["snapshots"];
  // Shows that the offer did come up; otherwise the checks that follow would hold with nothing on
  // the screen.
  EXPECT_TRUE(Active(s[0], "RevivePanel"));
  EXPECT_FALSE(Active(s[0], "PausePanel"));
  EXPECT_FALSE(Active(s[1], "PausePanel"));
  // One escape does one thing: it closes the offer and does not also open the pause behind it.
  EXPECT_FALSE(Active(s[1], "RevivePanel"));
}

// Reads the scene files themselves and starts no game. A panel renamed or moved in a scene without
// its path constant fails in the walk below.
TEST(KeysAndTaps, EveryShippedPanelBlocksTouches) {
  struct Case {
    const char* scene;
    const char* path;  // names from the scene's root, "/"-joined
  };
  const Case cases[] = {
      {"01_menu.json", paths::kCalendar},
      {"01_menu.json", paths::kCalendarConfirmation},
      {"01_menu.json", paths::kSettingsPanel},
      {"01_menu.json", paths::kJungleLocked},
      {"01_menu.json", paths::kJungleRewardedLocked},
      {"02_gameplay.json", paths::kRevivePanel},
      {"02_gameplay.json", paths::kFailPanel},
      {"02_gameplay.json", paths::kCompletePanel},
      {"02_gameplay.json", paths::kRateUsPanel},
      {"02_gameplay.json", paths::kCoinsRewardPanel},
      {"02_gameplay.json", paths::kHealthPanel},
      {"02_gameplay.json", paths::kDoubleGotPanel},
      {"02_gameplay.json", paths::kPausePanel},
      {"03_tutorial.json", paths::kPausePanel},
      {"04_city.json", paths::kCityLevel2Panel},
      {"04_city.json", paths::kPausePanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.path);
    const json scene = json::parse(bbtest::ReadFile(std::filesystem::path(BB_ASSETS_DIR) / "scenes" / c.scene));
    // The pointers reach into `scene`, which outlives them and is never changed, so nothing is
    // copied on the way down.
    const json* level = &scene["objects"];
    const json* found = nullptr;
    std::string rest = c.path;
    // Takes one name per round: "A/B" gives name "A" and rest "B", then name "B" and an empty
    // rest, which ends the loop with `found` at B.
    while (!rest.empty()) {
      const std::string name = rest.substr(0, rest.find('/'));
      rest = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
      // Cleared at each level, so that a missing child is not mistaken for its parent. Among
      // siblings of the same name the last one counts.
      found = nullptr;
      for (const json& o : *level)
        if (o.value("name", "") == name) found = &o;
      ASSERT_NE(found, nullptr) << name;
      // Done for the last name too, so even a panel with nothing beneath it needs a "children" key
      // in the file.
      level = &(*found)["children"];
    }
    // Stays false when the object has no Dialog component, which fails the case. A Dialog that
    // leaves out "fields" or "blocksTouches" counts as blocking; only an explicit false does not.
    bool blocks = false;
    for (const json& comp : (*found)["components"])
      if (comp["type"] == "Dialog") blocks = comp.value("fields", json::object()).value("blocksTouches", true);
    EXPECT_TRUE(blocks);
  }
}

}  // namespace
