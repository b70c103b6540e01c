// The endless spin through the real binary: a spinner in a scene file of our own turns at the
// loop's angle over its duration, every quarter second alike, across the loop's restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

TEST(RotateSim, SpinsAtTheLoopsAngleOverItsDurationAcrossLoops) {
  // A pose alone cannot tell one turn from two, so the heading is read every quarter second and
  // each step taken the shorter way round (every step here is under half a turn), then summed.
  struct Case {
    const char* what;
    double yaw;       // rotationAxis.y: degrees of one loop
    double duration;  // seconds of one loop
  };
  const Case cases[] = {
      {"720 in 2 s: two turns a loop", 720, 2},
      {"360 in 2 s: the default", 360, 2},
      {"-360 in 1 s: the other way", -360, 1},
  };
  constexpr int kSteps = 10;  // 2.5 s: past the end of the first loop of each
  constexpr double kStep = 0.25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json spinner =
        arena::Object("Spinner", {arena::Component("rotate", {{"rotationAxis", {0, c.yaw, 0}}, {"duration", c.duration}})});
    json steps = {{{"frames", 1}}};
    for (int i = 0; i <= kSteps; ++i) {
      steps.push_back({{"snapshot", std::to_string(i)}, {"objects", {"Spinner"}}});
      steps.push_back({{"wait", kStep}});
    }
    const bbtest::SimRun run = bbtest::RunSim({{"12_spin.json", arena::SceneText(12, "Spin", {spinner})}},
                                              {{"scene", 12}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

    const double rate = c.yaw / c.duration;
    double total = 0;
    double last = bbtest::YawOf(run.Snap("0")["objects"]["Spinner"]["forward"]);
    for (int i = 1; i <= kSteps; ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const json& s = run.Snap(std::to_string(i));
      const json& forward = s["objects"]["Spinner"]["forward"];
      EXPECT_NEAR(forward[1].get<double>(), 0.0, 1e-5) << "about the vertical axis only";
      const double now = bbtest::YawOf(forward);
      const double step = bbtest::Turn(last, now);
      EXPECT_NEAR(step, rate * kStep, 0.05);
      total += step;
      last = now;
    }
    EXPECT_NEAR(total, rate * kStep * kSteps, 0.5);
  }
}

}  // namespace
