// The review stand-in and the device clock as a run wires them: a review asked for by a game
// component, answered by the "services.review" setting and shown on the panel the run keeps;
// the clock a scenario sets, which the next run in the same process does not inherit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/scenario_runner.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/review.h"
#include "platform/time.h"

namespace bb {
namespace {

using nlohmann::json;

/// Asks the store for a review and launches it when granted, as the rate-us prompt does, and
/// writes down how each step ended.
class Reviewer : public Component {
 public:
  std::string outcome = "not asked";
  void Ask() {
    auto manager = Review().CreateManager();
    // The request callback captures this weak pointer, so it does not itself keep the manager
    // alive; if the manager is gone when the answer comes, lock() gives null and the flow ends
    // there.
    std::weak_ptr<ReviewManager> weak = manager;
    outcome = "asked";
    manager->RequestReviewFlow([self = Ref<Reviewer>(this), weak](ReviewErrorCode code, ReviewInfo info) {
      Reviewer* owner = self.get();
      if (!owner) return;
      // Written ahead of the check, so a refusal is what stays: the "refused" case ends as
      // "request ErrorRequestingFlow".
      owner->outcome = "request " + std::string(ReviewErrorCodeName(code));
      auto granted = weak.lock();
      if (code != ReviewErrorCode::NoError || !granted) return;
      // Set before the launch call, because a callback run inside that call would otherwise have
      // its "launch ..." text overwritten.
      owner->outcome = "launched";
      granted->LaunchReviewFlow(info, [self](ReviewErrorCode launched) {
        if (Reviewer* owner = self.get()) owner->outcome = "launch " + std::string(ReviewErrorCodeName(launched));
      });
    });
  }
};

// Gives each test its own copy of the assets with one more scene, index 5, whose "Prompt" object
// carries a Reviewer. The runs of one test share the data folder under dir_.
class OutsideServicesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb-outside-run-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so dir_ takes the path only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::copy(BB_ASSETS_DIR, dir_ / "assets", std::filesystem::copy_options::recursive);
    std::ofstream(dir_ / "assets" / "scenes" / "05_test.json") << R"({"index": 5, "name": "Test", "objects": [
      {"name": "Prompt", "components": [{"type": "Reviewer"}]}]})";
    setenv("BB_ASSETS", (dir_ / "assets").c_str(), 1);
    // The scene names the type and the scenarios use "Reviewer.Ask" and "Reviewer.outcome", so all
    // three are registered before a run starts.
    TypeRegistry::Global()
        .Register<Reviewer>("Reviewer")
        .Field("outcome", &Reviewer::outcome)
        .Op("Ask", &Reviewer::Ask);
  }
  void TearDown() override {
    unsetenv("BB_ASSETS");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A non-zero exit fails the test without stopping it, and the report is still returned for the
  // checks that follow.
  json Run(const json& scenario) {
    auto outcome = RunScenario(ParseScenario(scenario), dir_ / "data");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report.dump(2);
    return json::parse(outcome.report.dump());
  }
  std::filesystem::path dir_;
};

std::vector<std::string> ReviewRequests(const json& snapshot) {
  std::vector<std::string> out;
  for (const auto& e : snapshot["events"])
    if (e["kind"] == "review") out.push_back(e["request"]);
  return out;
}

TEST_F(OutsideServicesRunTest, AReviewIsAnsweredByTheSettingAndShownOnThePanel) {
  struct Case {
    const char* name;
    json review;       // services.review
    json afterShown;   // steps once the panel would show
    const char* outcome;
    std::vector<std::string> requests;
  };
  // In "nobody answers" the times decide: the panel comes up about 0.25 s after the call, the
  // first snapshot is at 0.5 s, close_after 1 closes the panel at about 1.25 s, and the second
  // snapshot is at 2 s.
  const std::vector<Case> cases = {
      {"refused", {{"ok", false}}, json::array(), "request ErrorRequestingFlow", {"flow"}},
      {"submitted", {{"ok", true}},
       {{{"press", "ReviewStar4"}}, {{"press", "ReviewSubmitBtn"}}, {{"frames", 1}}},
       "launch NoError", {"flow", "launch"}},
      {"not now", {{"ok", true}}, {{{"press", "ReviewNotNowBtn"}}, {{"frames", 1}}}, "launch NoError",
       {"flow", "launch"}},
      {"nobody answers", {{"ok", true}, {"close_after", 1}}, {{{"wait", 1.5}}}, "launch NoError",
       {"flow", "launch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json review = c.review;
    // Shorter than the 0.5 s wait below, so the answer has come by the "shown" snapshot.
    review["delay"] = 0.25;
    json steps = {{{"call", "Reviewer.Ask"}},
                  {{"wait", 0.5}},
                  {{"snapshot", "shown"}, {"get", {"Reviewer.outcome"}}, {"objects", {"ReviewPanel/Panel"}}}};
    for (const auto& step : c.afterShown) steps.push_back(step);
    steps.push_back({{"snapshot", "closed"}, {"get", {"Reviewer.outcome"}}, {"objects", {"ReviewPanel/Panel"}}});
    const json report = Run({{"scene", 5}, {"services", {{"review", review}}}, {"steps", steps}});
    const json& shown = report["snapshots"][0];
    const json& closed = report["snapshots"][1];
    const bool granted = c.review["ok"] == true;
    EXPECT_EQ(shown["objects"]["ReviewPanel/Panel"]["active"], granted);
    EXPECT_EQ(closed["objects"]["ReviewPanel/Panel"]["active"], false);
    EXPECT_EQ(closed["fields"]["Reviewer.outcome"], c.outcome);
    // The two snapshots' requests are joined in order. Since "flow" is expected once, a snapshot
    // must hold only the events since the one before it.
    std::vector<std::string> requests = ReviewRequests(shown);
    for (const auto& r : ReviewRequests(closed)) requests.push_back(r);
    EXPECT_EQ(requests, c.requests);
  }
}

TEST_F(OutsideServicesRunTest, TheClockOfOneRunIsNotTheNextOnes) {
  // 09:00 on the 23rd plus 30 hours is 15:00 on the 24th; the +05:00 offset must stay as it was
  // set.
  const json set = Run({{"services", {{"clock", "2026-12-23T09:00:00+05:00"}}},
                        {"steps", {{{"clock", "+30h"}}, {{"snapshot", "s"}, {"get", {"DeviceTime.now"}}}}}});
  EXPECT_EQ(set["snapshots"][0]["fields"]["DeviceTime.now"], "2026-12-24T15:00:00.0000000+05:00");

  const json real = Run({{"steps", {{{"snapshot", "s"}, {"get", {"DeviceTime.now"}}}}}});
  const auto read = DeviceTime::ParseRoundTrip(real["snapshots"][0]["fields"]["DeviceTime.now"].get<std::string>());
  ASSERT_TRUE(read);
  const auto system = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // The units are microseconds, so the bound is one minute, which leaves room for the time between
  // the snapshot and this reading.
  EXPECT_LT(std::abs(read->unixMicroseconds - system), 60LL * 1000000) << "the real clock, unmoved";
}

}  // namespace
}  // namespace bb
