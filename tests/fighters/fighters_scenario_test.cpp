// End to end: a small arena of our own in the real binary, steered and pressed by a scenario
// as a player would (the stick, the on-screen punch button), with the growth step called by
// name and a rival that finds the player and heads for it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

/// The player on the ground with a joystick, a punch button wired to UI_Controls, the growth
/// component, and one rival out of reach but in sight.
std::string FightersArena() {
  return arena::SceneText(
      9, "FightersArena",
      {arena::Ground(), arena::Joystick(), arena::Player({}, {"Small", "Big"}, {{"Score", {30}}}), arena::Controls(),
       arena::ActionButton("PunchBtn", "Punch"),
       arena::Rival({-10, 0, 0}, {{"SightRange", 30}, {"AttackRanger", 1.5}, {"Range", 20}}, 1)});
}

TEST(FightersScenario, StickButtonGrowthAndRivalThroughTheGame) {
  const json fields = {"PlayerMovement.check", "PlayerMovement.rb.velocity", "PlayerMovement.animator.WalkSpeed",
                       "PlayerMovement.animator.Walk", "Enavling_Chracter.size", "Enavling_Chracter.index",
                       "Enemy_Script.PlayerInSight", "Enemy_Script.Agent.destination"};
  const json scenario = {
      {"scene", 9},
      {"steps",
       {{{"stick", {1, 0}}},
        {{"wait", 0.5}},
        {{"press", "PunchBtn"}},
        {{"frames", 1}},
        {{"snapshot", "walking"}, {"get", fields}, {"objects", {"player"}}},
        {{"wait", 0.6}},
        {{"stick", {0, 0}}},
        {{"frames", 2}},
        {{"set", "PlayerMovement.Score"}, {"value", 10}},
        {{"call", "Enavling_Chracter.CheckState"}},
        {{"wait", 4.2}},
        {{"snapshot", "grown"}, {"get", fields}, {"objects", {"player"}}}}}};
  const bbtest::SimRun run = bbtest::RunSim({{"09_fighters_arena.json", FightersArena()}}, scenario);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json& report = run.report;
  ASSERT_EQ(report["snapshots"].size(), 2u);

  const json& walking = report["snapshots"][0];
  const json& w = walking["fields"];
  EXPECT_EQ(w["PlayerMovement.check"], true) << "the button opened the attack window";
  EXPECT_NEAR(w["PlayerMovement.rb.velocity"][0].get<double>(), 4.0, 1e-5);
  EXPECT_EQ(w["PlayerMovement.rb.velocity"][1], 0.0);
  EXPECT_EQ(w["PlayerMovement.animator.WalkSpeed"], 4.0);
  EXPECT_EQ(w["PlayerMovement.animator.Walk"], true);
  EXPECT_NEAR(walking["objects"]["player"]["rotation"][1].get<double>(), 90.0, 1e-3);
  EXPECT_EQ(w["Enemy_Script.PlayerInSight"], true);
  bool logged = false;
  for (const auto& e : walking["events"])
    logged = logged || (e["kind"] == "log" && e["text"] == "Active player is: player");
  EXPECT_TRUE(logged);

  const json& grown = report["snapshots"][1];
  const json& g = grown["fields"];
  EXPECT_EQ(g["PlayerMovement.check"], false);
  EXPECT_EQ(g["PlayerMovement.rb.velocity"], json({0.0, 0.0, 0.0}));
  EXPECT_EQ(g["PlayerMovement.animator.WalkSpeed"], 0.0);
  EXPECT_EQ(g["Enavling_Chracter.size"], 4.0);
  EXPECT_EQ(g["Enavling_Chracter.index"], 0);
  EXPECT_NEAR(grown["objects"]["player"]["scale"][0].get<double>(), 3.5, 1e-4);
  // Still facing where the stick left it.
  EXPECT_NEAR(grown["objects"]["player"]["rotation"][1].get<double>(), 90.0, 1e-3);
}

}  // namespace
