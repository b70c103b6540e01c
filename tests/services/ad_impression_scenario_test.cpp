// End to end: the first scene's long-lived services in the real binary, driven by a scenario.
// A scenario hands no callback to ShowRewardedVideo: called by name the video plays and its
// reward goes to nobody, which is all that a revenue report needs.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// One run of the real binary in a temporary folder of its own. Go writes the scenario and runs the
// program to its end, and only then do Report and DataFile have anything to read. Keep dir as the
// first member: members are initialised in order of declaration, and both data and report are
// built from its path.
struct Sim {
  bbtest::TempDir dir;
  std::filesystem::path data = dir.path() / "data";
  std::filesystem::path report = dir.path() / "report.json";

  bbtest::RunResult Go(const json& scenario) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the program is started to read it.
    std::ofstream(dir.path() / "scenario.json") << scenario.dump();
    return bbtest::Run({"sim", (dir.path() / "scenario.json").string(), "--out", report.string(), "--data-dir",
                        data.string()},
                       dir.path());
  }
  json Report() const { return json::parse(bbtest::ReadFile(report)); }
  // Reads one JSON value per line. The ordered type keeps the keys as written, where plain json
  // would sort them and hide a wrong parameter order. A file that is absent gives an empty list,
  // so the size checks in the tests catch it.
  std::vector<nlohmann::ordered_json> DataFile(const std::string& name) const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(data / name);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
};

/// Scene 0 with both services up and a video loaded, then `more` steps.
json Scenario(const json& more) {
  // The snapshot that ends these common steps takes index 0 in the report, so a test's own
  // snapshots start at index 1.
  json steps = {
      {{"call", "AdsManagerWrapper.initialize"}, {"args", {false}}},
      {{"until", "AnalyticsInitialization.analyticsInitialized == true"}, {"timeout", 5}},
      {{"until", "AdsManagerWrapper.IsRewardedVideoAvailable == true"}, {"timeout", 5}},
      {{"snapshot", "ready"}, {"get", {"AdsManagerWrapper.InitSucceded", "AnalyticsInitialization.dependencyStatus"}}},
  };
  for (const auto& step : more) steps.push_back(step);
  // The video lasts 1.0 second, which is why the tests wait 1.5 before they look at what came
  // after it.
  return {{"scene", 0},
          {"services", {{"ads", {{"fill", true}, {"watch", "complete"}, {"video_seconds", 1.0}}},
                        {"analytics", {{"dependencies", "available"}}}}},
          {"steps", steps}};
}

// Keeps the events in report order. Each event must have a "kind", since reading an absent key
// from a const json object is undefined.
std::vector<json> OfKind(const json& events, const std::string& kind) {
  std::vector<json> out;
  for (const auto& e : events)
    if (e["kind"] == kind) out.push_back(e);
  return out;
}

// The whole sequence is returned, so a comparison with it also fails on an extra, repeated or
// misplaced request.
Strings AdRequests(const json& events) {
  Strings out;
  for (const auto& e : OfKind(events, "ad")) out.push_back(e["request"]);
  return out;
}

TEST(AdImpressionScenario, WatchedVideoReachesAnalyticsAndAttribution) {
  Sim sim;
  auto run = sim.Go(Scenario({{{"call", "AdsManagerWrapper.ShowRewardedVideo"}},
                              {{"frames", 2}},
                              {{"snapshot", "showing"}, {"objects", {"RewardedVideoPanel/VideoPanel"}}},
                              {{"wait", 1.5}},
                              {{"snapshot", "after"},
                               {"get", {"AdsManagerWrapper.isRewarded"}},
                               {"objects", {"RewardedVideoPanel/VideoPanel"}}}}));
  // Stops here when the program failed, with its error output as the message, before a report that
  // may be absent is parsed.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json report = sim.Report();
  ASSERT_EQ(report["snapshots"].size(), 3u);
  const json& ready = report["snapshots"][0];
  EXPECT_EQ(ready["fields"]["AdsManagerWrapper.InitSucceded"], true);
  EXPECT_EQ(ready["fields"]["AnalyticsInitialization.dependencyStatus"], "Available");

  const json& showing = report["snapshots"][1];
  EXPECT_EQ(showing["objects"]["RewardedVideoPanel/VideoPanel"]["active"], true);
  // Only "show" is expected, although the service was initialised earlier: a snapshot lists the
  // events since the one before it.
  EXPECT_EQ(AdRequests(showing["events"]), Strings{"show"});

  const json& after = report["snapshots"][2];
  EXPECT_EQ(after["objects"]["RewardedVideoPanel/VideoPanel"]["active"], false);
  // The reward request is among this snapshot's events, yet the flag is already down again, even
  // with no callback to receive the reward.
  EXPECT_EQ(after["fields"]["AdsManagerWrapper.isRewarded"], false);
  EXPECT_EQ(AdRequests(after["events"]), (Strings{"reward", "revenue", "hidden", "load"}));
  const auto analytics = OfKind(after["events"], "analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["name"], "ad_impression");
  // Plain json objects compare without regard to key order, so this checks names and values only;
  // the order is checked on the data file below.
  EXPECT_EQ(analytics[0]["params"], (json{{"ad_platform", "LocalMediation"},
                                          {"ad_source", "LocalNetwork"},
                                          {"ad_unit_name", "local-rewarded-unit"},
                                          {"ad_format", "REWARDED"},
                                          {"value", 0.01},
                                          {"currency", "USD"}}));
  const auto attribution = OfKind(after["events"], "attribution");
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0]["params"], (json{{"ad_unit", "local-rewarded-unit"}, {"ad_type", "REWARDED"}}));

  // The data folder keeps the impression with its parameters in order.
  const auto file = sim.DataFile("analytics.jsonl");
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["name"], "ad_impression");
  Strings names;
  for (const auto& [name, value] : file[0]["params"].items()) names.push_back(name);
  EXPECT_EQ(names, (Strings{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(sim.DataFile("attribution.jsonl").size(), 1u);
}

// The press comes five frames into the video, so the later wait covers the closing and the next
// load. The expected requests match those of a watched video except that "reward" is absent.
TEST(AdImpressionScenario, CloseButtonEndsTheVideoEarlyWithoutReward) {
  Sim sim;
  auto run = sim.Go(Scenario({{{"call", "AdsManagerWrapper.ShowRewardedVideo"}},
                              {{"frames", 5}},
                              {{"press", "CloseVideoBtn"}},
                              {{"wait", 1.5}},
                              {{"snapshot", "after"}, {"objects", {"RewardedVideoPanel/VideoPanel"}}}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Index 1 follows the common "ready" snapshot. No snapshot is taken while the video plays, so
  // "show" is in this list too.
  const json after = sim.Report()["snapshots"][1];
  EXPECT_EQ(AdRequests(after["events"]), (Strings{"show", "revenue", "hidden", "load"}));
  EXPECT_EQ(after["objects"]["RewardedVideoPanel/VideoPanel"]["active"], false);
  // The impression was paid for all the same.
  EXPECT_EQ(OfKind(after["events"], "attribution").size(), 1u);
}

TEST(AdImpressionScenario, ServicesComeFirstWhenAScenarioStartsElsewhere) {
  Sim sim;
  // The shipped game, plus an empty scene 3 to start in.
  const std::filesystem::path assets = sim.dir.path() / "assets";
  // The scene is added to a copy, so the assets that other tests use stay as they are.
  std::filesystem::copy(BB_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets / "scenes" / "03_elsewhere.json") << R"({"index": 3, "name": "Elsewhere", "objects": []})";
  setenv("BB_ASSETS", assets.c_str(), 1);
  // With no further steps the scenario only waits for both services and takes the "ready"
  // snapshot. Scene 3 has no objects, so the services cannot come from there.
  json scenario = Scenario({});
  scenario["scene"] = 3;
  auto run = sim.Go(scenario);
  // Cleared before the assertion, because a failed ASSERT returns from the test at once and would
  // leave the variable set for later tests in this process.
  unsetenv("BB_ASSETS");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json ready = sim.Report()["snapshots"][0];
  EXPECT_EQ(ready["fields"]["AdsManagerWrapper.InitSucceded"], true);
  EXPECT_EQ(ready["fields"]["AnalyticsInitialization.dependencyStatus"], "Available");
}

}  // namespace
