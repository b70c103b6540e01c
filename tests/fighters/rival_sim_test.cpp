// A rival through the real binary: its patrol points (a point within ten units of the rival
// counts as reached at once) and its chase of a player it senses behind a wall, around the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

/// The distance under which a patrol point counts as reached.
constexpr double kArrived = 10;

TEST(RivalSim, PatrolPointWithinTenUnitsIsReachedInTheFrameThatDrawsIt) {
  // The patrol draws a point up to Range away along X and Z and counts as arrived when the
  // rival stands within ten units of it. Measured from where it stands, a small Range (every
  // draw within 3 * sqrt(2) units) is always arrived at: the point is handed to the agent and
  // dropped in the same frame, so a new one is drawn every frame and WalkPoints never reads
  // true between frames. A wide Range soon draws a far point that is kept.
  struct Case {
    const char* what;
    double range;
    bool held;
  };
  const Case cases[] = {{"near points last one frame", 3, false}, {"a far point is kept", 25, true}};
  const json fields = {"Enemy_Script.WalkPoints", "Enemy_Script.DesPos", "Enemy_Script.Agent.destination",
                       "Enemy_Script.PlayerInSight"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The player stands far outside the rival's sight, so the rival only patrols.
    const std::string scene = arena::SceneText(
        10, "Patrol",
        {arena::Ground(), arena::Joystick(), arena::Player(json::object(), {}, json::object(), {20, 0.5, 20}),
         arena::Rival({0, 0, 0}, {{"SightRange", 5}, {"AttackRanger", 1.5}, {"Range", 30}}, 1)});
    json steps = {{{"set", "Enemy_Script.Range"}, {"value", c.range}}, {{"frames", 3}}};
    if (c.held) steps.push_back({{"until", "Enemy_Script.WalkPoints == true"}, {"timeout", 2}});
    for (int i = 0; i < 6; ++i) {
      steps.push_back({{"frames", 1}});
      steps.push_back({{"snapshot", std::to_string(i)}, {"get", fields}, {"objects", {"Rival"}}});
    }
    const bbtest::SimRun run = bbtest::RunSim({{"10_patrol.json", scene}}, {{"scene", 10}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

    json last;
    int changes = 0;
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const json& s = run.Snap(std::to_string(i));
      const json& f = s["fields"];
      EXPECT_EQ(f["Enemy_Script.PlayerInSight"], false);
      EXPECT_EQ(f["Enemy_Script.WalkPoints"], c.held);
      // Even a point dropped at once was the agent's destination in its frame.
      EXPECT_LT(bbtest::Flat(f["Enemy_Script.Agent.destination"], f["Enemy_Script.DesPos"]), 0.5);
      const double away = bbtest::Flat(f["Enemy_Script.DesPos"], s["objects"]["Rival"]["position"]);
      if (c.held) {
        EXPECT_GE(away, kArrived);
      } else {
        EXPECT_LT(away, kArrived);
      }
      EXPECT_LE(std::fabs(f["Enemy_Script.DesPos"][0].get<double>()), c.range + 0.5);
      EXPECT_LE(std::fabs(f["Enemy_Script.DesPos"][2].get<double>()), c.range + 0.5);
      if (i > 0 && f["Enemy_Script.DesPos"] != last) ++changes;
      last = f["Enemy_Script.DesPos"];
    }
    EXPECT_EQ(changes, c.held ? 0 : 5) << "a new point every frame, or the same one kept";
  }
}

TEST(RivalSim, PlayerBehindAWallIsSeenAndReachedAroundTheWall) {
  // The rival senses the player by distance alone, so a wall between them does not hide it;
  // the path-finding agent then walks round the wall's end. Positions are sampled every three
  // frames (at most 0.3 units apart at its speed of 6), finer than the wall is thick, so a
  // rival walking through the wall would leave a sample inside its footprint. Without the
  // wall the same rival walks straight across.
  struct Case {
    const char* what;
    bool wall;
  };
  const Case cases[] = {{"wall between them: round its end", true}, {"open ground: straight across", false}};
  const json player = {4, 0.5, 0};
  constexpr double kHalfThick = 0.5, kHalfLong = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<json> objects = {arena::Ground(), arena::Joystick(),
                                 arena::Player(json::object(), {}, json::object(), player),
                                 arena::Rival({-4, 0, 0}, {{"SightRange", 12}, {"AttackRanger", 1.5}, {"Range", 3}}, 6)};
    if (c.wall) objects.push_back(arena::Wall({0, 1, 0}, {2 * kHalfThick, 2, 2 * kHalfLong}));
    const json fields = {"Enemy_Script.PlayerInSight", "Enemy_Script.PlayerInAttackRange",
                         "Enemy_Script.animator.Walking", "Enemy_Script.animator.Attack", "Enemy_Script.Agent.velocity"};
    constexpr int kSamples = 100;  // 5 s
    json steps = {{{"frames", 1}}};
    for (int i = 0; i < kSamples; ++i) {
      steps.push_back({{"snapshot", std::to_string(i)}, {"get", fields}, {"objects", {"Rival", "player"}}});
      steps.push_back({{"frames", 3}});
    }
    const bbtest::SimRun run =
        bbtest::RunSim({{"10_walled.json", arena::SceneText(10, "Walled", objects)}}, {{"scene", 10}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

    const json& first = run.Snap("0")["fields"];
    EXPECT_EQ(first["Enemy_Script.PlayerInSight"], true) << "sensed through the wall";
    EXPECT_EQ(first["Enemy_Script.PlayerInAttackRange"], false);
    EXPECT_EQ(first["Enemy_Script.animator.Walking"], true);

    double nearest = 1e9, widest = 0, longestStep = 0;
    bool inWall = false;
    json previous;
    for (int i = 0; i < kSamples; ++i) {
      const json& s = run.Snap(std::to_string(i));
      const json& at = s["objects"]["Rival"]["position"];
      const bbtest::V3 p = bbtest::ToV3(at);
      inWall = inWall || (std::fabs(p.x) < kHalfThick && std::fabs(p.z) < kHalfLong);
      widest = std::max(widest, std::fabs(p.z));
      nearest = std::min(nearest, bbtest::Flat(at, s["objects"]["player"]["position"]));
      if (i > 0) longestStep = std::max(longestStep, bbtest::Flat(at, previous));
      previous = at;
    }
    EXPECT_LT(longestStep, 2 * kHalfThick * 0.5) << "samples close enough to catch a walk through the wall";
    EXPECT_LT(nearest, 2.0) << "got to the player";
    if (c.wall) {
      EXPECT_FALSE(inWall) << "never inside the wall's footprint";
      EXPECT_GT(widest, kHalfLong) << "went round the wall's end";
    } else {
      EXPECT_LT(widest, 1.0);
    }
    // In reach it stands and attacks. Standing means the agent's destination becomes the spot
    // where it is, and the agent brakes at its acceleration from full speed, so the rival comes
    // to rest a little past where it came within reach (over a unit at speed 6; the agent does
    // not collide with the player's body), still within reach.
    const json& last = run.Snap(std::to_string(kSamples - 1))["fields"];
    EXPECT_EQ(last["Enemy_Script.PlayerInAttackRange"], true);
    EXPECT_EQ(last["Enemy_Script.animator.Attack"], true);
    EXPECT_EQ(last["Enemy_Script.animator.Walking"], false);
    EXPECT_EQ(last["Enemy_Script.Agent.velocity"], json({0.0, 0.0, 0.0}));
  }
}

}  // namespace
