// The rewarded video service: start-up, requests before the service is ready and without a
// loaded video, the hand-over of the reward on the frame loop, early closes, copies of the
// service, the ad-kind table, the revenue reports, and callbacks whose component is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scenes.h"
#include "support/services_fixture.h"

namespace bb::test {
namespace {

using Strings = std::vector<std::string>;

class AdsManagerWrapperTest : public ServicesTest {};

TEST_F(AdsManagerWrapperTest, InitializeStartsTheMediationAndLoadsTheFirstVideo) {
  Boot();
  AdsManagerWrapper* ads = MakeAds();
  EXPECT_EQ(AdsManagerWrapper::Instance.get(), ads);
  EXPECT_TRUE(ads->gameObject().survivesSceneLoads());
  Take();

  ads->initialize(false);
  const auto asked = Take();
  EXPECT_EQ(AdRequests(asked), Strings{"initialize"});
  EXPECT_EQ(Lines(asked, "info", "InitCalled"), 1);
  EXPECT_EQ(Lines(asked, "error", "initialisation requested", false), 1);
  EXPECT_FALSE(ads->InitSucceded);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());

  ASSERT_TRUE(RunUntil([&] { return ads->InitSucceded.load(); }));
  const auto initialised = Take();
  EXPECT_EQ(Lines(initialised, "info", "InitSuccess"), 1);
  EXPECT_EQ(AdRequests(initialised), Strings{"load"});
  ASSERT_TRUE(RunUntil([&] { return ads->IsRewardedVideoAvailable(); }));

  // The key is a credential: no line of the run shows it.
  for (const auto& line : OfKind(records, "log"))
    EXPECT_EQ(line["text"].get<std::string>().find(kSdkKey), std::string::npos) << line.dump();
}

TEST_F(AdsManagerWrapperTest, LabelShowsTheLatestLineAndIsWrittenOnlyOnTheFrameLoop) {
  Boot();
  AdsManagerWrapper* ads = MakeAds();
  auto* label = Make<Text>("DebugLabel");
  ads->_log = label;

  ads->initialize(false);
  EXPECT_EQ(label->text, "InitCalled");  // called on the frame loop: at once

  // The SDK-initialised handler is handed to the frame loop, so its line goes on the label at
  // once; a line written on another thread waits for the next Update.
  ASSERT_TRUE(RunUntil([&] { return ads->InitSucceded.load(); }));
  EXPECT_EQ(label->text, "InitSuccess");
  std::thread([&] { ads->Log("from another thread"); }).join();
  EXPECT_EQ(label->text, "InitSuccess");
  Frames(1);
  EXPECT_EQ(label->text, "from another thread");

  ads->Log("by hand");
  Frames(1);
  EXPECT_EQ(label->text, "by hand");  // a queued older line never overwrites a newer one
}

TEST_F(AdsManagerWrapperTest, RequestBeforeTheServiceIsReadyLeavesNoTrace) {
  Boot();
  AdsManagerWrapper* ads = MakeAds();
  auto* menu = Make<Requester>("Menu");
  Take();

  ads->ShowRewardedVideo(menu->Callback());  // not started at all
  EXPECT_TRUE(Take().empty());

  ads->initialize(false);
  Take();
  ads->ShowRewardedVideo(menu->Callback());  // initialising: the callback has not come yet
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(ads->RewardHandle.empty());

  // Nothing was kept for later: once ready, no video is shown and no reward comes.
  RunFor(4);
  EXPECT_EQ(Count(AdRequests(Take()), "show"), 0);
  EXPECT_EQ(menu->rewards, 0);
}

TEST_F(AdsManagerWrapperTest, RequestWithNothingLoadedAsksForOneLoadAndDropsTheCallback) {
  settings.ads.fillRate = 0;  // no video ever fills
  Boot();
  AdsManagerWrapper* ads = MakeAds();
  ads->initialize(false);
  ASSERT_TRUE(RunUntil([&] { return ads->InitSucceded.load(); }));
  RunFor(2);  // the first load has come back empty
  auto* menu = Make<Requester>("Menu");
  Take();

  ads->ShowRewardedVideo(menu->Callback());
  const auto asked = Take();
  EXPECT_EQ(AdRequests(asked), Strings{"load"});
  EXPECT_EQ(Lines(asked, "error", "Reward Loaded"), 1);
  EXPECT_TRUE(ads->RewardHandle.empty());
  RunFor(3);
  EXPECT_EQ(menu->rewards, 0);
}

TEST_F(AdsManagerWrapperTest, RequestWhileTheNextVideoLoadsKeepsThePreviousCallback) {
  Boot();
  AdsManagerWrapper* ads = ReadyAds();
  auto* first = Make<Requester>("First");
  auto* second = Make<Requester>("Second");
  ads->ShowRewardedVideo(first->Callback());
  ASSERT_TRUE(RunUntil([&] { return first->rewards == 1; }));
  Take();  // the video was closed and the next load has begun

  ads->ShowRewardedVideo(second->Callback());
  const auto asked = Take();
  EXPECT_EQ(AdRequests(asked), Strings{"load"});
  EXPECT_EQ(Lines(asked, "error", "Reward Loaded"), 1);
  EXPECT_EQ(ads->RewardHandle.owner(), first);
  RunFor(3);
  EXPECT_EQ(first->rewards, 1);
  EXPECT_EQ(second->rewards, 0);
}

/// A watched video, at time scale 1 and at time scale 0 (the hand-over ignores the scale).
class RewardHandOver : public AdsManagerWrapperTest, public ::testing::WithParamInterface<float> {};

TEST_P(RewardHandOver, CallbackRunsOnceOnTheFirstFrameAfterTheReward) {
  Boot();
  AdsManagerWrapper* ads = ReadyAds();
  auto* arena = Make<Requester>("Arena");
  // The frame whose pump delivered the reward callback, noted by a handler of the test's own
  // on the mediation's thread (the pump waits for it).
  std::atomic<std::uint64_t> rewardFrame{0};
  Ads().AddRewardedAdReceivedRewardHandler([&](const std::string&, const AdReward&, const AdInfo&) {
    if (rewardFrame == 0) rewardFrame = Time::frameCount();
  });
  engine().SetTimeScale(GetParam());
  Take();

  ads->ShowRewardedVideo(arena->Callback());
  EXPECT_EQ(AdRequests(Take()), Strings{"show"});
  EXPECT_EQ(ads->RewardHandle.owner(), arena);
  ASSERT_TRUE(RunUntil([&] { return arena->rewards > 0; }));
  RunFor(2);

  EXPECT_EQ(arena->rewards, 1);
  EXPECT_EQ(arena->frames.front(), rewardFrame);
  EXPECT_EQ(arena->threads.front(), std::this_thread::get_id());
  EXPECT_FALSE(ads->isRewarded);
  EXPECT_EQ(ads->RewardHandle.owner(), arena);  // delivery does not clear it
  // The closed video is followed by the next load.
  EXPECT_EQ(AdRequests(Take()), (Strings{"reward", "revenue", "hidden", "load"}));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, RewardHandOver, ::testing::Values(1.0f, 0.0f));

TEST_F(AdsManagerWrapperTest, SeveralRewardCallbacksBeforeAFrameGiveOneDelivery) {
  Boot();
  AdsManagerWrapper* ads = MakeAds();
  ads->initialize(false);
  ASSERT_TRUE(RunUntil([&] { return ads->InitSucceded.load(); }));
  auto* arena = Make<Requester>("Arena");
  // Two requests while the first video still loads, then the show: one reward handler all along.
  ads->ShowRewardedVideo(arena->Callback());
  ads->ShowRewardedVideo(arena->Callback());
  ASSERT_TRUE(RunUntil([&] { return ads->IsRewardedVideoAvailable(); }));
  ads->ShowRewardedVideo(arena->Callback());
  ASSERT_TRUE(RunUntil([&] { return arena->rewards > 0; }));
  RunFor(1);
  EXPECT_EQ(arena->rewards, 1);
  EXPECT_EQ(Count(AdRequests(Take()), "reward"), 1);

  // The same when the callbacks come straight from the mediation's side.
  AdInfo info;
  info.adUnitIdentifier = kRewardedUnit;
  info.adFormat = "REWARDED";
  ads->OnRewardedAdReceivedRewardEvent(kRewardedUnit, {}, info);
  ads->OnRewardedAdReceivedRewardEvent(kRewardedUnit, {}, info);
  Frames(3);
  EXPECT_EQ(arena->rewards, 2);
}

enum class EarlyClose { ByTheViewerSetting, ByTheCloseButton };

class ClosedEarly : public AdsManagerWrapperTest, public ::testing::WithParamInterface<EarlyClose> {};

TEST_P(ClosedEarly, EarnsNothingAndLoadsTheNextVideo) {
  if (GetParam() == EarlyClose::ByTheViewerSetting) settings.ads.watch = outside::WatchOutcome::Close;
  settings.ads.videoSeconds = 3;
  Boot();
  outside::RewardedVideoPanel::Create();
  AdsManagerWrapper* ads = ReadyAds();
  auto* arena = Make<Requester>("Arena");
  ads->ShowRewardedVideo(arena->Callback());
  Frames(2);
  if (GetParam() == EarlyClose::ByTheCloseButton) {
    GameObject* close = GameObject::Find("CloseVideoBtn");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Button>()->Press();
  }
  Take();
  ASSERT_TRUE(RunUntil([&] { return !services().Ads().IsShowing(); }));
  RunFor(2);

  EXPECT_EQ(arena->rewards, 0);
  EXPECT_FALSE(ads->isRewarded);
  EXPECT_EQ(AdRequests(Take()), (Strings{"revenue", "hidden", "load"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosedEarly,
                         ::testing::Values(EarlyClose::ByTheViewerSetting, EarlyClose::ByTheCloseButton));

TEST_F(AdsManagerWrapperTest, LaterCopyDestroysItselfAndStartsNothing) {
  WriteScene("01_next.json", {{"index", 1},
                              {"name", "Next"},
                              {"objects", {{{"name", "AdsCopy"}, {"components", {{{"type", "AdsManagerWrapper"}}}}}}}});
  Boot();
  AdsManagerWrapper* first = MakeAds();
  const Ref<AdsManagerWrapper> firstRef = first;
  RunFor(0.5);

  Scenes::Load(1);
  Frames(2);
  EXPECT_EQ(scenes().activeSceneName(), "Next");
  EXPECT_EQ(engine().FindAny("AdsCopy"), nullptr);
  ASSERT_TRUE(firstRef);  // it survived the load
  EXPECT_EQ(AdsManagerWrapper::Instance.get(), first);

  // Only the first copy's routine goes on: one start of the progression service, one report.
  RunFor(15);
  EXPECT_TRUE(services().Progression().IsInitialized());
  Take();
  EXPECT_EQ(Lines(records, "error", "Progression analytics service works"), 1);
}

TEST_F(AdsManagerWrapperTest, ProgressionInitializerWaitsGameTime) {
  Boot();
  MakeAds();
  engine().SetTimeScale(0);
  RunFor(3);
  EXPECT_FALSE(services().Progression().IsInitialized());  // frozen before its first wait ends

  engine().SetTimeScale(1);
  RunFor(2);  // started at 1 s of game time, ready half a second later
  EXPECT_TRUE(services().Progression().IsInitialized());
  RunFor(8.5);  // 10.5 s of game time so far
  Take();
  EXPECT_EQ(Lines(records, "error", "Progression analytics service works"), 0);
  RunFor(1);
  Take();
  EXPECT_EQ(Lines(records, "error", "Progression analytics service works"), 1);
}

TEST(AdsManagerWrapperAdType, MapsFormatsExactly) {
  const std::pair<const char*, AdKind> cases[] = {
      {"INTER", AdKind::Interstitial}, {"REWARDED", AdKind::Reward}, {"BANNER", AdKind::Banner},
      {"MREC", AdKind::MREC},          {"APPOPEN", AdKind::AppOpen}, {"", AdKind::Banner},
      {"rewarded", AdKind::Banner},    {"REWARDED ", AdKind::Banner}, {"NATIVE", AdKind::Banner},
  };
  for (const auto& [format, kind] : cases) {
    EXPECT_EQ(AdsManagerWrapper::GetAdType(format), kind) << '"' << format << '"';
  }
  EXPECT_EQ(static_cast<int>(AdKind::Interstitial), 0);
  EXPECT_EQ(static_cast<int>(AdKind::AppOpen), 4);
}

// --- Revenue -----------------------------------------------------------------------------------

const AdInfo kPaid{
    .adUnitIdentifier = "unit-7", .adFormat = "REWARDED", .networkName = "NetA", .revenue = 0.25, .placement = ""};

enum class AnalyticsState { Absent, CheckRunning, CheckFailed };

class RevenueWithoutAnalytics : public AdsManagerWrapperTest,
                                public ::testing::WithParamInterface<AnalyticsState> {};

TEST_P(RevenueWithoutAnalytics, OnlyTheAttributionReportGoesOut) {
  if (GetParam() == AnalyticsState::CheckRunning) settings.analytics.checkSeconds = 60;
  if (GetParam() == AnalyticsState::CheckFailed) settings.analytics.dependencies = DependencyStatus::UnavailableMissing;
  Boot();
  if (GetParam() != AnalyticsState::Absent) Make<AnalyticsInitialization>("AnalyticsInitialization");
  AdsManagerWrapper* ads = MakeAds();
  RunFor(1);
  Take();

  ads->OnAdRevenuePaidEvent("ignored", kPaid);
  const auto sent = Take();
  EXPECT_TRUE(Events(sent, "ad_impression").empty());
  EXPECT_EQ(Lines(sent, "info", "ad_impression sent", false), 0);
  const auto reports = OfKind(sent, "attribution");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["network"], "NetA");
  EXPECT_EQ(reports[0]["revenue"], 0.25);
  EXPECT_EQ(reports[0]["currency"], "USD");
  EXPECT_EQ(reports[0]["params"], (nlohmann::json{{"ad_unit", "unit-7"}, {"ad_type", "REWARDED"}}));
  EXPECT_EQ(Lines(sent, "info", "ad_impression_Active"), 1);
  // The attribution file keeps the two parameters in their order.
  const auto file = DataFile("attribution.jsonl");
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["params"]["mediation"], MediationNetworkName(kAdMediationKind));
  Strings names;
  for (const auto& [name, value] : file[0]["params"]["params"].items()) names.push_back(name);
  EXPECT_EQ(names, (Strings{"ad_unit", "ad_type"}));
}

INSTANTIATE_TEST_SUITE_P(States, RevenueWithoutAnalytics,
                         ::testing::Values(AnalyticsState::Absent, AnalyticsState::CheckRunning,
                                           AnalyticsState::CheckFailed));

TEST_F(AdsManagerWrapperTest, RevenueWithAnalyticsReadySendsTheImpressionThenTheReport) {
  Boot();
  auto* analytics = Make<AnalyticsInitialization>("AnalyticsInitialization");
  AdsManagerWrapper* ads = MakeAds();
  ASSERT_TRUE(RunUntil([&] { return analytics->analyticsInitialized.load(); }));
  Take();

  ads->OnAdRevenuePaidEvent("ignored", kPaid);
  const auto sent = Take();
  const auto impressions = Events(sent, "ad_impression");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0]["params"], (nlohmann::json{{"ad_platform", kAdPlatformName},
                                                       {"ad_source", "NetA"},
                                                       {"ad_unit_name", "unit-7"},
                                                       {"ad_format", "REWARDED"},
                                                       {"value", 0.25},
                                                       {"currency", "USD"}}));
  // In this order: the event, its line, the attribution report, the closing line.
  std::vector<std::string> order;
  for (const auto& r : sent) {
    if (r["kind"] == "analytics" || r["kind"] == "attribution") order.push_back(r["kind"]);
    if (r["kind"] == "log") order.push_back(r["text"]);
  }
  EXPECT_EQ(order, (Strings{"analytics", "ad_impression sent to the analytics service", "attribution",
                            "ad_impression_Active"}));

  // The analytics file keeps the six parameters in their order.
  const auto file = DataFile("analytics.jsonl");
  ASSERT_EQ(file.size(), 1u);
  Strings names;
  for (const auto& [name, value] : file[0]["params"].items()) names.push_back(name);
  EXPECT_EQ(names, (Strings{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
}

// --- Callbacks whose component is gone ---------------------------------------------------------

enum class Gone { ObjectDestroyed, SceneSwitched };

class CallbackOwnerGone : public AdsManagerWrapperTest, public ::testing::WithParamInterface<Gone> {};

TEST_P(CallbackOwnerGone, RewardIsDroppedWithAnErrorLine) {
  WriteScene("02_other.json", {{"index", 2}, {"name", "Other"}, {"objects", nlohmann::json::array()}});
  settings.ads.videoSeconds = 2;
  Boot();
  AdsManagerWrapper* ads = ReadyAds();
  auto* arena = Make<Requester>("ArenaManager");
  int calls = 0;
  ads->ShowRewardedVideo(RewardCallback::Bind(arena, [&calls] { ++calls; }));
  Frames(2);
  if (GetParam() == Gone::ObjectDestroyed)
    GameObject::Destroy(&arena->gameObject());
  else
    Scenes::Load(2);
  Frames(2);
  ASSERT_EQ(engine().FindAny("ArenaManager"), nullptr);
  ASSERT_TRUE(AdsManagerWrapper::Instance);

  ASSERT_TRUE(RunUntil([&] { return !services().Ads().IsShowing(); }));
  RunFor(1);
  Take();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Count(AdRequests(records), "reward"), 1);
  EXPECT_EQ(Lines(records, "error", "the component it belongs to is gone", false), 1);
  EXPECT_FALSE(ads->isRewarded);
}

INSTANTIATE_TEST_SUITE_P(Ways, CallbackOwnerGone, ::testing::Values(Gone::ObjectDestroyed, Gone::SceneSwitched));

TEST(RewardCallbackBinding, RunsOnlyWithALiveOwner) {
  RewardCallback none;
  EXPECT_TRUE(none.empty());
  none.Run();  // nothing to run, nothing logged

  auto owner = std::make_shared<Requester>();
  int calls = 0;
  RewardCallback lambda = RewardCallback::Bind(owner.get(), [&calls] { ++calls; });
  RewardCallback method = RewardCallback::Bind(owner.get(), &Requester::Reward);
  lambda.Run();
  method.Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(owner->rewards, 1);

  RewardCallback ownerless = RewardCallback::Bind(nullptr, [&calls] { ++calls; });
  owner.reset();
  lambda.Run();
  method.Run();
  ownerless.Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lambda.owner(), nullptr);
}

// --- The mediation's own thread ------------------------------------------------------------------

TEST_F(AdsManagerWrapperTest, CallbacksFromTheMediationThreadWhileFramesRun) {
  // The stand-in delivers by itself on wall-clock time, as a real service does, while this
  // thread keeps running frames.
  settings.ads.freeRunning = true;
  settings.ads.initSeconds = 0.02;
  settings.ads.loadSeconds = 0.02;
  settings.ads.videoSeconds = 0.05;
  settings.analytics.checkSeconds = 0.01;
  Boot();
  auto* analytics = Make<AnalyticsInitialization>("AnalyticsInitialization");
  AdsManagerWrapper* ads = MakeAds();
  auto* label = Make<Text>("DebugLabel");
  ads->_log = label;
  auto* arena = Make<Requester>("Arena");
  const auto frameUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 4000 && !done(); ++i) {
      engine().Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };

  ads->initialize(false);
  ASSERT_TRUE(frameUntil([&] { return ads->IsRewardedVideoAvailable() && analytics->analyticsInitialized; }));
  for (int video = 0; video < 3; ++video) {
    ASSERT_TRUE(frameUntil([&] { return ads->IsRewardedVideoAvailable(); }));
    ads->ShowRewardedVideo(arena->Callback());
    ASSERT_TRUE(frameUntil([&] { return arena->rewards == video + 1; }));
  }
  // The reward comes before the video's revenue and hidden callbacks; the next video being
  // ready means the last one's revenue report has been made too.
  ASSERT_TRUE(frameUntil([&] { return ads->IsRewardedVideoAvailable(); }));

  EXPECT_EQ(arena->rewards, 3);
  for (const auto& thread : arena->threads) EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(label->text, "InitSuccess");
  Take();
  EXPECT_EQ(Events(records, "ad_impression").size(), 3u);
  EXPECT_EQ(OfKind(records, "attribution").size(), 3u);
}

}  // namespace
}  // namespace bb::test
