// The analytics door: readiness after the dependency check, events dropped before it, a failed
// check (and what still goes out after one), and a result that arrives after the component.
#include <gtest/gtest.h>

#include "support/services_fixture.h"

namespace bb::test {
namespace {

class AnalyticsInitializationTest : public ServicesTest {};

TEST_F(AnalyticsInitializationTest, EventsGoOutOnlyOnceTheCheckReportsAvailable) {
  Boot();
  // Switched off by hand so that the later CollectionEnabled check can only pass if something
  // switched it on again.
  services().Analytics().SetAnalyticsCollectionEnabled(false);  // the component turns it on
  auto* analytics = Make<AnalyticsInitialization>("AnalyticsInitialization");
  EXPECT_EQ(AnalyticsInitialization::instance.get(), analytics);
  EXPECT_TRUE(analytics->gameObject().survivesSceneLoads());
  // Take hands over what was recorded since the last call, so this drops the start-up records and
  // the next Take shows the effect of LogEvent alone. The fixture's records keeps everything taken
  // so far, which is why the checks at the end of a test use it.
  Take();

  analytics->LogEvent("Splash Screen Opened");  // before the check has finished: lost
  EXPECT_TRUE(Take().empty());

  ASSERT_TRUE(RunUntil([&] { return analytics->analyticsInitialized.load(); }));
  EXPECT_EQ(analytics->dependencyStatus, DependencyStatus::Available);
  EXPECT_TRUE(services().Analytics().CollectionEnabled());
  Take();

  analytics->LogEvent("MainMenu Opened");
  const auto sent = Take();
  const auto events = Events(sent, "MainMenu Opened");
  ASSERT_EQ(events.size(), 1u);
  // An event without parameters carries an empty object, not null.
  EXPECT_EQ(events[0]["params"], nlohmann::json::object());
  EXPECT_EQ(Lines(sent, "error", "MainMenu Opened"), 1);

  // Nothing of the lost event turns up later.
  RunFor(1);
  Take();
  EXPECT_TRUE(Events(records, "Splash Screen Opened").empty());
  // The file must hold a single line: the early event was neither written at the time nor kept and
  // written once the service was ready.
  const auto file = DataFile("analytics.jsonl");
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["name"], "MainMenu Opened");
}

class FailedCheck : public AnalyticsInitializationTest,
                    public ::testing::WithParamInterface<DependencyStatus> {};

// Runs once for each failing status. A failed check holds back analytics events only: the same
// revenue callback still makes its attribution report, and progression events do not depend on the
// check.
TEST_P(FailedCheck, StaysNotReadyWhileProgressionAndAttributionGoOn) {
  settings.analytics.dependencies = GetParam();
  Boot();
  auto* analytics = Make<AnalyticsInitialization>("AnalyticsInitialization");
  AdsManagerWrapper* ads = MakeAds();
  RunFor(1);
  Take();
  EXPECT_EQ(analytics->dependencyStatus, GetParam());
  EXPECT_EQ(Lines(records, "error",
                  "Could not resolve all analytics dependencies: " + std::string(DependencyStatusName(GetParam()))),
            1);

  // Dropped without a trace: neither an event nor the log line that goes with a sent one is
  // expected below.
  analytics->LogEvent("Level Started 0");
  ads->OnAdRevenuePaidEvent(kRewardedUnit, {.adUnitIdentifier = kRewardedUnit,
                                            .adFormat = "REWARDED",
                                            .networkName = "NetB",
                                            .revenue = 0.5,
                                            .placement = ""});
  services().Progression().AddProgressionEvent(ProgressionStatus::Started, "Level", "1");
  // With the second run above, this makes 13 seconds of game time. The progression service's
  // report line comes after more than 10.5 seconds, so a much shorter run would miss it.
  RunFor(12);  // the check is not repeated; the progression service still comes up
  Take();

  EXPECT_FALSE(analytics->analyticsInitialized);
  EXPECT_TRUE(OfKind(records, "analytics").empty());
  EXPECT_EQ(Lines(records, "error", "Level Started 0"), 0);
  EXPECT_EQ(OfKind(records, "attribution").size(), 1u);
  EXPECT_EQ(OfKind(records, "progression").size(), 1u);
  EXPECT_EQ(Lines(records, "error", "Progression analytics service works"), 1);
  // Passing false matches part of a line, so this counts failure lines whatever status they name.
  // One in the whole run shows that the check was not made again.
  EXPECT_EQ(Lines(records, "error", "Could not resolve all analytics dependencies", false), 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, FailedCheck,
                         ::testing::Values(DependencyStatus::UnavailableMissing,
                                           DependencyStatus::UnavailableUpdateRequired,
                                           DependencyStatus::UnavailableOther));

TEST_F(AnalyticsInitializationTest, ResultAfterTheComponentIsGoneIsIgnored) {
  // A failing status is needed for this test to prove anything: a result that still reached the
  // component would write the error line searched for below, while a successful one would write
  // none.
  settings.analytics.dependencies = DependencyStatus::UnavailableDisabled;
  Boot();
  auto* analytics = Make<AnalyticsInitialization>("AnalyticsInitialization");
  // Destroyed before any frames are run, while the check is still pending.
  GameObject::Destroy(&analytics->gameObject());
  RunFor(1);  // the check reports after the object is gone
  Take();
  EXPECT_FALSE(AnalyticsInitialization::instance);
  EXPECT_EQ(Lines(records, "error", "Could not resolve", false), 0);
}

// Covers the lookup by name that scenario steps such as "until
// AnalyticsInitialization.analyticsInitialized == true" rely on. The getters must read the live
// component, so both fields are read before and after the check.
TEST_F(AnalyticsInitializationTest, ScenariosReachTheFlagsByName) {
  Boot();
  auto* analytics = Make<AnalyticsInitialization>("AnalyticsInitialization");
  const TypeInfo* type = TypeRegistry::Global().Find("AnalyticsInitialization");
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->instance);
  EXPECT_EQ(type->instance(), analytics);
  const FieldInfo* ready = type->FindField("analyticsInitialized");
  const FieldInfo* status = type->FindField("dependencyStatus");
  ASSERT_TRUE(ready && status);
  EXPECT_EQ(ready->get(*analytics), Value(false));
  // The status is given as its name, not a number. UnavailableOther is also the value held before
  // any result has come, so on its own it does not tell a failed check from one still running.
  EXPECT_EQ(status->get(*analytics), Value("UnavailableOther"));
  ASSERT_TRUE(RunUntil([&] { return analytics->analyticsInitialized.load(); }));
  EXPECT_EQ(ready->get(*analytics), Value(true));
  EXPECT_EQ(status->get(*analytics), Value("Available"));

  Take();
  // Called after the flag is up, since an earlier event would be dropped and the count below would
  // be 0.
  EXPECT_TRUE(CallOperation(*analytics, "LogEvent", {Value("TutorialOpened")}));
  EXPECT_EQ(Events(Take(), "TutorialOpened").size(), 1u);
}

}  // namespace
}  // namespace bb::test
