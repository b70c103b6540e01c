// The player's growth through the real binary: bananas (the score up by ten, then the growth
// step, as eating does) swap the fighter's forms at the score thresholds and tween its scale in
// between; in the last form the power-up button and a watched video make it big for the twenty
// seconds its timer lasts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

/// Every growth, power-up and shrink tween lasts 4 s; snapshots wait a little longer.
constexpr double kTweenSeconds = 4.0;
constexpr double kSettle = 4.2;
constexpr double kFrame = 1.0 / 60;

/// The fighter with `forms`, the thresholds 30 and 60, the power-up button (hidden until the
/// last form offers it) and its timer image.
std::vector<bbtest::SceneFile> GrowthArena(const std::vector<std::string>& forms) {
  const json growth = {{"Score", {30, 60}}, {"timer", "Timer"}, {"Powerup", "PowerUpBtn"}};
  json timer = arena::Object("Timer", {arena::Component("Image", {{"filled", true}})});
  return {{"09_growth_arena.json",
           arena::SceneText(9, "GrowthArena",
                            {arena::Ground(), arena::Joystick(), arena::Player(json::object(), forms, growth),
                             arena::Controls(), arena::ActionButton("PowerUpBtn", "PowerUp", false), timer})}};
}

/// One banana eaten: the score goes up, then the growth step runs.
json Banana(int score) {
  return json::array({{{"set", "PlayerMovement.Score"}, {"value", score}}, {{"call", "Enavling_Chracter.CheckState"}}});
}

double Scale(const json& snapshot) { return snapshot["objects"]["player"]["scale"][0].get<double>(); }

const json kFields = {"Enavling_Chracter.size", "Enavling_Chracter.index", "Enavling_Chracter.powerup",
                      "Enavling_Chracter.timer.fillAmount"};
const json kObjects = {"player", "player/Small", "player/Mid", "player/Big", "PowerUpBtn"};

TEST(GrowthSim, BananasSwapFormsAtTheThresholdsAndTweenTheScaleBetween) {
  // Three forms, thresholds 30 and 60: the third and sixth bananas swap the form and leave the
  // scale alone; the others tween the scale to the size class (3.5 first) and raise it by 0.5.
  // In the last form a banana offers the power-up instead.
  struct Eaten {
    int score;
    int index;
    const char* shown;
    double scale;  // after the tween
    double size;   // the next tween's target
  };
  const Eaten bananas[] = {
      {10, 0, "player/Small", 3.5, 4.0}, {20, 0, "player/Small", 4.0, 4.5}, {30, 1, "player/Mid", 4.0, 4.5},
      {40, 1, "player/Mid", 4.5, 5.0},   {50, 1, "player/Mid", 5.0, 5.5},   {60, 2, "player/Big", 5.0, 5.5},
      {70, 2, "player/Big", 5.0, 5.5},
  };
  json steps = json::array();
  for (const Eaten& b : bananas) {
    for (const json& step : Banana(b.score)) steps.push_back(step);
    const std::string label = std::to_string(b.score);
    steps.push_back({{"wait", kTweenSeconds / 2}});
    steps.push_back({{"snapshot", label + " half-way"}, {"get", kFields}, {"objects", kObjects}});
    steps.push_back({{"wait", kSettle - kTweenSeconds / 2}});
    steps.push_back({{"snapshot", label}, {"get", kFields}, {"objects", kObjects}});
  }
  const bbtest::SimRun run =
      bbtest::RunSim(GrowthArena({"Small", "Mid", "Big"}), {{"scene", 9}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  double before = 1.0;  // the scene's scale
  for (const Eaten& b : bananas) {
    SCOPED_TRACE("score " + std::to_string(b.score));
    const json& half = run.Snap(std::to_string(b.score) + " half-way");
    const json& s = run.Snap(std::to_string(b.score));
    EXPECT_EQ(s["fields"]["Enavling_Chracter.index"], b.index);
    EXPECT_NEAR(s["fields"]["Enavling_Chracter.size"].get<double>(), b.size, 1e-6);
    for (const char* form : {"player/Small", "player/Mid", "player/Big"})
      EXPECT_EQ(s["objects"][form]["active_self"], std::string(form) == b.shown) << form;
    EXPECT_NEAR(Scale(s), b.scale, 1e-4);
    EXPECT_EQ(s["objects"]["player"]["scale"][1], s["objects"]["player"]["scale"][0]) << "grows evenly";
    if (b.scale > before) {
      EXPECT_GT(Scale(half), before + 0.1) << "a tween, under way half-way through";
      EXPECT_LT(Scale(half), b.scale - 0.1);
    } else {
      EXPECT_NEAR(Scale(half), before, 1e-4);
    }
    // The offer shows only once a banana is eaten in the last form.
    EXPECT_EQ(s["objects"]["PowerUpBtn"]["active_self"], b.score == 70);
    before = b.scale;
  }
}

TEST(GrowthSim, PowerUpBoughtWithAWatchedVideoLastsTheTimersTwentySecondsThenSettlesAtFiveAndAHalf) {
  // With a single form the fighter is in its last form from the start, so the first banana
  // offers the power-up. Its button asks for the video; a video watched to the end starts the
  // power-up (scale 7) and the timer drains by 0.05 a second of game time; when it is empty the
  // fighter tweens to 5.5 and the offer goes. A video closed half-way buys nothing.
  struct Case {
    const char* what;
    const char* watch;
    bool powered;
  };
  const Case cases[] = {{"watched to the end", "complete", true}, {"closed half-way", "close", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json steps = {{{"call", "AdsManagerWrapper.initialize"}, {"args", {true}}}, {{"wait", 2}}};
    for (const json& step : Banana(10)) steps.push_back(step);
    for (const json& step : json::array({
             {{"frames", 1}},
             {{"snapshot", "offered"}, {"get", kFields}, {"objects", kObjects}},
             {{"press", "PowerUpBtn"}},
             {{"wait", 0.3}},  // the video plays for 0.2 s
             {{"snapshot", "video over"}, {"get", kFields}, {"objects", kObjects}},
             {{"wait", kSettle}},
             {{"snapshot", "big"}, {"get", kFields}, {"objects", kObjects}},
         }))
      steps.push_back(step);
    if (c.powered) {
      steps.push_back({{"until", "Enavling_Chracter.powerup == false"}, {"timeout", 25}});
      steps.push_back({{"snapshot", "spent"}, {"get", kFields}, {"objects", kObjects}});
      steps.push_back({{"wait", kSettle}});
      steps.push_back({{"snapshot", "settled"}, {"get", kFields}, {"objects", kObjects}});
    }
    const bbtest::SimRun run = bbtest::RunSim(
        GrowthArena({"Small"}),
        {{"scene", 9}, {"services", {{"ads", {{"watch", c.watch}, {"video_seconds", 0.2}}}}}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

    const json& offered = run.Snap("offered");
    EXPECT_EQ(offered["objects"]["PowerUpBtn"]["active_self"], true);
    EXPECT_NEAR(Scale(offered), 1.0, 1e-6) << "the last form does not grow";

    const json& over = run.Snap("video over");
    EXPECT_EQ(over["fields"]["Enavling_Chracter.powerup"], c.powered);
    const json& big = run.Snap("big");
    if (!c.powered) {
      EXPECT_NEAR(Scale(big), 1.0, 1e-6);
      EXPECT_EQ(big["fields"]["Enavling_Chracter.timer.fillAmount"], 1.0) << "the timer waits for a power-up";
      continue;
    }
    EXPECT_NEAR(Scale(big), 7.0, 1e-4);
    EXPECT_EQ(big["fields"]["Enavling_Chracter.powerup"], true);
    // The drained fill dates the reward: shortly after the 0.2 s video that the press started.
    const double fillOver = over["fields"]["Enavling_Chracter.timer.fillAmount"].get<double>();
    const double started = over["game_time"].get<double>() - (1.0 - fillOver) / 0.05;
    EXPECT_NEAR(started, offered["game_time"].get<double>() + 0.2, 3 * kFrame);
    EXPECT_NEAR(big["fields"]["Enavling_Chracter.timer.fillAmount"].get<double>(),
                1.0 - 0.05 * (big["game_time"].get<double>() - started), 1e-4)
        << "drains by 0.05 a second";

    const json& spent = run.Snap("spent");
    EXPECT_EQ(spent["fields"]["Enavling_Chracter.timer.fillAmount"], 0.0);
    EXPECT_NEAR(spent["fields"]["Enavling_Chracter.size"].get<double>(), 5.5, 1e-6);
    EXPECT_EQ(spent["objects"]["PowerUpBtn"]["active_self"], false) << "the offer goes with the power-up";
    // Twenty seconds of game time, and one more frame to see the empty timer.
    EXPECT_NEAR(spent["game_time"].get<double>() - started, 20.0 + kFrame, 2 * kFrame);

    const json& settled = run.Snap("settled");
    EXPECT_NEAR(Scale(settled), 5.5, 1e-4);
    EXPECT_EQ(settled["fields"]["Enavling_Chracter.powerup"], false);
  }
}

}  // namespace
