// The player's fighter through the real binary: steering by the stick (speed and the capped
// turn), the attack window that the punch button opens, the upper-punch button with and
// without a rewarded video, and frozen time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

constexpr double kWalkspeed = 5;
/// One frame at the runner's 60 frames a second.
constexpr double kFrame = 1.0 / 60;
/// The fighter's turning speed, degrees per second.
constexpr double kTurnRate = 700;

/// The fighter with a joystick, the punch button and the upper-punch button (an image whose
/// sprite the first upper punch swaps to "star").
std::vector<bbtest::SceneFile> PlayerArena() {
  const json movement = {{"Walkspeed", kWalkspeed}, {"PunchBtnImg", "UpperPunchBtn"}, {"NewPunchBtnImg", "star"}};
  return {{"09_player_arena.json",
           arena::SceneText(9, "PlayerArena",
                            {arena::Ground(), arena::Joystick(), arena::Player(movement), arena::Controls(),
                             arena::ActionButton("PunchBtn", "Punch"),
                             arena::ActionButton("UpperPunchBtn", "UpperPunch", true, "circle")})}};
}

/// Whether the snapshot's events hold an ad request of this kind.
bool HasAdRequest(const json& snapshot, const std::string& request) {
  for (const auto& e : snapshot["events"])
    if (e["kind"] == "ad" && e["request"] == request) return true;
  return false;
}

/// How many routines of this name the snapshot lists as running.
int Running(const json& snapshot, const std::string& routine) {
  return static_cast<int>(std::count_if(snapshot["routines"].begin(), snapshot["routines"].end(),
                                        [&](const json& r) { return r["routine"] == routine; }));
}

TEST(PlayerSim, StickSetsTheVelocityAndTurnsTheFighterAtSevenHundredDegreesASecond) {
  struct Case {
    const char* what;
    double x, y;
  };
  const Case cases[] = {
      {"full right", 1, 0},   {"half right: half the speed", 0.5, 0}, {"full left: turns the other way", -1, 0},
      {"straight back", 0, -1}, {"forward right: lands on 36.87 degrees in the fourth frame", 0.6, 0.8},
  };
  const json fields = {"PlayerMovement.rb.velocity", "PlayerMovement.animator.WalkSpeed", "PlayerMovement.animator.Walk"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json steps = {{{"frames", 1}}, {{"snapshot", "standing"}, {"get", fields}, {"objects", {"player"}}}, {{"stick", {c.x, c.y}}}};
    for (int n = 1; n <= 4; ++n) {
      steps.push_back({{"frames", 1}});
      steps.push_back({{"snapshot", std::to_string(n)}, {"get", fields}, {"objects", {"player"}}});
    }
    steps.push_back({{"frames", 36}});
    steps.push_back({{"snapshot", "settled"}, {"get", fields}, {"objects", {"player"}}});
    const bbtest::SimRun run = bbtest::RunSim(PlayerArena(), {{"scene", 9}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

    const json& standing = run.Snap("standing");
    EXPECT_EQ(standing["fields"]["PlayerMovement.rb.velocity"], json({0.0, 0.0, 0.0}));
    EXPECT_EQ(standing["fields"]["PlayerMovement.animator.WalkSpeed"], 0.0);
    const double start = bbtest::YawOf(standing["objects"]["player"]["forward"]);
    EXPECT_NEAR(start, 0.0, 1e-4) << "the scene's facing, +Z";

    const double target = std::atan2(c.x, c.y) * 57.29577951308232;
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE("frame " + std::to_string(n));
      const json& s = run.Snap(std::to_string(n));
      const bbtest::V3 v = bbtest::ToV3(s["fields"]["PlayerMovement.rb.velocity"]);
      EXPECT_NEAR(v.x, c.x * kWalkspeed, 1e-5);
      EXPECT_EQ(v.y, 0.0);
      EXPECT_NEAR(v.z, c.y * kWalkspeed, 1e-5);
      // The animation walks at full speed whatever the deflection.
      EXPECT_EQ(s["fields"]["PlayerMovement.animator.WalkSpeed"], kWalkspeed);
      EXPECT_EQ(s["fields"]["PlayerMovement.animator.Walk"], true);
      // The turn so far: the rate times the time the stick has been held, never past the target.
      const double turned = bbtest::Turn(start, bbtest::YawOf(s["objects"]["player"]["forward"]));
      const double expected = std::min(kTurnRate * n * kFrame, std::fabs(target));
      EXPECT_NEAR(std::fabs(turned), expected, 1e-2);
      if (std::fabs(target) < 179) {
        EXPECT_EQ(turned > 0, target > 0) << "the shorter way round";
      }
    }
    const json& settled = run.Snap("settled");
    EXPECT_NEAR(std::fabs(bbtest::Turn(target, bbtest::YawOf(settled["objects"]["player"]["forward"]))), 0.0, 1e-3);
    EXPECT_NEAR(settled["objects"]["player"]["position"][1].get<double>(), 0.5, 1e-2) << "walks on the ground";
  }
}

TEST(PlayerSim, PunchPressesCloseTheWindowWhenTheOldestOpenPunchEnds) {
  // Each press opens the window and starts a half-second routine that closes it; a later press
  // does not cancel the earlier routine. So the window shuts half a second after the first
  // press even when a second one came 0.3 s later (at 0.6 s the second press's routine still
  // runs, but the window is already shut and stays shut past its end at 0.8 s), and a third
  // press at 0.6 s is cut short at 0.8 s by the second press's routine. That is how the game
  // has always played; frames are counted from the first press (60 a second).
  struct Sample {
    int frame;
    bool open;
    int routines;  // PunchingSystem routines still running
  };
  struct Case {
    const char* what;
    std::set<int> presses;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {"one press: open for half a second", {0}, {{0, true, 1}, {29, true, 1}, {30, false, 0}}},
      {"two presses 0.3 s apart: shut at 0.5 s, still shut at 0.6 and 0.85 s",
       {0, 18},
       {{18, true, 2}, {29, true, 2}, {30, false, 1}, {36, false, 1}, {48, false, 0}, {51, false, 0}}},
      {"a third press at 0.6 s: shut again at 0.8 s by the second press's routine",
       {0, 18, 36},
       {{30, false, 1}, {36, true, 2}, {47, true, 2}, {48, false, 1}, {65, false, 1}, {66, false, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<int, const Sample*> at;
    for (const Sample& s : c.samples) at[s.frame] = &s;
    std::set<int> frames = c.presses;
    for (const Sample& s : c.samples) frames.insert(s.frame);
    json steps = {{{"frames", 2}}};
    int now = 0;
    for (int f : frames) {
      if (f > now) steps.push_back({{"frames", f - now}});
      now = f;
      if (c.presses.count(f)) steps.push_back({{"press", "PunchBtn"}});
      if (at.count(f))
        steps.push_back({{"snapshot", std::to_string(f)},
                         {"get", {"PlayerMovement.check", "PlayerMovement.animator.Attack"}},
                         {"routines", true}});
    }
    const bbtest::SimRun run = bbtest::RunSim(PlayerArena(), {{"scene", 9}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    for (const Sample& s : c.samples) {
      SCOPED_TRACE("frame " + std::to_string(s.frame) + " after the first press");
      const json& snap = run.Snap(std::to_string(s.frame));
      EXPECT_EQ(snap["fields"]["PlayerMovement.check"], s.open);
      EXPECT_EQ(snap["fields"]["PlayerMovement.animator.Attack"], s.open) << "the attack plays while the window is open";
      EXPECT_EQ(Running(snap, "PunchingSystem"), s.routines);
    }
  }
}

TEST(PlayerSim, FirstUpperPunchOffersTheVideoAndOnlyItsRewardPunches) {
  // The first press in a scene re-skins the button and asks for the video; the reward (a video
  // watched to the end) comes back as an upper punch. Without a reward the press only unlocks
  // the button, and the second press punches at once without asking again.
  struct Case {
    const char* what;
    json ads;
    bool start;     // the service is started, as the consent screen will do
    bool shows;     // a video was loaded, so the press shows it
    bool rewarded;  // and it is watched to the end
  };
  const Case cases[] = {
      {"service never started", json::object(), false, false, false},
      {"service never ready", {{"ready", false}}, true, false, false},
      {"no video to fill the request", {{"fill", false}}, true, false, false},
      {"video closed half-way", {{"watch", "close"}}, true, true, false},
      {"video watched to the end", {{"watch", "complete"}}, true, true, true},
  };
  const json fields = {"PlayerMovement.check", "PlayerMovement.animator.UpperPunch", "PlayerMovement.UpperPunchCount",
                       "PlayerMovement.PunchBtnImg.sprite"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json ads = c.ads;
    ads["video_seconds"] = 0.2;
    json steps = json::array();
    if (c.start) steps.push_back({{"call", "AdsManagerWrapper.initialize"}, {"args", {true}}});
    for (const json& step : json::array({
             {{"wait", 2}},  // initialised after 0.5 s, the first video loaded a second later
             {{"snapshot", "before"}, {"get", fields}},
             {{"press", "UpperPunchBtn"}},
             {{"snapshot", "pressed"}, {"get", fields}},
             {{"wait", 0.3}},
             {{"snapshot", "video over"}, {"get", fields}},
             {{"wait", 0.6}},
             {{"snapshot", "shut"}, {"get", fields}},
             {{"press", "UpperPunchBtn"}},
             {{"snapshot", "second"}, {"get", fields}},
         }))
      steps.push_back(step);
    const bbtest::SimRun run =
        bbtest::RunSim(PlayerArena(), {{"scene", 9}, {"services", {{"ads", ads}}}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

    const json& before = run.Snap("before")["fields"];
    EXPECT_EQ(before["PlayerMovement.PunchBtnImg.sprite"], "circle");
    EXPECT_EQ(before["PlayerMovement.UpperPunchCount"], 0);

    const json& pressed = run.Snap("pressed");
    EXPECT_EQ(pressed["fields"]["PlayerMovement.PunchBtnImg.sprite"], "star") << "re-skinned by the first press";
    EXPECT_EQ(pressed["fields"]["PlayerMovement.UpperPunchCount"], 1);
    EXPECT_EQ(pressed["fields"]["PlayerMovement.check"], false) << "the first press itself does not punch";
    EXPECT_EQ(pressed["fields"]["PlayerMovement.animator.UpperPunch"], false);
    EXPECT_EQ(HasAdRequest(pressed, "show"), c.shows);

    const json& over = run.Snap("video over");
    EXPECT_EQ(HasAdRequest(over, "reward"), c.rewarded);
    EXPECT_EQ(over["fields"]["PlayerMovement.check"], c.rewarded);
    EXPECT_EQ(over["fields"]["PlayerMovement.animator.UpperPunch"], c.rewarded);

    EXPECT_EQ(run.Snap("shut")["fields"]["PlayerMovement.check"], false);

    const json& second = run.Snap("second");
    EXPECT_EQ(second["fields"]["PlayerMovement.check"], true);
    EXPECT_EQ(second["fields"]["PlayerMovement.animator.UpperPunch"], true);
    EXPECT_EQ(second["fields"]["PlayerMovement.PunchBtnImg.sprite"], "star");
    EXPECT_FALSE(HasAdRequest(second, "show")) << "an unlocked button asks for no video";
  }
}

TEST(PlayerSim, FrozenTimeHoldsTheFacingAndTheOpenWindowUntilTimeRunsAgain) {
  const json fields = {"PlayerMovement.check", "PlayerMovement.animator.Attack", "PlayerMovement.rb.velocity"};
  const json steps = {
      {{"frames", 2}},
      {{"press", "PunchBtn"}},
      {{"snapshot", "pressed"}},
      {{"frames", 6}},
      {{"snapshot", "before freeze"}, {"get", fields}, {"objects", {"player"}}},
      {{"set", "Time.timeScale"}, {"value", 0}},
      {{"stick", {1, 0}}},
      {{"wait", 1.5}},
      {{"snapshot", "frozen"}, {"get", fields}, {"objects", {"player"}}, {"routines", true}},
      {{"set", "Time.timeScale"}, {"value", 1}},
      {{"frames", 3}},
      {{"snapshot", "turning again"}, {"get", fields}, {"objects", {"player"}}},
      {{"frames", 20}},
      {{"snapshot", "last open frame"}, {"get", fields}},
      {{"frames", 1}},
      {{"snapshot", "shut"}, {"get", fields}},
  };
  const bbtest::SimRun run = bbtest::RunSim(PlayerArena(), {{"scene", 9}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const double pressedAt = run.Snap("pressed")["game_time"].get<double>();
  const double pressedReal = run.Snap("pressed")["real_time"].get<double>();

  const json& before = run.Snap("before freeze");
  const json& frozen = run.Snap("frozen");
  EXPECT_EQ(frozen["time_scale"], 0.0);
  EXPECT_EQ(frozen["game_time"], before["game_time"]);
  EXPECT_GT(frozen["real_time"].get<double>() - pressedReal, 1.5) << "well past half a second of real time";
  EXPECT_EQ(frozen["fields"]["PlayerMovement.check"], true) << "the window waits for game time";
  EXPECT_EQ(frozen["fields"]["PlayerMovement.animator.Attack"], true);
  EXPECT_EQ(Running(frozen, "PunchingSystem"), 1);
  // The held stick neither turns the fighter (the turn is speed times the frame's game time)
  // nor moves it: the game still writes the walking velocity into the body, but the physics
  // steps on scaled time and takes none while the clock stands.
  EXPECT_EQ(frozen["objects"]["player"]["forward"], before["objects"]["player"]["forward"]);
  EXPECT_EQ(frozen["objects"]["player"]["position"], before["objects"]["player"]["position"]);
  EXPECT_EQ(frozen["fields"]["PlayerMovement.rb.velocity"], json({kWalkspeed, 0.0, 0.0}));

  const json& turning = run.Snap("turning again");
  EXPECT_NEAR(bbtest::YawOf(turning["objects"]["player"]["forward"]), kTurnRate * 3 * kFrame, 1e-2);
  EXPECT_GT(turning["objects"]["player"]["position"][0].get<double>(),
            before["objects"]["player"]["position"][0].get<double>());

  // Half a second of game time after the press, however long the freeze lasted.
  const json& open = run.Snap("last open frame");
  EXPECT_EQ(open["fields"]["PlayerMovement.check"], true);
  EXPECT_NEAR(open["game_time"].get<double>() - pressedAt, 0.5 - kFrame, 1e-6);
  const json& shut = run.Snap("shut");
  EXPECT_EQ(shut["fields"]["PlayerMovement.check"], false);
  EXPECT_EQ(shut["fields"]["PlayerMovement.animator.Attack"], false);
  EXPECT_NEAR(shut["game_time"].get<double>() - pressedAt, 0.5, 1e-6);
}

}  // namespace
