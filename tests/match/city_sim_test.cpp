// The city match manager through the real binary: the level build with the player's look, the
// win test over every rival at every knock-out with its removal routines and effects, the
// victory, the level-two panel, the loss and the next button.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/object_paths.h"
#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::match::CityArena;
using bbtest::match::Scenario;
using Strings = std::vector<std::string>;
namespace paths = bb::paths;

// Fields that Snapshot reads and the first test reads on its own. An entry that starts with
// "path:" names one object in the scene and then a component on it; the rest name the component
// alone.
const json kFields = {"CityGameManager.allEnimiesHealthZero", "CityGameManager.gameplayCamera.Priority",
                      "CityGameManager.endCamera.Priority", "CityGameManager.lvl2", "CityGameManager.count",
                      "CityGameManager.SelectedMaterialIndex", "CityGameManager.RewardedTimer.text",
                      "path:Character0/Skin:MeshRenderer.color"};
// "tag:KnockOut" comes back as an array holding each object with that tag, so it is counted or
// looped over; the other entries give one object and go through Active.
const json kObjects = {"EndCamera", "Controls", "CompletePanel", "Level2Panel", "Character0", "RevivePanel", "FailPanel",
                       "LoadingScreen", "CityLevel0/Rival0", "CityLevel0/Rival1", "CityLevel0/Rival2", "tag:KnockOut"};

// The label is what run.Snap later finds the result by. "routines" asks for the running routines,
// which Running counts by name.
json Snapshot(const std::string& label) {
  return {{"snapshot", label}, {"get", kFields}, {"objects", kObjects}, {"routines", true}, {"invokes", true}};
}

// Takes one object's entry, not the tag's array. The object must be among those the snapshot asked
// for, because operator[] on a const json has no defined result for a missing key.
bool Active(const json& snapshot, const std::string& object) { return snapshot["objects"][object]["active_self"] == true; }

/// Rival `k` of city layout `layout` knocked out: its bar at 0, then its win-check call.
std::vector<json> KnockOut(int k, int layout = 0) {
  // The order matters: WinCheck judges the bars as they stand when it is called, so the bar has to
  // be at 0 first. KnockOut(1) sets the bar of CityLevel0/Rival1. The layout must be the one the
  // stored level turned on.
  return {{{"set", "path:CityLevel" + std::to_string(layout) + "/Rival" + std::to_string(k) + ":Enemy_Script.EnemyHealth.value"},
           {"value", 0}},
          {{"call", "CityGameManager.WinCheck"}}};
}

// Runs the binary once per stored level. The build is over before the first step, so one snapshot
// without any wait shows its result, and the events it sent are in "entered".
TEST(CitySim, BuildsTheStoredLayoutGivesThePlayerItsLookAndSendsOnlyTheStartEvent) {
  struct Case {
    const char* what;
    int level;
    std::string layout;
    int lvl2;
  };
  // An empty layout means that no single one is expected: level 25 has none of its own among the
  // ten here, so a random one comes on. lvl2 is 1 for level 1 and 0 for the other two.
  const Case cases[] = {{"level 0", 0, "CityLevel0", 0}, {"level 1", 1, "CityLevel1", 1}, {"level 25", 25, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All ten layouts are read, not just the expected one, so that a second layout left on would
    // show.
    json objects = json::array();
    for (int i = 0; i < 10; ++i) objects.push_back("CityLevel" + std::to_string(i));
    const json steps = {{{"snapshot", "built"}, {"get", kFields}, {"objects", objects}}};
    // SelectedPlayer is 2 here, yet the material index expected below is 0 and the colour is the
    // one logged as Sunny: the stored character does not choose the city player's look.
    const bbtest::SimRun run = bbtest::RunSim({CityArena(10, 1), bbtest::match::Hub(4)},
                                              Scenario({{"CurrentCityLevel", c.level}, {"SelectedPlayer", 2}}, steps));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& built = run.Snap("built");
    Strings on;
    for (int i = 0; i < 10; ++i)
      if (built["objects"]["CityLevel" + std::to_string(i)]["active_self"] == true) on.push_back("CityLevel" + std::to_string(i));
    // An ASSERT, because on[0] is read next and must exist.
    ASSERT_EQ(on.size(), 1u);
    if (!c.layout.empty()) {
      EXPECT_EQ(on[0], c.layout);
    } else {
      // "CityLevel" has 9 letters, so "CityLevel7" gives 7. Layouts 0 to 8 pass; layout 9 is in
      // the arena but must not be picked.
      EXPECT_LT(std::stoi(on[0].substr(9)), 9);
    }
    EXPECT_EQ(built["fields"]["CityGameManager.lvl2"], c.lvl2);
    EXPECT_EQ(built["fields"]["CityGameManager.gameplayCamera.Priority"], 10);
    EXPECT_EQ(built["fields"]["CityGameManager.endCamera.Priority"], 0);
    EXPECT_EQ(built["fields"]["CityGameManager.RewardedTimer.text"], "5");
    EXPECT_EQ(built["fields"]["CityGameManager.SelectedMaterialIndex"], 0);
    // 0.8 and 0.2 are held as floats and reported as doubles, hence the long digits; the
    // comparison is exact.
    EXPECT_EQ(built["fields"]["path:Character0/Skin:MeshRenderer.color"], json({1.0, 0.800000011920929, 0.20000000298023224, 1.0}));
    const json& entered = run.Snap("entered");
    EXPECT_EQ(bbtest::match::AnalyticsNames(entered), Strings{"Level Started " + std::to_string(c.level)});
    // The jungle build sends a progression event at this point; the city sends none.
    EXPECT_TRUE(bbtest::match::OfKind(entered, "progression").empty());
    EXPECT_EQ(bbtest::match::LogLines(entered, "info", "Applying material: Sunny"), 1);
    EXPECT_EQ(bbtest::match::LogLines(entered, "info", "Applying material:0"), 1);
  }
}

TEST(CitySim, MissingRenderersLeaveTheLookAndSayWhy) {
  // The third argument overrides fields of the manager, here with an empty renderer list. There
  // are no steps, since the look is applied while the arena is entered.
  const bbtest::SimRun run = bbtest::RunSim({CityArena(1, 1, {{"playerRenderers", json::array()}}), bbtest::match::Hub(4)},
                                            Scenario(json::object(), json::array()));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& entered = run.Snap("entered");
  EXPECT_EQ(bbtest::match::LogLines(entered, "error", "playerRenderers is null or empty."), 1);
  EXPECT_EQ(bbtest::match::LogLines(entered, "info", "Applying material: Sunny"), 0);
}

// Knocks out three rivals with no wait between them, then lets time pass to see the effects, the
// panel and the clean-up. The first half pins how often each rival is handled, the second half
// what that leaves in the scene.
TEST(CitySim, EachKnockOutHandlesEveryFallenRivalAgainAndTheLastWinsAtOnce) {
  json steps = json::array();
  for (int k = 0; k < 3; ++k) {
    for (const json& s : KnockOut(k)) steps.push_back(s);
    steps.push_back(Snapshot("down " + std::to_string(k + 1)));
  }
  // The waits add up to about 3.1, 4.4 and 6.4 s after the last knock-out. An effect that is there
  // at 3.1 s and lasts 3 s is gone by 6.1 s, so the last snapshot finds none.
  steps.push_back({{"wait", 3.1}});
  steps.push_back(Snapshot("effects"));
  steps.push_back({{"wait", 1.3}});
  steps.push_back(Snapshot("panel"));
  steps.push_back({{"wait", 2}});
  steps.push_back(Snapshot("cleared"));
  const bbtest::SimRun run = bbtest::RunSim({CityArena(2, 3), bbtest::match::Hub(4)},
                                            Scenario({{"CurrentCityLevel", 0}, {"TotalCoins", 5}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  // Each WinCheck starts a removal routine for every rival whose bar is at 0, also for those
  // handled before: 1, then 1 + 2 = 3, then 3 + 3 = 6. No time is waited in between, so none has
  // ended yet.
  const int expectedRoutines[] = {1, 3, 6};  // one, then two, then three more
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const json& s = run.Snap("down " + std::to_string(k + 1));
    EXPECT_EQ(bbtest::match::Running(s, "DeactivatingEnimies"), expectedRoutines[k]);
    EXPECT_EQ(s["fields"]["CityGameManager.allEnimiesHealthZero"], k == 2);
    // WinCheck logs its verdict at error level. A snapshot holds the lines since the one before
    // it; otherwise "down 2" would count two of "False".
    EXPECT_EQ(bbtest::match::LogLines(s, "error", k == 2 ? "True" : "False"), 1);
    EXPECT_EQ(bbtest::match::LogLines(s, "error", "0"), k + 1) << "each fallen rival's bar, written again";
  }
  const json& won = run.Snap("down 3");
  // The win pays 50 coins on top of the 5 stored.
  EXPECT_EQ(won["prefs"]["TotalCoins"], 55);
  EXPECT_EQ(bbtest::match::AnalyticsNames(won), Strings{"Level Completed 0"});
  EXPECT_TRUE(bbtest::match::OfKind(won, "progression").empty());
  EXPECT_TRUE(bbtest::match::OfKind(won, "sound").empty()) << "no victory sound in the city";
  EXPECT_EQ(bbtest::match::OfKind(won, "haptic").size(), 1u);
  EXPECT_EQ(bbtest::match::LogLines(won, "info", "*********you win********"), 1);
  EXPECT_TRUE(Active(won, "EndCamera"));
  EXPECT_TRUE(Active(won, "Controls")) << "the city leaves the controls up";
  // The build left these at 10 and 0; the win turns the order round so that the end camera ranks
  // higher.
  EXPECT_EQ(won["fields"]["CityGameManager.gameplayCamera.Priority"], 0);
  EXPECT_EQ(won["fields"]["CityGameManager.endCamera.Priority"], 11);
  const bbtest::V3 p = bbtest::ToV3(won["objects"]["Character0"]["position"]);
  const bbtest::V3 f = bbtest::ToV3(won["objects"]["Character0"]["forward"]);
  const bbtest::V3 cam = bbtest::ToV3(won["objects"]["EndCamera"]["position"]);
  // The end camera stands 12 units along the player's forward and 15 up. A player at (0, 0, 0)
  // facing (0, 0, 1) would put it at (0, 15, 12).
  EXPECT_NEAR(cam.x, p.x + 12 * f.x, 1e-3);
  EXPECT_NEAR(cam.y, p.y + 12 * f.y + 15, 1e-3) << "15 up in the city";
  EXPECT_NEAR(cam.z, p.z + 12 * f.z, 1e-3);

  const json& effects = run.Snap("effects");
  const json& knockOuts = effects["objects"]["tag:KnockOut"];
  // One effect per routine, so 1 + 2 + 3 = 6.
  ASSERT_EQ(knockOuts.size(), 6u);
  const bbtest::V3 first = bbtest::ToV3(effects["objects"]["CityLevel0/Rival0"]["position"]);
  int atFirst = 0;
  for (const json& e : knockOuts) {
    const bbtest::V3 at = bbtest::ToV3(e["position"]);
    // Adds 1 for an effect at the first rival's spot. Height is left out of the distance, so an
    // effect raised above the rival still counts. The first rival was handled at all three checks,
    // hence 3 of the 6.
    atFirst += std::hypot(at.x - first.x, at.z - first.z) < 1e-3;
  }
  EXPECT_EQ(atFirst, 3) << "the first rival gets three knock-out effects";
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(Active(effects, "CityLevel0/Rival" + std::to_string(k)));

  const json& panel = run.Snap("panel");
  EXPECT_TRUE(Active(panel, "CompletePanel"));
  EXPECT_FALSE(Active(panel, "Level2Panel"));
  EXPECT_TRUE(run.Snap("cleared")["objects"]["tag:KnockOut"].empty()) << "each effect goes 3 s after it came";
}

TEST(CitySim, AKnockOutEffectThatRemovesItselfEarlyIsLeftAlone) {
  // The shipped effect is a puff that removes itself once played, long before the routine's
  // second wait ends: the routine must not reach for it then.
  bbtest::SceneFile arena = CityArena(1, 2);
  // A scene file carries its JSON as text in `second`: it is parsed, changed and written back
  // before the run. Only the component list of DieEffect is replaced; a lifetime of 0.3 s ends
  // well before the 3 s after which the routine clears an effect.
  json scene = json::parse(arena.second);
  for (json& o : scene["objects"])
    if (o["name"] == "DieEffect")
      o["components"] = json::array({{{"type", "ParticleSystem"},
                                      {"fields", {{"preset", "knockout"}, {"lifetime", 0.3}, {"destroyWhenDone", true}}}}});
  arena.second = scene.dump();
  json steps = json::array();
  for (int k = 0; k < 2; ++k)
    for (const json& s : KnockOut(k)) steps.push_back(s);
  // Long enough for both waits of the three routines (1 + 2). The count of 0 below shows that they
  // ran to their end although their effects were already gone.
  steps.push_back({{"wait", 7}});
  steps.push_back(Snapshot("after"));
  const bbtest::SimRun run = bbtest::RunSim({arena, bbtest::match::Hub(4)}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  EXPECT_TRUE(run.Snap("after")["objects"]["tag:KnockOut"].empty());
  EXPECT_EQ(bbtest::match::Running(run.Snap("after"), "DeactivatingEnimies"), 0);
}

// A bar can be pushed below 0 by a blow larger than what is left. With a single rival in the
// arena, -20 must be enough to win, and the bar must read 0 afterwards.
TEST(CitySim, NegativeHealthCountsAsDownAndIsSetToZero) {
  const json steps = {{{"set", "path:CityLevel0/Rival0:Enemy_Script.EnemyHealth.value"}, {"value", -20}},
                      {{"call", "CityGameManager.WinCheck"}},
                      {{"snapshot", "after"}, {"get", {"path:CityLevel0/Rival0:Enemy_Script.EnemyHealth.value",
                                                       "CityGameManager.allEnimiesHealthZero"}}}};
  const bbtest::SimRun run = bbtest::RunSim({CityArena(1, 1), bbtest::match::Hub(4)}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_EQ(after["fields"]["path:CityLevel0/Rival0:Enemy_Script.EnemyHealth.value"], 0.0);
  EXPECT_EQ(after["fields"]["CityGameManager.allEnimiesHealthZero"], true);
}

// Stored level 1 turns on CityLevel1, so the arena needs two layouts and the knock-out goes to
// layout 1. The wait of 4.5 s is just past the 4.4 s at which the test of three knock-outs finds
// its panel open.
TEST(CitySim, AfterCityLevelOneTheLevelTwoPanelShows) {
  std::vector<json> steps = KnockOut(0, 1);
  steps.push_back({{"wait", 4.5}});
  steps.push_back(Snapshot("after"));
  const bbtest::SimRun run = bbtest::RunSim({CityArena(2, 1), bbtest::match::Hub(4)},
                                            Scenario({{"CurrentCityLevel", 1}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_TRUE(Active(after, "Level2Panel"));
  EXPECT_FALSE(Active(after, "CompletePanel"));
}

TEST(CitySim, LossSendsTheCityLevelAndNoProgressionThenTheOffer) {
  // The second LooseCheck comes with the bar still at 0 and must add neither an event nor a
  // routine. The offer is open 1.6 s later; 6 s more let the countdown from 5 run out, and the
  // fail panel takes its place.
  const json steps = {{{"set", "PlayerMovement.HealthBar.value"}, {"value", 0}},
                      {{"call", "CityGameManager.LooseCheck"}},
                      {{"call", "CityGameManager.LooseCheck"}},
                      Snapshot("fallen"),
                      {{"wait", 1.6}},
                      Snapshot("offer"),
                      {{"wait", 6}},
                      Snapshot("failed")};
  const bbtest::SimRun run = bbtest::RunSim({CityArena(3, 1), bbtest::match::Hub(4)}, Scenario({{"CurrentCityLevel", 2}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& fallen = run.Snap("fallen");
  EXPECT_FALSE(Active(fallen, "Character0"));
  EXPECT_EQ(bbtest::match::AnalyticsNames(fallen), Strings{"Level Failed 2"}) << "one fall for two blows";
  EXPECT_EQ(bbtest::match::Running(fallen, "DisablingChracter"), 1);
  EXPECT_TRUE(bbtest::match::OfKind(fallen, "progression").empty());
  EXPECT_TRUE(Active(run.Snap("offer"), "RevivePanel"));
  const json& failed = run.Snap("failed");
  EXPECT_TRUE(Active(failed, "FailPanel"));
  EXPECT_FALSE(Active(failed, "RevivePanel"));
  EXPECT_EQ(failed["fields"]["CityGameManager.RewardedTimer.text"], "0");
}

TEST(CitySim, NextButtonStoresTheNextCityLevelAndLoadsTheCity) {
  const json steps = {{{"call", "CityGameManager.NextBtn"}}, Snapshot("next")};
  // The city keys start at 4 and the jungle keys at 1, so a step on the wrong pair would show: the
  // city goes to 5 while CurrentLevel stays at 1.
  const bbtest::SimRun run = bbtest::RunSim(
      {CityArena(1, 1), bbtest::match::Hub(4)},
      Scenario({{"CurrentCityLevel", 4}, {"UnlockedCityLevels", 4}, {"CurrentLevel", 1}, {"UnlockedLevels", 1}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& next = run.Snap("next");
  EXPECT_EQ(next["prefs"]["CurrentCityLevel"], 5);
  EXPECT_EQ(next["prefs"]["UnlockedCityLevels"], 5);
  EXPECT_EQ(next["prefs"]["CurrentLevel"], 1);
  EXPECT_TRUE(Active(next, "LoadingScreen"));
  const auto loads = bbtest::match::OfKind(next, "scene_load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["target"], "City");
  EXPECT_EQ(loads[0]["mode"], "background");
}

TEST(CitySim, UnlockHookUsesTheCityKeysInTheCity) {
  const json steps = {{{"call", "OnEvent.UnlockLvl"}}, {{"snapshot", "after"}}};
  // Both pairs of keys start at 2, so the scene alone decides which one moves: the city's goes to
  // 3, the jungle's stays.
  const bbtest::SimRun run = bbtest::RunSim(
      {CityArena(3, 1, json::object(), {bbtest::arena::Object("Hooks", {bbtest::arena::Component("OnEvent")})}),
       bbtest::match::Hub(4)},
      Scenario({{"CurrentCityLevel", 2}, {"UnlockedCityLevels", 2}, {"CurrentLevel", 2}, {"UnlockedLevels", 2}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_EQ(after["prefs"]["UnlockedCityLevels"], 3);
  EXPECT_EQ(after["prefs"]["UnlockedLevels"], 2);
}

}  // namespace

namespace {

TEST(CitySim, TheShippedReviveOfferHasTheJunglesEmptyingRingAndNoThanksGivesUp) {
  // The path is built from the shared constant, so it follows the panel if that is moved in the
  // scene.
  const std::string ring = std::string("path:") + paths::kRevivePanel + "/Card/Countdown/Ring:Image.fillAmount";
  const json fields = {ring, "CityGameManager.count", "CityGameManager.TimerForRewarded"};
  const json objects = {paths::kRevivePanel, paths::kFailPanel};
  const json steps = {{{"frames", 2}},
                      {{"set", "PlayerMovement.HealthBar.value"}, {"value", 0}},
                      {{"call", "CityGameManager.LooseCheck"}},
                      {{"until", "CityGameManager.count == 1"}, {"timeout", 3}},
                      {{"snapshot", "offer"}, {"get", fields}, {"objects", objects}},
                      {{"wait", 1}},
                      {{"snapshot", "counting"}, {"get", fields}, {"objects", objects}},
                      {{"press", paths::kReviveNoThanks}},
                      {{"frames", 1}},
                      {{"snapshot", "skipped"}, {"get", fields}, {"objects", objects}},
                      {{"wait", 1}},
                      {{"snapshot", "later"}, {"get", fields}}};
  // No scene files are handed in: this runs the shipped scene 4, not a test arena.
  const bbtest::SimRun run = bbtest::RunSim({}, {{"seed", 7}, {"scene", 4}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& offer = run.Snap("offer");
  EXPECT_TRUE(Active(offer, paths::kRevivePanel));
  const double full = offer["fields"][ring].get<double>();
  const double counting = run.Snap("counting")["fields"][ring].get<double>();
  // Only the drop over one second is measured, so the ring need not be full at the first reading.
  // At 0.2 per second a full ring lasts 5 s, the number the countdown starts from.
  EXPECT_NEAR(full - counting, 0.2, 0.03) << "the ring empties at its fill speed, as in the jungle";

  const json& skipped = run.Snap("skipped");
  EXPECT_FALSE(Active(skipped, paths::kRevivePanel));
  EXPECT_TRUE(Active(skipped, paths::kFailPanel));
  EXPECT_EQ(skipped["fields"]["CityGameManager.count"], 0);
  // A countdown still running would have moved the timer during the extra second, so equal values
  // mean that it stopped.
  EXPECT_EQ(run.Snap("later")["fields"]["CityGameManager.TimerForRewarded"],
            skipped["fields"]["CityGameManager.TimerForRewarded"])
      << "the countdown stopped";
}

}  // namespace
