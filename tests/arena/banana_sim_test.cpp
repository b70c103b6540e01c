// The bananas through the real binary: an arena of our own with the spawner and the two
// banana templates (a root carrying the attractor, a tagged trigger child) is started with
// stored level numbers; the report shows how many bananas and bunches lie where, the
// spawner's values and the player's speed. A loose banana beside the player shows the pull,
// and that a paused game holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

constexpr int kIndex = 13;
constexpr const char* kFile = "13_bananas.json";
constexpr double kSpawnerHeight = 1.5;

/// A banana template: the root with the attractor, the tagged trigger child at its centre.
json BananaTemplate(const std::string& name, const std::string& tag) {
  json trigger = arena::Object("Trigger", {arena::Component("SphereCollider", {{"radius", 0.5}, {"isTrigger", true}})});
  trigger["tag"] = tag;
  json root = arena::Object(name, {arena::Component("BannaAttractor")});
  root["template"] = true;
  root["children"] = json::array({trigger});
  return root;
}

/// The spawner over a 10 x 6 area, raised and moved off the origin (which must not move the
/// area), the templates, and the player far from every banana so none is pulled.
std::string SpawnArena() {
  json spawner = arena::Object(
      "Spawner", {arena::Component("BananaSpawner", {{"SingleBanna", "Banana"}, {"Bunch_Of_Banana", "Bunch"},
                                                      {"PlanSize", {10, 1, 6}}})});
  spawner["position"] = {12, kSpawnerHeight, -7};
  return arena::SceneText(kIndex, "Bananas",
                          {arena::Joystick(), BananaTemplate("Banana", "single_Banana"), BananaTemplate("Bunch", "Bunch"),
                           spawner, arena::Player(json::object(), {}, json::object(), {200, 0.5, 200})});
}

json Scenario(int seed, int level, int cityLevel) {
  return {{"seed", seed},
          {"prefs", {{"CurrentLevel", level}, {"CurrentCityLevel", cityLevel}}},
          {"scene", kIndex},
          {"steps",
           {{{"frames", 1}},
            {{"snapshot", "spawned"},
             {"get", {"BananaSpawner.PlanSize", "BananaSpawner.instantiateValue", "PlayerMovement.Walkspeed"}},
             {"objects", {"tag:single_Banana", "tag:Bunch"}}}}}};
}

/// Every listed banana lies inside the area (borders included) at the spawner's height.
void ExpectInside(const json& list, double width, double depth) {
  for (const json& banana : list) {
    const bbtest::V3 p = bbtest::ToV3(banana["position"]);
    EXPECT_LE(std::abs(p.x), width / 2) << banana.dump();
    EXPECT_LE(std::abs(p.z), depth / 2) << banana.dump();
    EXPECT_NEAR(p.y, kSpawnerHeight, 1e-5) << banana.dump();
  }
}

TEST(BananaSim, TheStoredLevelsPickTheCountTheAreaAndThePlayersSpeed) {
  struct Case {
    int level, city;
    int count;
    double width, depth;
    double walkspeed;
  };
  const Case cases[] = {
      {5, 2, 20, 70, 70, 4},   // the row of 2, tested before 5
      {0, 0, 15, 10, 6, 4},    // no row: the scene's own area
      {8, 0, 20, 70, 70, 2.5}, // the only row that slows the player
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CurrentLevel " + std::to_string(c.level) + ", CurrentCityLevel " + std::to_string(c.city));
    const bbtest::SimRun run = bbtest::RunSim({{kFile, SpawnArena()}}, Scenario(7, c.level, c.city));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& s = run.Snap("spawned");
    EXPECT_EQ(s["fields"]["BananaSpawner.instantiateValue"], c.count);
    EXPECT_EQ(s["fields"]["BananaSpawner.PlanSize"], json({c.width, 1.0, c.depth}));
    EXPECT_EQ(s["fields"]["PlayerMovement.Walkspeed"], c.walkspeed);
    for (const char* tag : {"tag:single_Banana", "tag:Bunch"}) {
      ASSERT_EQ(s["objects"][tag].size(), static_cast<std::size_t>(c.count)) << tag;
      ExpectInside(s["objects"][tag], c.width, c.depth);
    }
    for (const auto& line : s["events"])
      if (line["kind"] == "log") {
        EXPECT_NE(line["level"], "error") << line.dump();
      }
  }
}

TEST(BananaSim, ASeedPlacesTheSameBananasAtTheSameSpotsEveryRun) {
  const auto spots = [](int seed) {
    const bbtest::SimRun run = bbtest::RunSim({{kFile, SpawnArena()}}, Scenario(seed, 4, 0));
    EXPECT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& s = run.Snap("spawned");
    json out = json::array();
    for (const char* tag : {"tag:single_Banana", "tag:Bunch"}) {
      EXPECT_EQ(s["objects"][tag].size(), 25u) << tag;
      ExpectInside(s["objects"][tag], 70, 70);
      for (const json& banana : s["objects"][tag]) out.push_back(banana["position"]);
    }
    return out;
  };
  const json first = spots(7);
  EXPECT_EQ(spots(7), first);
  EXPECT_NE(spots(8), first) << "another seed, other spots";
}

TEST(BananaSim, ALooseBananaDriftsToThePlayerAndAPausedGameHoldsIt) {
  json loose = arena::Object("Loose", {arena::Component("BannaAttractor")});
  loose["position"] = {4, 0.5, 0};
  const std::string scene = arena::SceneText(kIndex, "Bananas", {arena::Joystick(), arena::Player(), loose});
  const json scenario = {{"scene", kIndex},
                         {"steps",
                          {{{"frames", 1}},
                           {{"snapshot", "start"}, {"objects", {"Loose"}}},
                           {{"wait", 1}},
                           {{"snapshot", "second"}, {"objects", {"Loose"}}},
                           {{"set", "Time.timeScale"}, {"value", 0}},
                           {{"wait", 1}},
                           {{"snapshot", "paused"}, {"objects", {"Loose"}}},
                           {{"set", "Time.timeScale"}, {"value", 1}},
                           {{"wait", 3}},
                           {{"snapshot", "reached"}, {"objects", {"Loose"}}}}}};
  const bbtest::SimRun run = bbtest::RunSim({{kFile, scene}}, scenario);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const auto x = [&](const char* label) { return bbtest::ToV3(run.Snap(label)["objects"]["Loose"]["position"]).x; };
  EXPECT_NEAR(x("start"), 4 - 2.0 / 60, 1e-4) << "the first frame already pulls";
  EXPECT_NEAR(x("second"), x("start") - 2, 1e-3) << "2 units a second";
  EXPECT_EQ(x("paused"), x("second"));
  EXPECT_EQ(run.Snap("reached")["objects"]["Loose"]["position"], json({0.0, 0.5, 0.0})) << "on the player, not past it";
}

}  // namespace
