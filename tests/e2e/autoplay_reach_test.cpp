// The autoplay bot with a grown fighter, through the real binary: it punches a rival from where
// its straight lands even when it cannot step any closer, it gets round a gap that the paths go
// through but a grown fighter is too wide for, and the run of seed 1 from the first launch,
// which once stood still for good in front of a rival at the twelfth jungle level, plays on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

/// A static obstacle that fighters bump into and paths go round: `shape` is a collider and
/// `obstacle` the navigation obstacle of (about) the same size.
json Obstacle(const std::string& name, const json& position, double yaw, const json& shape, const json& obstacle) {
  json o = arena::Object(name, {shape, obstacle});
  o["position"] = position;
  o["rotation"] = {0, yaw, 0};
  return o;
}

/// An arena with the bot's controls, the shipped fighter grown to size 5 at `player`, a shipped
/// rival that neither sees nor moves at `rival`, and `obstacles`.
std::string GrownArena(const json& player, const json& rival, std::vector<json> obstacles) {
  json fighter = {{"prefab", "fighter_0.json"},
                  {"position", player},
                  {"scale", {5, 5, 5}},
                  {"override", {{"PlayerMovement", {{"js", "Joystick"}}}}}};
  json monkey = {{"prefab", "rival.json"},
                 {"position", rival},
                 {"override", {{"Enemy_Script", {{"SightRange", 0}, {"AttackRanger", 0}, {"Range", 0}}}}}};
  json camera = arena::Object("Main Camera", {arena::Component("Camera")});
  camera["position"] = {0, 17, -13};
  json sparks = json::object();
  sparks["name"] = "HitSparks";
  sparks["active"] = false;
  std::vector<json> objects = {arena::Ground(), arena::Joystick(), arena::Controls(), arena::ActionButton("PunchBtn", "Punch"),
                               camera, sparks, fighter, monkey};
  objects.insert(objects.end(), obstacles.begin(), obstacles.end());
  return arena::SceneText(11, "Grown", objects);
}

TEST(AutoplayReach, AGrownFighterLandsItsBlowsWhereItCannotStepCloserAndGetsRoundAGapTooNarrowForIt) {
  struct Case {
    const char* name;
    std::string scene;
  };
  // A fence across the whole ground, 2.8 in front of the rival: the grown fighter comes no
  // nearer than 4.3, from where its straight lands over the fence.
  const json fence = Obstacle("Fence", {0, 0, -2.8}, 0,
                              arena::Component("BoxCollider", {{"size", {60, 1, 0.2}}, {"center", {0, 0.5, 0}}}),
                              arena::Component("NavMeshObstacle", {{"size", {60, 1, 0.2}}, {"center", {0, 0.5, 0}}}));
  // The jungle's idol and a fallen log as the twelfth level lays them out: the paths go
  // between them, where a fighter of size 5 sticks fast.
  const json idol = Obstacle(
      "Idol", {0, 0, 2}, 0,
      arena::Component("CapsuleCollider", {{"radius", 1.6}, {"height", 4}, {"center", {0, 1, 0}}}),
      arena::Component("NavMeshObstacle", {{"shape", "cylinder"}, {"radius", 1.9}, {"height", 3}, {"center", {0, 1, 0}}}));
  const json log = Obstacle("FallenLog", {7, 0, 4}, 110,
                            arena::Component("BoxCollider", {{"size", {1.6, 1.6, 7}}, {"center", {0, 0.8, 0}}}),
                            arena::Component("NavMeshObstacle", {{"size", {1.8, 1.6, 7.2}}, {"center", {0, 0.8, 0}}}));
  const Case cases[] = {
      {"a fence between", GrownArena({3, 0, -10}, {0, 0, 0}, {fence})},
      {"a gap too narrow", GrownArena({0, 0, 12}, {8, 0, -1}, {idol, log})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json steps = {{{"frames", 1}},
                        {{"autoplay", true}},
                        {{"until", "Enemy_Script.EnemyHealth.value < 100"}, {"timeout", 30}},
                        {{"autoplay", false}}};
    const bbtest::SimRun run = bbtest::RunSim({{"11_grown.json", c.scene}}, {{"scene", 11}, {"seed", 1}, {"steps", steps}});
    EXPECT_EQ(run.exitCode, 0) << "no blow landed within 30 s: "
                               << (run.report.is_object() ? run.report["error"].dump() : run.err);
  }
}

TEST(AutoplayReach, TheFirstLaunchOfSeedOnePlaysOnPastTheTwelfthJungleLevel) {
  bbtest::TempDir dir;
  const auto run = bbtest::Run({"--headless", "--autoplay", "--scene", "0", "--seconds", "1200", "--seed", "1",
                                "--data-dir", (dir.path() / "d").string()},
                               dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> levels;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);)
    if (line.rfind("Autoplay: level ", 0) == 0) levels.push_back(line);
  ASSERT_GE(levels.size(), 12u) << run.out;
  // Only the level in play when the time ran out may still be going.
  const std::regex ended("Autoplay: level [0-9]+ \\(jungle\\): (won|lost) in .*");
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) EXPECT_TRUE(std::regex_match(levels[i], ended)) << levels[i];
  EXPECT_TRUE(std::regex_match(levels[11], std::regex("Autoplay: level 12 \\(jungle\\): (won|lost) in .*"))) << levels[11];
}

}  // namespace
