// The bundle of stand-ins as the app uses it: installed as the current services, driven by the
// frame loop's Pump, adjusted by scenario steps, and taken down again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <stdexcept>

#include "support/outside_helpers.h"
#include "outside/services.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/notifications.h"
#include "platform/review.h"
#include "platform/supervisor.h"

namespace bb::outside {
namespace {

using testing::AdRequests;
using testing::CountLogs;
using testing::OfKind;
using testing::ReadJsonLines;
using testing::RecordingScope;
using testing::TempDir;

constexpr const char* kUnit = "unit";

// Each test builds its own LocalServices in its body, so the bundle is gone before these members
// are destroyed: the folder outlives the services that write into it, and the recording, declared
// first, is the last to go.
class Services : public ::testing::Test {
 protected:
  RecordingScope recording;
  TempDir dir;

  // Returned by value, so a test can change its own copy of the knobs before it builds a bundle.
  ServiceSettings Settings() {
    ServiceSettings settings;
    settings.dataDir = dir.Path();
    return settings;
  }
};

// A frame loop at 60 frames a second from `from` to `to` seconds.
void RunFrames(LocalServices& services, double from, double to) {
  // Both ends are included: 0 to 1.6 s pumps frames 0 to 96, and a following run from 1.6 s pumps
  // frame 96 again. The repeated time is harmless to these tests, and no frame between two runs is
  // skipped.
  for (int frame = static_cast<int>(from * 60); frame <= static_cast<int>(to * 60); ++frame) {
    services.Pump(frame / 60.0);
  }
}

TEST_F(Services, TheGameReachesThemThroughTheCurrentServices) {
  LocalServices services(Settings());
  // Addresses are compared, so an equal but separate service would not pass. Building the bundle
  // is all it takes to install it.
  EXPECT_EQ(&bb::Ads(), &services.Ads());
  EXPECT_EQ(&bb::Analytics(), &services.Analytics());
  EXPECT_EQ(&bb::Progression(), &services.Progression());
  EXPECT_EQ(&bb::Attribution(), &services.Attribution());
  EXPECT_EQ(&bb::NativeClasses(), &services.Native());
  EXPECT_EQ(&bb::Review(), &services.Review());
  EXPECT_EQ(&bb::Notifications(), &services.Notifications());
}

TEST_F(Services, ReviewAnswersComeOnTheSameFrameEveryRun) {
  ServiceSettings settings = Settings();
  settings.review.requestSeconds = 0.3;
  std::vector<int> answeredAt;
  for (int run = 0; run < 2; ++run) {
    // A new bundle for each run. The one before is destroyed at the end of the loop body, so two
    // bundles do not overlap and both runs start from time zero.
    LocalServices services(settings);
    int frame = 0, answered = -1;
    services.Pump(0);
    bb::Review().CreateManager()->RequestReviewFlow([&](ReviewErrorCode code, ReviewInfo) {
      EXPECT_EQ(code, ReviewErrorCode::NoError);
      // Runs inside Pump, before the loop raises `frame`, so it notes the frame that delivered the
      // answer.
      answered = frame;
    });
    // Gives up after a second of frames. `answered` is then still -1, which the lower bound below
    // refuses.
    for (frame = 1; frame <= 60 && answered < 0; ++frame) services.Pump(frame / 60.0);
    answeredAt.push_back(answered);
  }
  EXPECT_EQ(answeredAt[0], answeredAt[1]);
  // 0.3 s at 60 frames a second is 18 frames; one more is allowed for rounding in the times.
  EXPECT_GE(answeredAt[0], 18);
  EXPECT_LE(answeredAt[0], 19);
  EXPECT_EQ(OfKind(Recorder::Drain(), "review").size(), 2u);
}

TEST_F(Services, NotificationsGoToTheDataFolder) {
  LocalServices services(Settings());
  // An accepted notification gives back 1 here; with no bundle installed the same call gives -1.
  EXPECT_EQ(bb::Notifications().SendNotification({.title = "t", .text = "x", .fireTime = {}}, "2222"), 1);
  EXPECT_EQ(ReadJsonLines(dir.Path() / "notifications.jsonl").size(), 1u);
}

TEST_F(Services, ARewardedImpressionReachesAnalyticsAndAttributionFromTheAdThread) {
  LocalServices services(Settings());
  // Atomic because the callbacks may set these from another thread than the one that reads them
  // below.
  std::atomic<bool> analyticsReady{false}, rewarded{false};

  bb::Analytics().CheckAndFixDependenciesAsync([&](DependencyStatus status) {
    if (status != DependencyStatus::Available) return;
    bb::Analytics().SetAnalyticsCollectionEnabled(true);
    analyticsReady = true;
  });
  // Added before InitializeSdk, so the notice cannot be missed. The first load is asked for inside
  // the handler, once the SDK is ready.
  bb::Ads().AddSdkInitializedHandler([](const AdSdkConfiguration&) {
    bb::Ads().LoadRewardedAd(kUnit);
    bb::Ads().AddRewardedAdRevenuePaidHandler([](const std::string&, const AdInfo& info) {
      // One impression feeds both services: analytics gets network and revenue, attribution also
      // gets the unit and the format as additional parameters.
      bb::Analytics().LogEvent("ad_impression", {{"ad_source", info.networkName},
                                                 {"value", info.revenue}});
      bb::Attribution().LogAdRevenue({.monetizationNetwork = info.networkName,
                                      .revenue = info.revenue,
                                      .additionalParameters = {{"ad_unit", info.adUnitIdentifier},
                                                               {"ad_type", info.adFormat}}});
    });
  });
  bb::Ads().AddRewardedAdReceivedRewardHandler(
      [&](const std::string&, const AdReward&, const AdInfo&) { rewarded = true; });
  bb::Ads().SetSdkKey("key");
  bb::Ads().InitializeSdk();

  // These frames have to cover the SDK's start and the load that follows it, or the ad is not
  // ready below.
  RunFrames(services, 0, 1.6);
  EXPECT_TRUE(analyticsReady);
  ASSERT_TRUE(bb::Ads().IsRewardedAdReady(kUnit));
  bb::Ads().ShowRewardedAd(kUnit);
  // The 0.4 s left must hold the whole video, since its reward, revenue and hidden events are all
  // expected afterwards.
  RunFrames(services, 1.6, 2.0);
  EXPECT_TRUE(rewarded);

  // Drained once and kept: a drain empties the recorder, so a second one would leave the later
  // checks nothing to look at.
  const auto records = Recorder::Drain();
  // The whole list is compared, so an extra request, a missing one or a changed order fails. The
  // reward comes before the revenue, and both before the ad is hidden.
  EXPECT_EQ(AdRequests(records), (std::vector<std::string>{"initialize", "load", "show", "reward",
                                                           "revenue", "hidden"}));
  ASSERT_EQ(OfKind(records, "analytics").size(), 1u);
  const auto attribution = OfKind(records, "attribution");
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0]["params"]["ad_unit"], kUnit);
  EXPECT_EQ(ReadJsonLines(dir.Path() / "attribution.jsonl").size(), 1u);
  EXPECT_EQ(ReadJsonLines(dir.Path() / "analytics.jsonl").size(), 1u);
}

TEST_F(Services, AnAdsStepChangesTheNextVideo) {
  LocalServices services(Settings());
  std::atomic<int> rewards{0};
  bb::Ads().AddRewardedAdReceivedRewardHandler(
      [&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
  bb::Ads().InitializeSdk();
  RunFrames(services, 0, 0.5);
  bb::Ads().LoadRewardedAd(kUnit);
  RunFrames(services, 0.5, 1.6);

  // The ad is already loaded here, so the outcome must be taken from the knobs in force when the
  // video is shown, not when it was loaded.
  services.ApplyAdsStep(nlohmann::json::parse(R"({"watch": "close"})"));
  EXPECT_EQ(services.Settings().ads.watch, WatchOutcome::Close);
  bb::Ads().ShowRewardedAd(kUnit);
  RunFrames(services, 1.6, 2.0);
  // Closing early still hides the ad, but gives no reward.
  EXPECT_EQ(rewards.load(), 0);
  EXPECT_EQ(AdRequests(Recorder::Drain()).back(), "hidden");

  EXPECT_THROW(services.ApplyAdsStep(nlohmann::json::parse(R"({"watch": "maybe"})")),
               std::invalid_argument);
  // A scenario's services block may name free_running, but a step applied to a running bundle may
  // not.
  EXPECT_THROW(services.ApplyAdsStep(nlohmann::json::parse(R"({"free_running": true})")),
               std::invalid_argument);
  EXPECT_EQ(services.Settings().ads.watch, WatchOutcome::Close);  // a refused step changes nothing
}

TEST_F(Services, TheProgressionServiceUsesTheFrameLoopsTime) {
  ServiceSettings settings = Settings();
  settings.analytics.progressionSeconds = 10;
  LocalServices services(settings);
  // Sets the time at which Initialize is called. The 10 s delay counts from 1, so 10.9 is too
  // early and 11 is just enough, although hardly any frames are pumped between.
  services.Pump(1);
  bb::Progression().Initialize();
  services.Pump(10.9);
  EXPECT_FALSE(bb::Progression().IsInitialized());
  services.Pump(11);
  EXPECT_TRUE(bb::Progression().IsInitialized());
}

TEST_F(Services, AfterTheBundleIsGoneCallsAreLoggedNotCrashed) {
  { LocalServices services(Settings()); }
  // Drops what the bundle recorded while it lived, so the counts below are of the late calls only.
  Recorder::Drain();
  bb::Ads().InitializeSdk();
  EXPECT_FALSE(bb::Ads().IsRewardedAdReady(kUnit));
  bb::Analytics().LogEvent("late");
  bb::Progression().AddProgressionEvent(ProgressionStatus::Started, "Level", "1");
  bb::Attribution().LogAdRevenue({});
  EXPECT_EQ(bb::NativeClasses().FindNativeClass(kAnrSupervisorClass), nullptr);
  bb::NativeClasses().Heartbeat();
  EXPECT_EQ(bb::Notifications().SendNotification({}, "2222"), -1);
  // CreateManager must still return a usable object with no bundle installed, since its result is
  // used at once.
  bb::Review().CreateManager()->RequestReviewFlow({});
  const auto records = Recorder::Drain();
  // Nine lines of late calls give seven expected errors, six of this kind and one for the class
  // lookup, so at least two of those lines log neither text.
  EXPECT_EQ(CountLogs(records, "error", "is not installed"), 6);
  EXPECT_EQ(CountLogs(records, "error", "Native class not found"), 1);
  EXPECT_TRUE(OfKind(records, "analytics").empty());
}

TEST_F(Services, AFrameLoopThatPumpsIsNeverStalled) {
  ServiceSettings settings = Settings();
  // Short enough for both halves of the test to outlast it: 600 ms in the background and about 400
  // ms of pumping.
  settings.supervisor.stallLimitSeconds = 0.3;
  LocalServices services(settings);
  // Without the start nothing is watched, and the test would pass whatever Pump did.
  bb::NativeClasses().FindNativeClass(kAnrSupervisorClass)->CallStatic("start");
  services.SetAppActive(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // in the background
  // The silence of 600 ms is twice the limit, so coming back must start the count afresh.
  services.SetAppActive(true);
  for (int frame = 0; frame < 40; ++frame) {
    // Pump itself has to serve as the heartbeat, as nothing else beats here. The watchdog goes by
    // real time, about 10 ms a frame, not by the frame time passed in.
    services.Pump(frame / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "stalled"), 0);
}

}  // namespace
}  // namespace bb::outside
