// The offline ad mediation: its delays, fill, the order and thread of its callbacks, the video
// panel's controls, and both ways of pacing it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/outside_helpers.h"
#include "outside/ads/local_ads.h"

namespace bb::outside {
namespace {

using testing::AdRequests;
using testing::CountLogs;
using testing::ManualClock;
using testing::RecordingScope;

// Exercises LocalAdMediation through its callbacks, its ready and showing states, and the records
// it leaves. In the paced tests, At moves a manual clock and pumps, the fixture's handlers note
// each callback in Calls, and the test compares what has arrived by that moment. The usual order
// is initialise, load, show, with a pump after each so that its delay can pass; requests out of
// that order are refused. The free-running tests use a steady clock instead, and the callbacks
// come without pumping.
constexpr const char* kUnit = "rewarded-unit";
// The full order for a watched video, counted from initialisation: the reward comes before the
// revenue, and hidden closes the sequence.
const std::vector<std::string> kWatchedToTheEnd{"initialized", "reward", "revenue", "hidden"};

// What the handlers saw, in arrival order, with the thread each ran on.
struct Calls {
  // Guards the lists below, because with a worker the handlers fill them on its thread while the
  // test reads from its own.
  std::mutex mutex;
  std::vector<std::string> names;
  // Grows together with names, so threads[i] belongs to names[i]. The infos list is shorter, since
  // the initialised callback carries no ad info.
  std::vector<std::thread::id> threads;
  std::vector<AdInfo> infos;

  void Add(std::string name, std::optional<AdInfo> info = std::nullopt) {
    std::lock_guard lock(mutex);
    names.push_back(std::move(name));
    threads.push_back(std::this_thread::get_id());
    if (info) infos.push_back(*info);
  }
  // Returns a copy made under the lock, so a comparison can't be upset by a callback that arrives
  // during it.
  std::vector<std::string> Names() {
    std::lock_guard lock(mutex);
    return names;
  }
};

class PacedAds : public ::testing::Test {
 protected:
  RecordingScope recording;
  ManualClock clock;
  Calls calls;
  // Declared last so that it is destroyed first: its handlers write to calls and its time comes
  // from clock, and both must outlive it.
  std::unique_ptr<LocalAdMediation> ads;

  // May be called again within a test, which replaces the earlier mediation. The clock and the
  // noted calls carry over, so loops over cases reset those themselves.
  void Make(AdsSettings settings, std::uint64_t seed = 1) {
    ads = std::make_unique<LocalAdMediation>(settings, clock.AsClock(), seed);
    ads->AddSdkInitializedHandler([this](const AdSdkConfiguration&) { calls.Add("initialized"); });
    ads->AddRewardedAdReceivedRewardHandler(
        [this](const std::string&, const AdReward&, const AdInfo& info) {
          calls.Add("reward", info);
        });
    ads->AddRewardedAdRevenuePaidHandler(
        [this](const std::string&, const AdInfo& info) { calls.Add("revenue", info); });
    ads->AddRewardedAdHiddenHandler(
        [this](const std::string&, const AdInfo& info) { calls.Add("hidden", info); });
  }

  // Keeps the clock and the pumped time equal, so a request made next starts from the moment that
  // was just delivered.
  void At(double seconds) {
    clock.Set(seconds);
    ads->Pump(seconds);
  }

  // Initialised at 0.5 and a video loaded at 1.5, with the default delays.
  void InitializeAndLoad() {
    ads->SetSdkKey("key");
    ads->InitializeSdk();
    At(0.5);
    ads->LoadRewardedAd(kUnit);
    At(1.5);
    // A failed assertion leaves only this helper and the calling test goes on, so later failures
    // there may merely follow from this one.
    ASSERT_TRUE(ads->IsRewardedAdReady(kUnit));
  }
};

TEST_F(PacedAds, InitialisesOnceItsDelayHasPassedOnAnotherThread) {
  Make({});
  ads->InitializeSdk();
  // Together with the pump at 0.5 this pins the delay: nothing 0.01 s early, and a callback due at
  // exactly the pumped time is delivered.
  At(0.49);
  EXPECT_EQ(calls.Names(), std::vector<std::string>{});
  EXPECT_FALSE(ads->Initialized());
  At(0.5);
  ASSERT_EQ(calls.Names(), std::vector<std::string>{"initialized"});
  EXPECT_NE(calls.threads[0], std::this_thread::get_id());
  EXPECT_TRUE(ads->Initialized());
  ads->InitializeSdk();  // a second request changes nothing
  At(5);
  EXPECT_EQ(calls.Names().size(), 1u);
  // Both requests are recorded, although only the first leads to a callback.
  EXPECT_EQ(AdRequests(Recorder::Drain()), (std::vector<std::string>{"initialize", "initialize"}));
}

TEST_F(PacedAds, NotReadyNeverInitialisesAndRefusesLoads) {
  Make({.ready = false});
  ads->InitializeSdk();
  At(1000);
  ads->LoadRewardedAd(kUnit);
  At(2000);
  EXPECT_EQ(calls.Names(), std::vector<std::string>{});
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  const auto records = Recorder::Drain();
  // The refused load leaves an error line but no load record.
  EXPECT_EQ(AdRequests(records), std::vector<std::string>{"initialize"});
  EXPECT_EQ(CountLogs(records, "error", "before the service has initialised"), 1);
}

TEST_F(PacedAds, LoadIsReadyAfterItsDelayOnlyWhenFilled) {
  struct Case {
    double fillRate;
    bool ready;
  };
  for (const Case c : {Case{1.0, true}, Case{0.0, false}}) {
    SCOPED_TRACE(c.fillRate);
    Make({.fillRate = c.fillRate});
    // The previous case left the shared clock at 100, so it goes back to 0 before the new
    // mediation is asked for anything.
    clock.Set(0);
    ads->InitializeSdk();
    At(0.5);
    ads->LoadRewardedAd(kUnit);
    At(1.49);
    EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
    At(1.5);
    EXPECT_EQ(ads->IsRewardedAdReady(kUnit), c.ready);
    // Time alone must change nothing: a filled video stays ready and an unfilled load doesn't fill
    // later.
    At(100);
    EXPECT_EQ(ads->IsRewardedAdReady(kUnit), c.ready);
    EXPECT_FALSE(ads->IsRewardedAdReady("another-unit"));
  }
}

TEST_F(PacedAds, AnUnfilledLoadCanBeAskedAgain) {
  Make({.fillRate = 0.0});
  ads->InitializeSdk();
  At(0.5);
  ads->LoadRewardedAd(kUnit);
  At(1.5);
  ads->SetFillRate(1.0);
  // The failed load must not block the unit. This request starts at 1.5 and is due one second
  // later, at 2.5.
  ads->LoadRewardedAd(kUnit);
  At(2.5);
  EXPECT_TRUE(ads->IsRewardedAdReady(kUnit));
}

TEST_F(PacedAds, AVideoEndsWithItsCallbacksInOrderOnTheWorker) {
  struct Case {
    WatchOutcome watch;
    double endsAt;  // after the show at 1.5; a 0.2 s video, closed half-way
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases{
      {WatchOutcome::Complete, 1.7, {"reward", "revenue", "hidden"}},
      {WatchOutcome::Close, 1.6, {"revenue", "hidden"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WatchOutcomeName(c.watch));
    calls.names.clear();
    calls.threads.clear();
    calls.infos.clear();
    Make({.watch = c.watch, .network = "TestNet"});
    clock.Set(0);
    InitializeAndLoad();
    // Initialising and loading leave their own records and an "initialized" call. Both are
    // cleared, so the comparisons below begin at the show.
    Recorder::Drain();
    calls.names.clear();
    calls.threads.clear();

    ads->ShowRewardedAd(kUnit, "level-end", "");
    EXPECT_TRUE(ads->IsShowing());
    EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));  // used up by the show
    // A hundredth of a second before the end no callback may have come, not even the revenue.
    At(c.endsAt - 0.01);
    EXPECT_EQ(calls.Names(), std::vector<std::string>{});
    At(c.endsAt);
    EXPECT_EQ(calls.Names(), c.calls);
    EXPECT_FALSE(ads->IsShowing());
    for (const auto& thread : calls.threads) EXPECT_NE(thread, std::this_thread::get_id());
    for (const auto& info : calls.infos) {
      EXPECT_EQ(info.adUnitIdentifier, kUnit);
      EXPECT_EQ(info.adFormat, "REWARDED");
      EXPECT_EQ(info.networkName, "TestNet");
      EXPECT_DOUBLE_EQ(info.revenue, 0.01);
      EXPECT_EQ(info.placement, "level-end");
    }

    // The recorder must agree with the handlers, with the show in front; a closed video gives
    // show, revenue, hidden.
    std::vector<std::string> expected{"show"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    const auto records = Recorder::Drain();
    EXPECT_EQ(AdRequests(records), expected);
    for (const auto& record : testing::OfKind(records, "ad")) {
      if (record["request"] != "revenue") continue;
      EXPECT_DOUBLE_EQ(record["revenue"].get<double>(), 0.01);
      EXPECT_EQ(record["network"], "TestNet");
    }
  }
}

TEST_F(PacedAds, TheHiddenHandlerCanLoadTheNextVideo) {
  Make({});
  ads->AddRewardedAdHiddenHandler([this](const std::string& unit, const AdInfo&) {
    ads->LoadRewardedAd(unit);  // what the game does, from the worker thread
  });
  InitializeAndLoad();
  ads->ShowRewardedAd(kUnit, "", "");
  At(1.7);
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  // The load counts from the hidden callback at 1.7, not from the frame that delivered it.
  At(2.69);
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  At(2.7);
  EXPECT_TRUE(ads->IsRewardedAdReady(kUnit));
  const auto requests = AdRequests(Recorder::Drain());
  // The hidden event has to be recorded before its handlers run, or the load made inside one would
  // stand ahead of it.
  EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
            (std::vector<std::string>{"hidden", "load"}));
}

TEST_F(PacedAds, ThePlayerClosingEarlyGetsNoReward) {
  // Shown at 1.5, this video would end by itself at 5.5. At 2.5 one second has played, which
  // leaves 3.0.
  Make({.videoSeconds = 4.0});
  InitializeAndLoad();
  EXPECT_FALSE(ads->Close());  // nothing on screen
  EXPECT_DOUBLE_EQ(ads->SecondsLeft(), 0.0);
  ads->ShowRewardedAd(kUnit, "", "");
  EXPECT_DOUBLE_EQ(ads->SecondsLeft(), 4.0);
  At(2.5);
  EXPECT_DOUBLE_EQ(ads->SecondsLeft(), 3.0);
  EXPECT_TRUE(ads->Close());
  EXPECT_FALSE(ads->Close());  // already closing
  // Pumping the same moment again is enough: a closed video ends at once and doesn't wait for its
  // remaining 3 seconds.
  At(2.5);
  // Closing early costs the player the reward, but the revenue is still reported.
  EXPECT_EQ(calls.Names(), (std::vector<std::string>{"initialized", "revenue", "hidden"}));
  At(10);  // the cancelled ending never comes
  EXPECT_EQ(calls.Names().size(), 3u);
  EXPECT_FALSE(ads->IsShowing());
}

TEST_F(PacedAds, ClosingAfterTheCountdownKeepsTheReward) {
  Make({});
  InitializeAndLoad();
  ads->ShowRewardedAd(kUnit, "", "");
  clock.Set(1.8);  // the countdown is over, the frame has not delivered it yet
  // The video ran from 1.5 to 1.7, so at 1.8 the close is refused and the ending that is already
  // due, reward included, stands.
  EXPECT_FALSE(ads->Close());
  At(1.8);
  EXPECT_EQ(calls.Names(), kWatchedToTheEnd);
}

TEST_F(PacedAds, ShowsThatCannotHappenOnlyWriteAnErrorLine) {
  Make({});
  ads->ShowRewardedAd(kUnit, "", "");  // not even initialised
  ads->InitializeSdk();
  At(0.5);
  ads->ShowRewardedAd(kUnit, "", "");  // nothing loaded
  ads->LoadRewardedAd(kUnit);
  ads->LoadRewardedAd("second-unit");
  At(1.5);
  ads->LoadRewardedAd("");
  ads->ShowRewardedAd("", "", "");
  ads->ShowRewardedAd(kUnit, "", "");
  ads->ShowRewardedAd("second-unit", "", "");  // one is on screen already
  // The refused show must not use up the video that was loaded for this unit.
  EXPECT_TRUE(ads->IsRewardedAdReady("second-unit"));
  At(5);
  EXPECT_EQ(calls.Names(), kWatchedToTheEnd);
  const auto records = Recorder::Drain();
  // Refused calls leave no request record, so the list reads as if only the valid ones had been
  // made.
  EXPECT_EQ(AdRequests(records), (std::vector<std::string>{"initialize", "load", "load", "show",
                                                           "reward", "revenue", "hidden"}));
  // The three come from the show before initialising, the one with nothing loaded and the one with
  // an empty unit id.
  EXPECT_EQ(CountLogs(records, "error", "is not ready to show"), 3);
  EXPECT_EQ(CountLogs(records, "error", "already on screen"), 1);
  EXPECT_EQ(CountLogs(records, "error", "needs an ad unit id"), 1);
}

TEST_F(PacedAds, EachRegistrationOfAHandlerIsCalled) {
  Make({});
  // Atomic because the handlers add to it on the worker while the test reads it here.
  std::atomic<int> extra{0};
  // Registrations are not merged: three handlers from the same lambda must give three calls for
  // one reward.
  for (int i = 0; i < 3; ++i) {
    ads->AddRewardedAdReceivedRewardHandler(
        [&](const std::string&, const AdReward&, const AdInfo&) { ++extra; });
  }
  ads->AddRewardedAdReceivedRewardHandler(nullptr);  // ignored, not called
  InitializeAndLoad();
  ads->ShowRewardedAd(kUnit, "", "");
  At(2);
  EXPECT_EQ(extra.load(), 3);
}

TEST_F(PacedAds, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Make({});
  // This runs in the middle of the sequence, so the hidden callback after it shows that delivery
  // went on past the exception.
  ads->AddRewardedAdRevenuePaidHandler(
      [](const std::string&, const AdInfo&) { throw std::runtime_error("boom"); });
  InitializeAndLoad();
  ads->ShowRewardedAd(kUnit, "", "");
  At(2);
  EXPECT_EQ(calls.Names(), kWatchedToTheEnd);
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "revenue handler failed: boom"), 1);
}

TEST_F(PacedAds, PumpFromInsideAHandlerIsRefusedRatherThanDeadlocking) {
  Make({});
  // This handler runs on the worker. A Pump that waited here for that same worker to finish would
  // never return.
  ads->AddSdkInitializedHandler([this](const AdSdkConfiguration&) { ads->Pump(99); });
  ads->InitializeSdk();
  At(0.5);
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "Pump called from inside a handler"), 1);
}

// Without a worker (a web page has no threads) Pump delivers the same callbacks, at the same
// moments, on the frame loop's own thread.
TEST_F(PacedAds, WithoutAWorkerTheCallbacksComeInPumpOnTheCallingThread) {
  Make({.freeRunning = true, .worker = false});  // free-running needs the worker: paced
  InitializeAndLoad();
  ads->ShowRewardedAd(kUnit, "", "");
  At(1.69);
  EXPECT_EQ(calls.Names(), std::vector<std::string>{"initialized"});
  At(1.7);
  EXPECT_EQ(calls.Names(), (std::vector<std::string>{"initialized", "reward", "revenue", "hidden"}));
  // The reverse of the worker tests: here each callback must have run on the test's own thread,
  // inside Pump.
  for (const auto& thread : calls.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(PacedAds, WithoutAWorkerAHandlerCountsItsRequestsFromItsEventAndCannotPump) {
  Make({.worker = false});
  ads->AddRewardedAdHiddenHandler([this](const std::string& unit, const AdInfo&) { ads->LoadRewardedAd(unit); });
  ads->AddSdkInitializedHandler([this](const AdSdkConfiguration&) { ads->Pump(99); });
  InitializeAndLoad();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "Pump called from inside a handler"), 1);
  ads->ShowRewardedAd(kUnit, "", "");
  // If the load were counted from this frame, it would be ready at 3.0 and the check at 2.7 would
  // fail.
  At(2.0);  // a late frame delivers the hidden callback due at 1.7
  At(2.69);
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  At(2.7);
  EXPECT_TRUE(ads->IsRewardedAdReady(kUnit)) << "the load counts from the hidden callback at 1.7";
}

TEST_F(PacedAds, TheSdkKeyNeverReachesTheLog) {
  Make({});
  ads->SetSdkKey("s3cr3t-key-value");
  ads->SetSdkKey("");
  const auto records = Recorder::Drain();
  // Searching for the beginning of the key alone also catches a log line that prints it shortened.
  for (const auto& line : testing::OfKind(records, "log")) {
    EXPECT_EQ(line["text"].get<std::string>().find("s3cr3t"), std::string::npos);
  }
  // The log may tell the key's length, which is 16 here, but none of its text.
  EXPECT_EQ(CountLogs(records, "info", "16 characters"), 1);
  EXPECT_EQ(CountLogs(records, "error", "SDK key is empty"), 1);
}

TEST_F(PacedAds, TheSameSeedAndFramesGiveTheSameRun) {
  // Twenty loads at a fill rate of one half: which of them fill depends only on the seed.
  const auto run = [this](std::uint64_t seed) {
    Make({.fillRate = 0.5, .loadSeconds = 0.25}, seed);
    clock.Set(0);
    // Drops what earlier steps recorded, so the returned records belong to this run alone.
    Recorder::Drain();
    std::vector<bool> filled;
    ads->InitializeSdk();
    double t = 0;
    for (int frame = 0; frame < 600; ++frame) {
      t = frame / 60.0;
      At(t);
      if (ads->IsRewardedAdReady(kUnit)) {
        filled.push_back(true);
        ads->ShowRewardedAd(kUnit, "", "");
      } else if (ads->Initialized() && !ads->IsShowing() && frame % 30 == 0) {
        ads->LoadRewardedAd(kUnit);
      }
    }
    return std::pair{filled.size(), Recorder::Drain()};
  };
  const auto first = run(7);
  const auto second = run(7);
  // Compares the complete records of both runs, so a difference in order or content fails even
  // when the counts agree.
  EXPECT_EQ(first.second, second.second);
  EXPECT_GT(first.first, 0u);
  // Frame 0 comes before initialisation, so loads fall on frames 30 to 570, which is 19 in all.
  // Fewer than 19 videos means that at least one didn't fill.
  EXPECT_LT(first.first, 19u);  // some loads did not fill
}

TEST_F(PacedAds, DestroyingWithCallbacksPendingDropsThem) {
  Make({});
  InitializeAndLoad();
  ads->ShowRewardedAd(kUnit, "", "");
  // The ending is due at 1.7 and still pending at 1.5. The reward, revenue and hidden callbacks
  // must not run during or after destruction.
  ads.reset();
  EXPECT_EQ(calls.Names(), std::vector<std::string>{"initialized"});
}

TEST(FreeRunningAds, CallbacksArriveByThemselvesWhileTheFrameLoopRuns) {
  RecordingScope recording;
  const AdsSettings settings{
      .initSeconds = 0.01, .loadSeconds = 0.01, .videoSeconds = 0.01, .freeRunning = true};
  LocalAdMediation ads(settings, SteadyClock(), 3);
  std::atomic<bool> initialized{false}, rewarded{false}, hidden{false};
  // Each handler combines its own result with the earlier value, so a single callback on the
  // loop's thread keeps this true to the end.
  std::atomic<bool> callbackOnLoop{false};
  const auto loop = std::this_thread::get_id();
  ads.AddSdkInitializedHandler([&](const AdSdkConfiguration&) {
    callbackOnLoop = callbackOnLoop || std::this_thread::get_id() == loop;
    ads.LoadRewardedAd(kUnit);
    initialized = true;
  });
  ads.AddRewardedAdReceivedRewardHandler([&](const std::string&, const AdReward&, const AdInfo&) {
    callbackOnLoop = callbackOnLoop || std::this_thread::get_id() == loop;
    rewarded = true;
  });
  ads.AddRewardedAdHiddenHandler([&](const std::string&, const AdInfo&) {
    callbackOnLoop = callbackOnLoop || std::this_thread::get_id() == loop;
    hidden = true;
  });
  ads.InitializeSdk();

  // The test thread plays the frame loop: it never pumps, only looks.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool shown = false;
  // Waiting for hidden covers the other flags too, since it is the last callback of a watched
  // video.
  while (!hidden && std::chrono::steady_clock::now() < giveUp) {
    ads.Pump(0);  // does nothing when free-running
    if (!shown && ads.IsRewardedAdReady(kUnit)) {
      ads.ShowRewardedAd(kUnit, "", "");
      shown = true;
    }
    (void)ads.IsShowing();
    (void)ads.SecondsLeft();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(callbackOnLoop);
}

TEST(FreeRunningAds, StopsCleanlyWithWorkInFlight) {
  const AdsSettings settings{.initSeconds = 0.0, .loadSeconds = 30, .freeRunning = true};
  auto ads = std::make_unique<LocalAdMediation>(settings, SteadyClock(), 1);
  std::atomic<bool> initialized{false};
  ads->AddSdkInitializedHandler([&](const AdSdkConfiguration&) { initialized = true; });
  ads->InitializeSdk();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!initialized && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  ads->LoadRewardedAd(kUnit);  // due long after the end of the test
  // Destroyed here, while the flag its handler refers to still exists. A destructor that waited
  // for the pending load would hold the test for 30 seconds.
  ads.reset();
  EXPECT_TRUE(initialized);
}

}  // namespace
}  // namespace bb::outside
