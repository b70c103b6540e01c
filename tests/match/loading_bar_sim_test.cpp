// The loading panel's bar through the real binary: it fills over its loading time of game
// time, then loads "Gameplay" in the background exactly once; frozen time holds it; and the
// next-level button of a won level reaches the next level through it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/match_scene.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;
using Strings = std::vector<std::string>;

/// A loading panel "Loader" whose bar is a slider on the same object; `fields` over the
/// controller's.
json Loader(const json& fields, bool active = true) {
  json controller = {{"loadingBar", "Loader"}};
  controller.merge_patch(fields);
  json o = arena::Object("Loader", {arena::Component("Slider", {{"minValue", 0}, {"maxValue", 1}, {"value", 0.7}}),
                                    arena::Component("LoadingBarController", controller)});
  o["active"] = active;
  return o;
}

json Snapshot(const std::string& label) {
  return {{"snapshot", label}, {"get", {"LoadingBarController.loadingBar.value", "LoadingBarController.once"}}};
}

/// Background loads in a snapshot (the runner's own first load is at once).
int Loads(const json& snapshot) {
  int n = 0;
  for (const json& e : bbtest::match::OfKind(snapshot, "scene_load")) n += e["mode"] == "background";
  return n;
}

TEST(LoadingBarSim, FillsOverItsTimeThenLoadsGameplayOnce) {
  // 1 + 300 + 297 = 598 frames of 1/60 s, then frame by frame across the 10-second mark.
  json steps = {{{"frames", 1}}, Snapshot("start"), {{"wait", 5}}, Snapshot("half"), {{"wait", 4.95}}, Snapshot("almost")};
  constexpr int kFrames = 5;
  for (int i = 0; i < kFrames; ++i) {
    steps.push_back({{"frames", 1}});
    steps.push_back(Snapshot("f" + std::to_string(i)));
  }
  steps.push_back({{"wait", 1}});
  steps.push_back(Snapshot("later"));
  const bbtest::SimRun run = bbtest::RunSim({{"09_loader.json", arena::SceneText(9, "Loader", {Loader(json::object())})}},
                                            {{"scene", 9}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  EXPECT_NEAR(run.Snap("start")["fields"]["LoadingBarController.loadingBar.value"].get<double>(), 1.0 / 600, 1e-4)
      << "emptied at start, then one frame's worth";
  EXPECT_NEAR(run.Snap("half")["fields"]["LoadingBarController.loadingBar.value"].get<double>(), 0.5, 0.01);
  const json& almost = run.Snap("almost");
  EXPECT_LT(almost["fields"]["LoadingBarController.loadingBar.value"].get<double>(), 1.0);
  EXPECT_EQ(Loads(almost) + Loads(run.Snap("half")), 0);

  // The bar shows full on one frame; the load begins on the next, once.
  int fullAt = -1, loadAt = -1, loads = 0;
  for (int i = 0; i < kFrames; ++i) {
    const json& s = run.Snap("f" + std::to_string(i));
    if (fullAt < 0 && s["fields"]["LoadingBarController.loadingBar.value"] == 1.0) fullAt = i;
    if (Loads(s) > 0 && loadAt < 0) {
      loadAt = i;
      const auto load = bbtest::match::OfKind(s, "scene_load")[0];
      EXPECT_EQ(load["target"], "Gameplay");
      EXPECT_EQ(load["mode"], "background");
      EXPECT_EQ(bbtest::match::LogLines(s, "info", "Loading Complete!"), 1);
    }
    loads += Loads(s);
  }
  ASSERT_GE(fullAt, 0);
  EXPECT_EQ(loadAt, fullAt + 1);
  EXPECT_EQ(loads + Loads(run.Snap("later")), 1);
}

TEST(LoadingBarSim, StandsStillWhileTimeIsFrozenAndLoadsAtOnceWithNoLoadingTime) {
  struct Case {
    const char* what;
    double loadingTime, timeScale;
    int loads;
  };
  const Case cases[] = {{"frozen", 10, 0, 0}, {"no loading time", 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json steps = {{{"set", "Time.timeScale"}, {"value", c.timeScale}}, {{"wait", 3}}, Snapshot("after")};
    const bbtest::SimRun run = bbtest::RunSim(
        {{"09_loader.json", arena::SceneText(9, "Loader", {Loader({{"loadingTime", c.loadingTime}})})}},
        {{"scene", 9}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& after = run.Snap("after");
    EXPECT_EQ(Loads(after), c.loads);
    if (c.timeScale == 0) {
      EXPECT_EQ(after["fields"]["LoadingBarController.loadingBar.value"], 0.0);
    }
  }
}

TEST(LoadingBarSim, NextButtonOfAWonLevelReachesTheNextLevelThroughTheBar) {
  const json steps = {{{"call", "GameManager.WinCheck"}},
                      {{"wait", 7.5}},
                      {{"call", "GameManager.NextBtn"}},
                      {{"wait", 2}},
                      {{"snapshot", "next level"}, {"objects", {"Level3", "Level4"}}}};
  const bbtest::SimRun run = bbtest::RunSim(
      {bbtest::match::JungleArena(6, 1, {{"loadingScreen", "Loader"}}, {Loader({{"loadingTime", 1}}, false)}),
       bbtest::match::Hub()},
      bbtest::match::Scenario({{"CurrentLevel", 3}, {"UnlockedLevels", 3}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& next = run.Snap("next level");
  EXPECT_EQ(next["scene"]["name"], "Gameplay");
  EXPECT_EQ(next["prefs"]["CurrentLevel"], 4);
  EXPECT_EQ(next["objects"]["Level4"]["active_self"], true);
  EXPECT_EQ(next["objects"]["Level3"]["active_self"], false);
  EXPECT_EQ(bbtest::match::AnalyticsNames(next), (Strings{"Level Completed 3", "Level Started 4"}));
}

}  // namespace
