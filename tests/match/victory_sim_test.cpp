// The win path of a jungle level through the real binary: the knock-out count, the 3-second
// wait, the victory (camera, priorities, sound, confetti, buzz, coins, events), the complete
// panel 4.3 s later or the rate-us prompt after level 1, and the double reward.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::match::JungleArena;
using bbtest::match::Scenario;
using Strings = std::vector<std::string>;

// Drives jungle matches through the simulator by calling GameManager and reading the JSON
// snapshots taken between waits. The helpers build step lists and snapshot requests, and the tests
// compare stored coins, fields, object states and recorded events at chosen moments. The order of
// steps matters, because a snapshot shows the state at its own place in the list. In the full win
// test the waits fall just before and just after each delay, so an effect that comes early fails
// as surely as one that comes late.
const json kFields = {"GameManager.EnemyKilled", "GameManager.CoinsScore", "GameManager.gameplayCamera.Priority",
                      "GameManager.endCamera.Priority", "path:Confetti0:ParticleSystem.isPlaying",
                      "path:Confetti1:ParticleSystem.isPlaying", "path:Confetti2:ParticleSystem.isPlaying"};
const json kObjects = {"EndCamera", "Controls", "CompletePanel", "RateUsPanel", "DoubleGot", "ref:GameManager.playerPrefab"};

// Asks for routines and invokes as well as fields and objects, so the same request serves checks
// on a running wait and on a scheduled call.
json Snapshot(const std::string& label) {
  return {{"snapshot", label}, {"get", kFields}, {"objects", {"EndCamera", "Controls", "CompletePanel", "RateUsPanel", "DoubleGot"}},
          {"routines", true}, {"invokes", true}};
}

// Reads the object's own flag. The lookup is on a const json, which needs the key to exist, so ask
// only about objects that the snapshot listed.
bool Active(const json& snapshot, const std::string& object) { return snapshot["objects"][object]["active_self"] == true; }

/// `n` knock-outs reported to the manager.
json KnockOuts(int n) {
  // Starts as an explicit array, so zero knock-outs would still give an empty list and not null.
  json steps = json::array();
  for (int i = 0; i < n; ++i) steps.push_back({{"call", "GameManager.WinCheck"}});
  return steps;
}

// Counted from the third knock-out, the snapshots fall at 0, 2.9, 3.1, 7.2 and 7.4 s. The win
// comes at 3 s and the panel 4.3 s later, at 7.3 s, so each delay is held to within about 0.1 s.
TEST(VictorySim, ThirdKnockOutWinsThreeSecondsLaterAndTheCompletePanelFollows) {
  json steps = KnockOuts(2);
  steps.push_back(Snapshot("two down"));
  steps.push_back({{"call", "GameManager.WinCheck"}});
  // The "won" snapshot lists its own objects because the camera check needs Character2. It leaves
  // out RateUsPanel and DoubleGot, so those can't be checked at that moment.
  for (const json& s : json::array({Snapshot("three down"), {{"wait", 2.9}}, Snapshot("waiting"), {{"wait", 0.2}},
                                    {{"snapshot", "won"}, {"get", kFields},
                                     {"objects", {"EndCamera", "Controls", "CompletePanel", "Character2"}},
                                     {"invokes", true}},
                                    {{"wait", 4.1}}, Snapshot("before panel"), {{"wait", 0.2}}, Snapshot("panel")}))
    steps.push_back(s);
  // Starting from 10 coins shows that the win adds to the balance: 10 + 50 = 60. SelectedPlayer 2
  // is why Character2 and Confetti2 are the ones checked below.
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(5, 3), bbtest::match::Hub()},
                                            Scenario({{"CurrentLevel", 4}, {"TotalCoins", 10}, {"SelectedPlayer", 2}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& two = run.Snap("two down");
  EXPECT_EQ(bbtest::match::LogLines(two, "info", "1Enemy Killed Count"), 1);
  EXPECT_EQ(bbtest::match::LogLines(two, "info", "2Enemy Killed Count"), 1);
  // Two knock-outs must not start the wait, and the third must start exactly one; a second running
  // wait could pay the win twice.
  EXPECT_EQ(bbtest::match::Running(two, "winDelay"), 0);

  const json& three = run.Snap("three down");
  EXPECT_EQ(bbtest::match::LogLines(three, "info", "3Enemy Killed Count"), 1);
  EXPECT_EQ(bbtest::match::Running(three, "winDelay"), 1);

  const json& waiting = run.Snap("waiting");
  // Coins, camera and analytics are all checked 0.1 s before the wait ends, so a victory that does
  // any of these early fails here.
  EXPECT_EQ(waiting["prefs"]["TotalCoins"], 10);
  EXPECT_FALSE(Active(waiting, "EndCamera"));
  EXPECT_TRUE(bbtest::match::AnalyticsNames(waiting).empty());

  const json& won = run.Snap("won");
  EXPECT_EQ(won["prefs"]["TotalCoins"], 60);
  EXPECT_EQ(won["fields"]["GameManager.CoinsScore"], 50);
  EXPECT_EQ(bbtest::match::AnalyticsNames(won), Strings{"Level Completed 4"});
  const auto progression = bbtest::match::OfKind(won, "progression");
  ASSERT_EQ(progression.size(), 1u);
  EXPECT_EQ(progression[0]["status"], "completed");
  // The stage is 5 although CurrentLevel and the event name above say 4. The two reports carry
  // different numbers, and code that made them equal would fail here.
  EXPECT_EQ(progression[0]["stage"], "5");
  EXPECT_EQ(bbtest::match::LogLines(won, "info", "*********you win********"), 1);
  const auto sounds = bbtest::match::OfKind(won, "sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["source"], "WinSound");
  const auto haptics = bbtest::match::OfKind(won, "haptic");
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ(haptics[0]["pattern"], "nope");

  // The victory camera: 12 in front of the player and 14 up, looking at it, and live.
  EXPECT_TRUE(Active(won, "EndCamera"));
  // Both priorities are checked, since the end camera takes over by ranking above the gameplay
  // camera, 11 against 0.
  EXPECT_EQ(won["fields"]["GameManager.gameplayCamera.Priority"], 0);
  EXPECT_EQ(won["fields"]["GameManager.endCamera.Priority"], 11);
  const bbtest::V3 p = bbtest::ToV3(won["objects"]["Character2"]["position"]);
  const bbtest::V3 f = bbtest::ToV3(won["objects"]["Character2"]["forward"]);
  const bbtest::V3 cam = bbtest::ToV3(won["objects"]["EndCamera"]["position"]);
  // For a player at the origin facing +z, the camera belongs at (0, 14, 12).
  EXPECT_NEAR(cam.x, p.x + 12 * f.x, 1e-3);
  EXPECT_NEAR(cam.y, p.y + 12 * f.y + 14, 1e-3);
  EXPECT_NEAR(cam.z, p.z + 12 * f.z, 1e-3);
  const bbtest::V3 look = bbtest::ToV3(won["objects"]["EndCamera"]["forward"]);
  // Forward has length one, so the offset to the player is divided by its length before comparing.
  // In the same example (0, -14, -12) has length 18.44 and gives about (0, -0.76, -0.65).
  const double dx = p.x - cam.x, dy = p.y - cam.y, dz = p.z - cam.z, len = std::sqrt(dx * dx + dy * dy + dz * dz);
  EXPECT_NEAR(look.x, dx / len, 1e-3);
  EXPECT_NEAR(look.y, dy / len, 1e-3);
  EXPECT_NEAR(look.z, dz / len, 1e-3);

  EXPECT_FALSE(Active(won, "Controls")) << "the controls hide for the victory";
  EXPECT_EQ(won["fields"]["path:Confetti2:ParticleSystem.isPlaying"], true) << "the chosen character's confetti";
  EXPECT_EQ(won["fields"]["path:Confetti0:ParticleSystem.isPlaying"], false);
  ASSERT_EQ(won["invokes"].size(), 1u);
  // The name is matched letter for letter, so its spelling here must stay the same as the one the
  // manager schedules.
  EXPECT_EQ(won["invokes"][0]["operation"], "AcitvateCompletePanel");

  EXPECT_FALSE(Active(run.Snap("before panel"), "CompletePanel"));
  const json& panel = run.Snap("panel");
  EXPECT_TRUE(Active(panel, "CompletePanel"));
  // The controls hidden at the victory have to be back by the time the panel is up.
  EXPECT_TRUE(Active(panel, "Controls"));
  EXPECT_FALSE(Active(panel, "RateUsPanel"));
  EXPECT_EQ(panel["prefs"]["TotalCoins"], 60) << "the coins came at the victory, not with the panel";
}

TEST(VictorySim, AfterLevelOneTheRateUsPromptTakesTheCompletePanelsPlace) {
  // The single knock-out already wins here, and 7.5 s covers the 3 s wait and the 4.3 s delay with
  // 0.2 s to spare.
  const json steps = {{{"call", "GameManager.WinCheck"}}, {{"wait", 7.5}}, Snapshot("after")};
  const bbtest::SimRun run =
      bbtest::RunSim({JungleArena(3, 1), bbtest::match::Hub()}, Scenario({{"CurrentLevel", 1}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_TRUE(Active(after, "RateUsPanel"));
  EXPECT_FALSE(Active(after, "CompletePanel"));
}

TEST(VictorySim, CharacterBeyondTheThirdGetsNoConfetti) {
  const json steps = {{{"call", "GameManager.WinCheck"}}, {{"wait", 3.2}}, Snapshot("won")};
  // SelectedPlayer 3 is one past the last confetti index, 2, so the victory has to go through
  // without a system to play.
  const bbtest::SimRun run =
      bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()}, Scenario({{"SelectedPlayer", 3}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& won = run.Snap("won");
  // Shows that the victory really ran; without this check the loop below would also pass if no win
  // had come.
  EXPECT_TRUE(Active(won, "EndCamera"));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(won["fields"]["path:Confetti" + std::to_string(k) + ":ParticleSystem.isPlaying"], false) << k;
}

TEST(VictorySim, DoubleRewardPaysTheLevelsCoinsOnlyForAWatchedVideoAndOnce) {
  // Each case's steps after the win: "x2" presses the button (then waits for the video),
  // "close" and "watch" make later videos end early or play to the end.
  struct Case {
    const char* what;
    bool service;  // the video service is up with a video loaded
    Strings steps;
    int coins;  // TotalCoins at the end, from 0 (the win itself pays 50)
    int shows;  // videos shown
    bool paid;  // the notice shown and the x2 button hidden
  };
  // In the third case the win pays 50, the closed video nothing and the watched one 50, which
  // makes 100 coins from two shows.
  const Case cases[] = {
      {"watched: the level's coins once more", true, {"x2"}, 100, 1, true},
      {"closed early: nothing", true, {"close", "x2"}, 50, 1, false},
      {"closed early, then watched: paid by the watched one", true, {"close", "x2", "watch", "x2"}, 100, 2, true},
      {"pressed again once paid: no second video, nothing more", true, {"x2", "x2", "x2"}, 100, 1, true},
      {"no video service: nothing", false, {"x2", "x2"}, 50, 0, false},
  };
  // The text starts as a dash, so the unpaid cases can show that it was left untouched.
  const json extra = {bbtest::arena::Object("DoubleRewardBtn", {}),
                      bbtest::arena::Object("DoubleGotLine", {bbtest::arena::Component("Text", {{"text", "-"}})})};
  const json wiring = {{"doubleRewardButton", "DoubleRewardBtn"}, {"doubleGotText", "DoubleGotLine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json steps = {{{"call", "GameManager.WinCheck"}}, {{"wait", 3.2}}};
    for (const std::string& step : c.steps) {
      if (step == "x2") {
        steps.push_back({{"call", "GameManager.DoubleReward"}});
        steps.push_back({{"wait", 2}});
      } else {
        // Has to come before the press it is meant for, because it sets how the videos shown after
        // it end.
        steps.push_back({{"ads", {{"watch", step == "close" ? "close" : "complete"}}}});
      }
    }
    steps.push_back({{"snapshot", "after"},
                     {"get", {"GameManager.CoinsScore", "path:DoubleGotLine:Text.text"}},
                     {"objects", {"DoubleGot", "DoubleRewardBtn"}}});
    const bbtest::SimRun run =
        bbtest::RunSim({JungleArena(1, 1, wiring, {extra.begin(), extra.end()}), bbtest::match::Hub()},
                       Scenario(json::object(), steps, c.service));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& after = run.Snap("after");
    EXPECT_EQ(after["prefs"]["TotalCoins"], c.coins);
    // The score stays at 50 even when the balance reaches 100: the reward adds the level's coins
    // to the balance and doesn't double the score itself.
    EXPECT_EQ(after["fields"]["GameManager.CoinsScore"], 50);
    EXPECT_EQ(Active(after, "DoubleGot"), c.paid);
    EXPECT_EQ(Active(after, "DoubleRewardBtn"), !c.paid) << "the button goes once the coins are paid";
    EXPECT_EQ(after["fields"]["path:DoubleGotLine:Text.text"], c.paid ? "+50 coins added!" : "-");
    int shows = 0;
    // Other ad events share this kind, so only the show requests are counted, each comparison
    // adding 0 or 1.
    for (const json& e : bbtest::match::OfKind(after, "ad")) shows += e["request"] == "show";
    EXPECT_EQ(shows, c.shows);
  }
}

}  // namespace

namespace {

// Calls ProceedeWin directly, which skips the knock-out count and the 3-second wait, so the
// snapshot can follow with no wait step in between.
TEST(VictorySim, VictoryTurnsThePlayerFromIdleToTheWinDance) {
  // Read in the step of the victory itself, before the controller takes the trigger (and before
  // the player's own frame step sets "idle" again for a standing fighter).
  const json steps = {{{"call", "GameManager.ProceedeWin"}},
                      {{"snapshot", "won"}, {"get", {"PlayerMovement.animator.Win", "PlayerMovement.animator.idle"}}}};
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& won = run.Snap("won");
  EXPECT_EQ(won["fields"]["PlayerMovement.animator.Win"], true);
  EXPECT_EQ(won["fields"]["PlayerMovement.animator.idle"], false);
}

}  // namespace
