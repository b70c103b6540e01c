// The shipped rival against the shipped fighter, through the real binary: a rival that stands
// within its attack range of a player who does not move lands its blows there, whatever size
// the player has grown to, and the player's own straight lands from the same spot. A rival
// whose attack range reached past its fists stood swinging at the air in front of a player
// pressed against an obstacle, and neither fighter ever moved again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

/// The arena: the shipped fighter grown to `playerScale` at the origin, and the shipped rival
/// prefab `rival` (at `rivalScale`) `distance` units ahead of it, facing it.
std::string Standoff(double playerScale, const std::string& rival, double rivalScale, double distance) {
  json player = {{"prefab", "fighter_0.json"},
                 {"position", {0, 0, 0}},
                 {"scale", {playerScale, playerScale, playerScale}},
                 {"override", {{"PlayerMovement", {{"js", "Joystick"}}}}}};
  json monkey = {{"prefab", rival},
                 {"position", {0, 0, distance}},
                 {"rotation", {0, 180, 0}},
                 {"scale", {rivalScale, rivalScale, rivalScale}}};
  // The rival's bar floats toward the camera; the prefab names the hit effect it copies.
  json camera = arena::Object("Main Camera", {arena::Component("Camera")});
  camera["position"] = {0, 17, -13};
  json sparks = json::object();
  sparks["name"] = "HitSparks";
  sparks["active"] = false;
  return arena::SceneText(11, "Standoff", {arena::Ground(), arena::Joystick(), camera, sparks, player, monkey});
}

TEST(RivalReachSim, ARivalInItsAttackRangeLandsItsBlowsOnAPlayerWhoStandsAtAnySize) {
  struct Case {
    const char* name;
    double playerScale;
    const char* rival;
    double rivalScale;
    double distance;
  };
  // Distances just inside the attack test of a rival that swung at the air there, from the
  // first size to the biggest one eating gives; the last case is the rival grown to its largest
  // scale facing the grown player.
  const Case cases[] = {
      {"first size, 3.8 apart", 3, "rival.json", 3, 3.8},
      {"size 4, 4.1 apart", 4, "rival.json", 3, 4.1},
      {"size 4.5, 4.3 apart", 4.5, "rival.json", 3, 4.3},
      {"size 5, 4.3 apart", 5, "rival.json", 3, 4.3},
      {"spent power-up size 5.5, 4.4 apart", 5.5, "rival.json", 3, 4.4},
      {"grown rival, 4.3 apart", 5, "rival_forms.json", 4.5, 4.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nobody touches the stick: only the rival may close in.
    const json steps = {
        {{"frames", 1}},
        {{"until", "PlayerMovement.HealthBar.value < 100"}, {"timeout", 5}},
        {{"snapshot", "hit"}, {"objects", {"player", "Monkey"}}},
        {{"call", "PlayerMovement.Punch"}},
        {{"wait", 0.5}},
        {{"snapshot", "punched"}, {"get", {"Enemy_Script.EnemyHealth.value"}}}};
    const bbtest::SimRun run = bbtest::RunSim({{"11_standoff.json", Standoff(c.playerScale, c.rival, c.rivalScale, c.distance)}},
                                              {{"scene", 11}, {"steps", steps}});
    EXPECT_EQ(run.exitCode, 0) << "no blow landed within 5 s: " << (run.report.is_object() ? run.report["error"].dump() : run.err);
    if (run.exitCode != 0) continue;
    const json& hit = run.Snap("hit")["objects"];
    EXPECT_LE(bbtest::Flat(hit["player"]["position"], hit["Monkey"]["position"]), c.distance + 0.01)
        << "the rival closed in or stood; it never backed off";
    EXPECT_LT(run.Snap("punched")["fields"]["Enemy_Script.EnemyHealth.value"].get<double>(), 100.0)
        << "the player's straight lands from where the rival's blows do";
  }
}

}  // namespace
