// The shipped jungle arena, played through the real binary: it loads without a complaint with
// one character shown and the first level's rival at full health, the stick walks the player with the
// camera behind it, the punch button opens the attack window, and a rival that sees the player
// closes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "state/object_paths.h"
#include "support/sim_run.h"

namespace {

using bbtest::Flat;
using bbtest::RunSim;
using nlohmann::json;
namespace paths = bb::paths;

/// Every error line a snapshot recorded.
std::vector<std::string> Errors(const json& snapshot) {
  std::vector<std::string> out;
  for (const json& e : snapshot["events"])
    if (e["kind"] == "log" && e["level"] == "error") out.push_back(e["text"]);
  return out;
}

/// The ground distance from the player to the nearest rival.
double NearestRival(const json& snapshot) {
  double best = 1e9;
  for (const json& rival : snapshot["objects"]["tag:Enemy"])
    best = std::min(best, Flat(rival["position"], snapshot["objects"]["Players/player"]["position"]));
  return best;
}

TEST(JungleArena, LoadsWalksPunchesAndARivalClosesIn) {
  const std::string firstLayout = std::string(paths::kJungleLevels) + "/Level1";
  const std::string secondLayout = std::string(paths::kJungleLevels) + "/Level2";
  const json fighters = {"Players/player", "Players/monkey2new", "Players/Monkey_03@Idle", "tag:Enemy",
                         "Main Camera", "EndCamera", "ref:PlayerMovement.HealthBar", firstLayout, secondLayout};
  const json scenario = {
      {"seed", 7},
      {"scene", 2},
      {"steps",
       {{{"frames", 2}},
        {{"snapshot", "loaded"},
         {"get", {"Enavling_Chracter.size", "PlayerMovement.HealthBar.value", "Enemy_Script.EnemyHealth.value"}},
         {"objects", fighters}},
        {{"stick", {0, 1}}},
        {{"wait", 1}},
        {{"snapshot", "walked"}, {"objects", {"Players/player", "Main Camera"}}},
        // On toward the rivals, past the idol on its left.
        {{"stick", {-0.3, 1}}},
        {{"wait", 1.3}},
        {{"stick", {0, 0}}},
        {{"press", "PunchBtn"}},
        {{"frames", 1}},
        {{"snapshot", "punch"}, {"get", {"PlayerMovement.check"}}, {"objects", {"Players/player", "tag:Enemy"}}},
        {{"wait", 3}},
        {{"snapshot", "chased"}, {"objects", {"Players/player", "tag:Enemy"}}}}}};
  const auto run = RunSim({}, scenario);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const json& loaded = run.Snap("loaded");
  EXPECT_EQ(loaded["scene"], json({{"index", 2}, {"name", "Gameplay"}}));
  EXPECT_TRUE(Errors(loaded).empty()) << Errors(loaded).front();
  const json& o = loaded["objects"];
  EXPECT_EQ(o["Players/player"]["active"], true) << "with no stored choice the first character plays";
  EXPECT_EQ(o["Players/monkey2new"]["active"], false);
  EXPECT_EQ(o["Players/Monkey_03@Idle"]["active"], false);
  EXPECT_EQ(o["EndCamera"]["active"], false) << "the victory camera waits for a win";
  EXPECT_EQ(o[firstLayout]["active"], true) << "the first level's layout";
  EXPECT_EQ(o[secondLayout]["active"], false);
  EXPECT_EQ(o["tag:Enemy"].size(), 1u) << "the first level has one rival";
  EXPECT_EQ(loaded["fields"]["PlayerMovement.HealthBar.value"], 100.0);
  EXPECT_EQ(loaded["fields"]["Enemy_Script.EnemyHealth.value"], 100.0);
  EXPECT_EQ(loaded["fields"]["Enavling_Chracter.size"], 3.5);
  EXPECT_GT(o["ref:PlayerMovement.HealthBar"]["position"][1].get<double>(),
            o["Players/player"]["position"][1].get<double>() + 3.0)
      << "the player's bar floats over its head";
  EXPECT_GT(NearestRival(loaded), 15.0) << "nobody starts within a rival's sight";

  const json& walked = run.Snap("walked");
  const double walkedZ = walked["objects"]["Players/player"]["position"][2].get<double>() -
                         o["Players/player"]["position"][2].get<double>();
  const double cameraZ = walked["objects"]["Main Camera"]["position"][2].get<double>() -
                         o["Main Camera"]["position"][2].get<double>();
  EXPECT_GT(walkedZ, 5.0) << "a second of full stick at the walking speed";
  EXPECT_GT(cameraZ, 3.0) << "the camera trails the player";
  EXPECT_LT(cameraZ, walkedZ + 0.01);

  const json& punch = run.Snap("punch");
  EXPECT_EQ(punch["fields"]["PlayerMovement.check"], true);

  const json& chased = run.Snap("chased");
  EXPECT_LT(NearestRival(chased), 5.0) << "a rival that saw the player came for it";
  for (const json& s : run.report["snapshots"]) EXPECT_TRUE(Errors(s).empty()) << s["label"];
}

}  // namespace
