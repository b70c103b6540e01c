// The arena's goal on screen through the real binary: the level counted from 1, the rivals left
// counting down on each knock-out (the jungle's knock-out count, the city's empty bars), the
// player's health copied to the top of the screen, and arrows only towards rivals out of view.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/match_scene.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;
namespace match = bbtest::match;

const std::string kLevel = "path:Hud/Level:Text.text";
const std::string kRivals = "path:Hud/Rivals:Text.text";
const std::string kHealth = "path:Hud/Health:Slider.value";
const std::string kArrow0 = "path:Hud/Area/Arrow0:Rect.anchoredPosition";

json Widget(const std::string& name, const std::vector<json>& components) {
  std::vector<json> all = {arena::Component("Rect")};
  all.insert(all.end(), components.begin(), components.end());
  return arena::Object(name, all);
}

/// The HUD as the arenas place it, with an arrow per rival of the test layouts (three) over an
/// area that fills the canvas.
json Hud() {
  json area = Widget("Area", {});
  area["components"][0]["fields"] = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
  area["children"] = json::array();
  json arrows = json::array();
  for (int k = 0; k < 3; ++k) {
    json arrow = Widget("Arrow" + std::to_string(k), {arena::Component("Image", {{"sprite", "arrow"}})});
    arrow["components"][0]["fields"] = {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"sizeDelta", {50, 50}}};
    area["children"].push_back(arrow);
    arrows.push_back("Hud/Area/Arrow" + std::to_string(k));
  }
  json fields = {{"LevelText", "Hud/Level"}, {"RivalsText", "Hud/Rivals"}, {"HealthBar", "Hud/Health"},
                 {"ArrowArea", "Hud/Area"},  {"Arrows", arrows},           {"edgeMargin", 40}};
  json hud = arena::Object("Hud", {arena::Component("Canvas"), arena::Component("ArenaHud", fields)});
  hud["children"] = {Widget("Level", {arena::Component("Text")}), Widget("Rivals", {arena::Component("Text")}),
                     Widget("Health", {arena::Component("Slider", {{"minValue", 0}, {"maxValue", 1}, {"value", 1}})}),
                     area};
  return hud;
}

/// The camera the gameplay camera drives: from the origin along +Z, where the test layouts'
/// rivals stand 10 units ahead at x -10, -5 and 0; only the last is in view.
json MainCamera() { return arena::Object("Main Camera", {arena::Component("Camera")}); }

/// What the HUD shows; `arrow0` also reads where the first arrow is (while it is shown).
json Snapshot(const std::string& label, bool arrow0 = false) {
  json get = {kLevel, kRivals, kHealth, "ArenaHud.levelShown", "ArenaHud.rivalsLeft"};
  if (arrow0) get.push_back(kArrow0);
  return {{"snapshot", label}, {"get", get}, {"objects", {"Hud/Area/Arrow0", "Hud/Area/Arrow1", "Hud/Area/Arrow2"}}};
}

bool Shown(const json& snapshot, const std::string& arrow) {
  return snapshot["objects"]["Hud/Area/" + arrow]["active_self"] == true;
}

TEST(ArenaHudSim, ShowsTheLevelFromOneAndCountsTheRivalsDownOnEachKnockOut) {
  struct Case {
    const char* what;
    bool city;
    int storedLevel;
    const char* level;
  } cases[] = {{"jungle", false, 4, "LEVEL 5"}, {"jungle's first", false, 0, "LEVEL 1"}, {"city", true, 2, "LEVEL 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<json> knockOut;
    std::string layout;
    if (c.city) {
      layout = "CityLevel" + std::to_string(c.storedLevel);
      knockOut = {{{"set", "path:" + layout + "/Rival1:Enemy_Script.EnemyHealth.value"}, {"value", 0}},
                  {{"call", "CityGameManager.WinCheck"}}};
    } else {
      knockOut = {{{"call", "GameManager.WinCheck"}}};
    }
    json steps = json::array({{{"frames", 1}}, Snapshot("start")});
    for (const json& s : knockOut) steps.push_back(s);
    steps.push_back({{"frames", 1}});
    steps.push_back(Snapshot("one down"));
    const std::vector<json> extra = {Hud(), MainCamera()};
    const auto scene = c.city ? match::CityArena(3, 3, json::object(), extra) : match::JungleArena(5, 3, json::object(), extra);
    const json prefs = c.city ? json{{"CurrentCityLevel", c.storedLevel}} : json{{"CurrentLevel", c.storedLevel}};
    const bbtest::SimRun run = bbtest::RunSim({scene, match::Hub(c.city ? 4 : 2)}, match::Scenario(prefs, steps));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

    const json& start = run.Snap("start")["fields"];
    EXPECT_EQ(start[kLevel], c.level);
    EXPECT_EQ(start[kRivals], "3");
    EXPECT_EQ(start["ArenaHud.rivalsLeft"], 3);
    EXPECT_EQ(start["ArenaHud.levelShown"], c.storedLevel + 1);
    const json& after = run.Snap("one down")["fields"];
    EXPECT_EQ(after[kRivals], "2");
    EXPECT_EQ(after[kLevel], c.level);
  }
}

TEST(ArenaHudSim, TheTopBarFollowsThePlayersHealth) {
  json steps = json::array({{{"frames", 1}},
                            {{"set", "PlayerMovement.HealthBar.value"}, {"value", 35}},
                            {{"frames", 1}},
                            Snapshot("hurt")});
  const bbtest::SimRun run = bbtest::RunSim({match::JungleArena(1, 3, json::object(), {Hud(), MainCamera()}), match::Hub()},
                                            match::Scenario({{"CurrentLevel", 0}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  EXPECT_NEAR(run.Snap("hurt")["fields"][kHealth].get<double>(), 0.35, 1e-4);
}

TEST(ArenaHudSim, ArrowsPointOnlyAtStandingRivalsOutOfViewFromTheScreenEdge) {
  json steps = json::array({{{"frames", 1}}, Snapshot("start", true),
                            {{"set", "path:Level0/Rival0:Enemy_Script.IsAlive"}, {"value", false}},
                            {{"frames", 1}}, Snapshot("first down")});
  const bbtest::SimRun run = bbtest::RunSim({match::JungleArena(1, 3, json::object(), {Hud(), MainCamera()}), match::Hub()},
                                            match::Scenario({{"CurrentLevel", 0}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& start = run.Snap("start");
  EXPECT_TRUE(Shown(start, "Arrow0"));
  EXPECT_TRUE(Shown(start, "Arrow1"));
  EXPECT_FALSE(Shown(start, "Arrow2")) << "the rival straight ahead is in view";
  // The rivals are to the left: the arrow sits at the left edge, inside it by the margin.
  const json& at = start["fields"][kArrow0];
  EXPECT_NEAR(at[0].get<double>(), 40.0, 1.0);
  EXPECT_GT(at[1].get<double>(), 40.0);

  const json& after = run.Snap("first down");
  EXPECT_FALSE(Shown(after, "Arrow0")) << "a knocked-out rival has no arrow";
  EXPECT_TRUE(Shown(after, "Arrow1"));
}

}  // namespace
