// The offline analytics, progression analytics and attribution services: when the dependency
// result arrives and on which thread, what lands in the event files and in the record.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <thread>

#include "support/outside_helpers.h"
#include "outside/analytics/local_analytics.h"
#include "outside/analytics/local_attribution.h"
#include "outside/analytics/local_progression.h"

namespace bb::outside {
namespace {

using testing::CountLogs;
using testing::ManualClock;
using testing::OfKind;
using testing::ReadJsonLines;
using testing::RecordingScope;
using testing::TempDir;

// Fixture shared by the three services below. GoogleTest builds a new one for each test, so every
// test begins with its own folder and clock. The services are locals of the test bodies and are
// destroyed before these members, which matters because they are given the folder's path and, for
// two of them, the clock.
class AnalyticsFiles : public ::testing::Test {
 protected:
  RecordingScope recording;
  TempDir dir;
  ManualClock clock;
};

// The delay starts at the clock's moment when the check is asked for, and Pump compares it with
// the time it is handed: asked at 10 with 0.3 seconds, Pump(10.29) holds the result back and
// Pump(10.3) delivers it, so the exact due time counts as due. Both statuses are tried because a
// failed check has to travel the same way as a good one.
TEST_F(AnalyticsFiles, TheDependencyResultComesOnlyThroughPumpOnTheCallingThread) {
  for (const auto status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
    SCOPED_TRACE(DependencyStatusName(status));
    clock.Set(10);
    LocalAnalytics analytics({.dependencies = status, .checkSeconds = 0.3}, dir.Path(),
                             clock.AsClock());
    // Neither local is locked or atomic. That holds only because the handler runs on the thread
    // that calls Pump; delivery from the worker would make the reads below a data race.
    std::optional<DependencyStatus> result;
    std::thread::id thread;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      result = s;
      thread = std::this_thread::get_id();
    });
    // This is real time, while the manual clock stays at 10. Finished work alone must therefore
    // not release the result.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker is long done
    EXPECT_FALSE(result);
    analytics.Pump(10.29);
    EXPECT_FALSE(result);
    analytics.Pump(10.3);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, status);
    EXPECT_EQ(thread, std::this_thread::get_id());
    // Emptied so that a second delivery would show up as a new value; otherwise the old one would
    // hide it.
    result.reset();
    analytics.Pump(20);  // delivered once only
    EXPECT_FALSE(result);
  }
}

// With checkThread off, the work is put off until the Pump that delivers the result. The folder is
// the visible trace of that work: it is absent after the sleep and present after Pump(0.3), which
// is also the due time for a check asked at 0.
TEST_F(AnalyticsFiles, WithoutACheckThreadTheCheckRunsAtItsDeliveryAndStillMakesTheFolder) {
  clock.Set(0);
  const std::filesystem::path folder = dir.Path() / "not-yet";
  LocalAnalytics analytics({.checkSeconds = 0.3, .checkThread = false}, folder, clock.AsClock());
  std::optional<DependencyStatus> result;
  analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { result = s; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::filesystem::exists(folder)) << "no thread ran it ahead";
  analytics.Pump(0.3);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, DependencyStatus::Available);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// Each check keeps the status that was set when it was asked for, not the one set when it is
// delivered. Both are still waiting when the setting changes, yet the first reports Available. A
// single Pump delivers both, in the order they were asked.
TEST_F(AnalyticsFiles, ALaterSettingOnlyAffectsLaterChecks) {
  LocalAnalytics analytics({}, dir.Path(), clock.AsClock());
  std::vector<DependencyStatus> results;
  analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { results.push_back(s); });
  analytics.SetDependencies(DependencyStatus::UnavailablePermission);
  analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { results.push_back(s); });
  analytics.CheckAndFixDependenciesAsync(nullptr);  // no handler: nothing to call
  analytics.Pump(1);
  EXPECT_EQ(results, (std::vector{DependencyStatus::Available,
                                  DependencyStatus::UnavailablePermission}));
}

// The parameters are deliberately not in alphabetical order, so a writer that sorted its keys
// would put ad_format first and fail. Only the file promises this order; the record is compared
// without regard to it.
TEST_F(AnalyticsFiles, EventsAreWrittenAsJsonLinesInTheirParameterOrder) {
  LocalAnalytics analytics({}, dir.Path(), clock.AsClock());
  analytics.LogEvent("Level Started 3");
  analytics.LogEvent("ad_impression", {{"ad_platform", std::string("Local")},
                                       {"value", 0.01},
                                       {"ad_format", std::string("REWARDED")}});
  const auto lines = ReadJsonLines(dir.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  // Only the form of the time is checked, not its value: 2026-01-02T03:04:05.678Z would pass. The
  // pattern has 24 characters, and asserting the size first keeps time[i] in range in the loop
  // below.
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddZ";  // d: a digit
  for (const auto& line : lines) {
    const std::string time = line["time"];
    ASSERT_EQ(time.size(), shape.size()) << time;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      if (shape[i] == 'd') {
        EXPECT_TRUE(time[i] >= '0' && time[i] <= '9') << time;
      } else {
        EXPECT_EQ(time[i], shape[i]) << time;
      }
    }
  }
  EXPECT_EQ(lines[0]["name"], "Level Started 3");
  // An event without parameters still carries an empty object, so readers need not handle a
  // missing or null field.
  EXPECT_EQ(lines[0]["params"], nlohmann::ordered_json::object());
  EXPECT_EQ(lines[1]["name"], "ad_impression");
  // Comparing the dumped text makes the order count; comparing parsed values by key would not show
  // what was written first.
  EXPECT_EQ(lines[1]["params"].dump(),
            R"({"ad_platform":"Local","value":0.01,"ad_format":"REWARDED"})");

  const auto records = OfKind(Recorder::Drain(), "analytics");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (nlohmann::json{{"kind", "analytics"},
                                        {"name", "Level Started 3"},
                                        {"params", nlohmann::json::object()}}));
  EXPECT_EQ(records[1]["params"], (nlohmann::json{{"ad_platform", "Local"},
                                                  {"value", 0.01},
                                                  {"ad_format", "REWARDED"}}));
}

// Events logged while collection is off are not queued: switching it on again brings back nothing.
// The drop covers both the file and the record.
TEST_F(AnalyticsFiles, EventsWhileCollectionIsOffAreDropped) {
  LocalAnalytics analytics({}, dir.Path(), clock.AsClock());
  analytics.SetAnalyticsCollectionEnabled(false);
  analytics.LogEvent("lost");
  analytics.SetAnalyticsCollectionEnabled(true);
  analytics.LogEvent("kept");
  const auto lines = ReadJsonLines(dir.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "kept");
  const auto records = OfKind(Recorder::Drain(), "analytics");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["name"], "kept");
}

TEST_F(AnalyticsFiles, BadEventsAreRefusedWithAnErrorLine) {
  LocalAnalytics analytics({}, dir.Path(), clock.AsClock());
  analytics.LogEvent("");
  // Only the nameless parameter is lost; the event and its other parameter are still written. The
  // byte 0xff never occurs in valid UTF-8, and nlohmann's default dump throws on such text, so the
  // line must be written in spite of it. The space after \xff ends the escape, since a b directly
  // behind it would be read as another hex digit.
  analytics.LogEvent("named", {{"", 1.0}, {"ok", std::string("\xff broken")}});
  const auto lines = ReadJsonLines(dir.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"].size(), 1u);  // the nameless parameter is left out
  // Drained once and kept, because draining takes the entries out and both counts need them.
  const auto records = Recorder::Drain();
  EXPECT_EQ(CountLogs(records, "error", "needs a name"), 1);
  EXPECT_EQ(CountLogs(records, "error", "parameter without a name"), 1);
}

// A plain file sits at the folder's path, so the folder cannot be made whatever the permissions
// are. Two events fail to reach the file but give one error line, while the record takes both.
TEST_F(AnalyticsFiles, AFolderThatCannotBeWrittenIsReportedOnce) {
  const auto blocker = dir.Path() / "not-a-folder";
  std::ofstream(blocker) << "a file where the data folder should be";
  LocalAnalytics analytics({}, blocker, clock.AsClock());
  analytics.LogEvent("one");
  analytics.LogEvent("two");
  const auto records = Recorder::Drain();
  EXPECT_EQ(OfKind(records, "analytics").size(), 2u);  // the record still sees them
  EXPECT_EQ(CountLogs(records, "error", "Cannot write the event file"), 1);
}

TEST_F(AnalyticsFiles, WithoutADataFolderOnlyTheRecordIsKept) {
  LocalAnalytics analytics({}, {}, clock.AsClock());
  analytics.LogEvent("recorded");
  EXPECT_EQ(OfKind(Recorder::Drain(), "analytics").size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The delay runs from Initialize, not from construction: at 100 nothing has been asked, so the
// answer is still no. Asked at 1 with 0.5 seconds, it is no at 1.49 and yes at 1.5. Nothing is
// pumped here; moving the clock is enough to change the answer.
TEST_F(AnalyticsFiles, ProgressionInitialisesAfterItsDelay) {
  LocalProgression progression({.progressionSeconds = 0.5}, dir.Path(), clock.AsClock());
  clock.Set(100);
  EXPECT_FALSE(progression.IsInitialized());  // not asked yet
  clock.Set(1);
  progression.Initialize();
  clock.Set(1.49);
  EXPECT_FALSE(progression.IsInitialized());
  clock.Set(1.5);
  EXPECT_TRUE(progression.IsInitialized());
  clock.Set(2);
  // Restarting the delay here would make it due at 2.5 and turn the answer back to no at 2.
  progression.Initialize();  // changes nothing
  EXPECT_TRUE(progression.IsInitialized());
}

TEST_F(AnalyticsFiles, ProgressionEventsGoToTheRecordAndTheFile) {
  LocalProgression progression({}, dir.Path(), clock.AsClock());
  progression.AddProgressionEvent(ProgressionStatus::Started, "Level", "4");
  progression.AddProgressionEvent(ProgressionStatus::Completed, "Level", "4");
  progression.AddProgressionEvent(ProgressionStatus::Failed, "", "5");  // refused
  const auto records = Recorder::Drain();
  const auto progressions = OfKind(records, "progression");
  ASSERT_EQ(progressions.size(), 2u);
  EXPECT_EQ(progressions[0], (nlohmann::json{{"kind", "progression"},
                                             {"status", "started"},
                                             {"environment", "Level"},
                                             {"stage", "4"}}));
  EXPECT_EQ(progressions[1]["status"], "completed");
  EXPECT_EQ(CountLogs(records, "error", "needs an environment"), 1);
  const auto lines = ReadJsonLines(dir.Path() / "progression.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  // The file puts the status in the event's name and the other two values in its parameters,
  // whereas the record holds all three as fields side by side.
  EXPECT_EQ(lines[1]["name"], "completed");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"environment":"Level","stage":"4"})");
}

TEST_F(AnalyticsFiles, AttributionReportsKeepTheirParameterOrderInTheFile) {
  LocalAttribution attribution(dir.Path());
  attribution.LogAdRevenue({.monetizationNetwork = "LocalNetwork",
                            .mediationNetwork = MediationNetwork::ApplovinMax,
                            .revenue = 0.01,
                            .currency = "USD",
                            .additionalParameters = {{"ad_unit", "u"}, {"ad_type", "REWARDED"}}});
  AdRevenueReport broken;
  // JSON has no way to write NaN, so the report is refused before it reaches either the record or
  // the file.
  broken.revenue = std::numeric_limits<double>::quiet_NaN();
  attribution.LogAdRevenue(broken);  // refused
  const auto records = Recorder::Drain();
  const auto reports = OfKind(records, "attribution");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (nlohmann::json{{"kind", "attribution"},
                                        {"network", "LocalNetwork"},
                                        {"mediation", "applovinmax"},
                                        {"revenue", 0.01},
                                        {"currency", "USD"},
                                        {"params", {{"ad_unit", "u"}, {"ad_type", "REWARDED"}}}}));
  EXPECT_EQ(CountLogs(records, "error", "finite amount"), 1);
  const auto lines = ReadJsonLines(dir.Path() / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  // The outer params holds the event's own fields, the inner one the additional parameters. Sorted
  // keys would put ad_type before ad_unit, so this text also proves the order.
  EXPECT_EQ(lines[0]["params"]["params"].dump(), R"({"ad_unit":"u","ad_type":"REWARDED"})");
}

}  // namespace
}  // namespace bb::outside
