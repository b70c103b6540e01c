// The native-class registry and the responsiveness watchdog behind it. The stall limit is
// short here (0.5 s) so that a real stall is quick to make; the frame loop is played by this
// thread. Most tests drive the watchdog's clock by hand and ask it to look, so that they
// neither sleep through the limit nor depend on when the watching thread gets to run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/outside_helpers.h"
#include "outside/supervisor/native_classes.h"

namespace bb::outside {
namespace {

using testing::CountLogs;
using testing::RecordingScope;

constexpr double kLimit = 0.5;
constexpr std::string_view kStall = "Main thread stalled";

// Beats like a frame loop at about 100 frames a second for `seconds` of real time.
template <typename Beat>
void BeatFor(double seconds, Beat beat) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    beat();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void SilentFor(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

/// A clock that stands still until the test moves it; safe to read from the watching thread.
class DrivenClock {
 public:
  Watchdog::Clock Reader() {
    return [this] {
      return Watchdog::TimePoint(std::chrono::duration_cast<Watchdog::TimePoint::duration>(
          std::chrono::nanoseconds(nanos_.load())));
    };
  }
  void Advance(double seconds) { nanos_ += static_cast<std::int64_t>(seconds * 1e9); }

 private:
  std::atomic<std::int64_t> nanos_{0};
};

TEST(NativeClasses, UnknownClassesAndMethodsAreRefusedWithAnErrorLine) {
  RecordingScope recording;
  LocalNativeClasses registry({.stallLimitSeconds = kLimit});
  struct Case {
    std::string_view className;
    std::string_view method;  // empty: only the class lookup
    bool found;
    std::string_view error;
  };
  const Case cases[] = {
      {"com.bananabrawl.anrsupervisor.ANRSupervisor", "", true, ""},
      {"com.bananabrawl.anrsupervisor.anrsupervisor", "", false, "Native class not found"},
      {"", "", false, "Native class not found"},
      {"com.bananabrawl.anrsupervisor.ANRSupervisor", "Start", true, "no static method 'Start'"},
      {"com.bananabrawl.anrsupervisor.ANRSupervisor", "destroy", true, "no static method"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + std::string(c.method));
    Recorder::Drain();
    NativeClass* found = registry.FindNativeClass(c.className);
    EXPECT_EQ(found != nullptr, c.found);
    if (found && !c.method.empty()) {
      EXPECT_FALSE(found->CallStatic(c.method));
    }
    const auto records = Recorder::Drain();
    EXPECT_EQ(CountLogs(records, "error", c.error), c.error.empty() ? 0 : 1);
  }
}

TEST(NativeClasses, AStallFromTheTestEntryPointIsReportedExactlyOnce) {
  RecordingScope recording;
  LocalNativeClasses registry({.stallLimitSeconds = kLimit});
  NativeClass* supervisor = registry.FindNativeClass(kAnrSupervisorClass);
  ASSERT_NE(supervisor, nullptr);
  EXPECT_TRUE(supervisor->CallStatic("create"));
  EXPECT_TRUE(supervisor->CallStatic("start"));
  EXPECT_TRUE(supervisor->CallStatic("start"));  // still one watchdog, so still one report
  EXPECT_TRUE(registry.Supervisor().Watching());
  BeatFor(0.1, [&] { registry.Heartbeat(); });

  EXPECT_TRUE(supervisor->CallStatic("generateANROnMainThreadTEST"));  // blocks 1 s
  registry.Supervisor().LookNow();  // a busy machine may not have run the thread during the block
  BeatFor(0.5, [&] { registry.Heartbeat(); });

  const auto records = Recorder::Drain();
  EXPECT_EQ(CountLogs(records, "error", kStall), 1);
  EXPECT_EQ(CountLogs(records, "info", "watching the main thread"), 1);
}

TEST(NativeClasses, StartWithoutCreateStillWatches) {
  RecordingScope recording;
  LocalNativeClasses registry({.stallLimitSeconds = kLimit});
  NativeClass* supervisor = registry.FindNativeClass(kAnrSupervisorClass);
  ASSERT_NE(supervisor, nullptr);
  EXPECT_TRUE(supervisor->CallStatic("start"));
  EXPECT_TRUE(registry.Supervisor().Watching());
}

TEST(NativeClasses, NothingIsReportedBeforeStart) {
  RecordingScope recording;
  DrivenClock clock;
  LocalNativeClasses registry({.stallLimitSeconds = kLimit}, clock.Reader());
  NativeClass* supervisor = registry.FindNativeClass(kAnrSupervisorClass);
  supervisor->CallStatic("create");
  clock.Advance(kLimit * 2);
  registry.Supervisor().LookNow();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
  supervisor->CallStatic("start");  // the silence before the start does not count
  registry.Supervisor().LookNow();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
  clock.Advance(kLimit * 2);
  registry.Supervisor().LookNow();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 1) << "the injected clock reaches the watchdog";
}

TEST(Watchdog, RegularHeartbeatsAreNeverReported) {
  RecordingScope recording;
  DrivenClock clock;
  Watchdog watchdog(kLimit, clock.Reader());
  EXPECT_TRUE(watchdog.Start());
  for (int frame = 0; frame < 40; ++frame) {  // ten limits' worth of frames a fifth of it apart
    clock.Advance(kLimit / 5);
    watchdog.Heartbeat();
    watchdog.LookNow();
  }
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
}

TEST(Watchdog, OnlySilenceLongerThanTheLimitIsAStall) {
  RecordingScope recording;
  DrivenClock clock;
  Watchdog watchdog(kLimit, clock.Reader());
  ASSERT_TRUE(watchdog.Start());
  watchdog.Heartbeat();
  clock.Advance(kLimit);
  watchdog.LookNow();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0) << "exactly the limit is not over it";
  clock.Advance(0.001);  // a millisecond over
  watchdog.LookNow();
  const auto records = Recorder::Drain();
  EXPECT_EQ(CountLogs(records, "error", "Main thread stalled for 501 ms (limit 500 ms)"), 1);
}

TEST(Watchdog, EachStallIsReportedOnceAfterHeartbeatsResume) {
  RecordingScope recording;
  DrivenClock clock;
  Watchdog watchdog(kLimit, clock.Reader());
  ASSERT_TRUE(watchdog.Start());
  EXPECT_FALSE(watchdog.Start());  // already watching: no second thread
  for (int look = 0; look < 6; ++look) {  // one long stall, looked at many times
    clock.Advance(kLimit / 2);
    watchdog.LookNow();
  }
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 1);
  watchdog.Heartbeat();
  watchdog.LookNow();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0) << "heartbeats resumed: no new stall";
  clock.Advance(kLimit * 2);  // a second stall
  watchdog.LookNow();
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "stalled for 1000 ms"), 1);
}

TEST(Watchdog, TimeAwayOrAfterStopIsNotAStall) {
  RecordingScope recording;
  DrivenClock clock;
  Watchdog watchdog(kLimit, clock.Reader());
  ASSERT_TRUE(watchdog.Start());
  watchdog.SetPaused(true);
  clock.Advance(kLimit * 2);
  watchdog.LookNow();
  watchdog.SetPaused(false);  // the count starts afresh
  watchdog.LookNow();
  clock.Advance(kLimit / 5);
  watchdog.Heartbeat();
  watchdog.Stop();
  EXPECT_FALSE(watchdog.Watching());
  clock.Advance(kLimit * 2);
  watchdog.LookNow();  // nobody watching: returns at once
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);

  EXPECT_TRUE(watchdog.Start());  // can watch again after a stop, counting from the start
  watchdog.LookNow();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
  clock.Advance(kLimit * 2);
  watchdog.LookNow();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 1);
}

// Without a thread of its own (a web page) the watchdog judges each silence at the heartbeat
// that ends it.
TEST(WatchdogWithoutAThread, EachStallIsReportedOnceAtTheHeartbeatThatEndsIt) {
  RecordingScope recording;
  DrivenClock clock;
  Watchdog watchdog(kLimit, clock.Reader(), false);
  watchdog.Heartbeat();
  clock.Advance(kLimit * 2);
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0) << "nothing before Start";
  ASSERT_TRUE(watchdog.Start());
  EXPECT_FALSE(watchdog.Start());
  EXPECT_TRUE(watchdog.Watching());
  for (int frame = 0; frame < 40; ++frame) {  // regular frames a fifth of the limit apart
    clock.Advance(kLimit / 5);
    watchdog.Heartbeat();
  }
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
  clock.Advance(kLimit + 0.001);
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "Main thread stalled for 501 ms (limit 500 ms)"), 1);
  clock.Advance(kLimit / 5);
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0) << "the same stall is not told twice";
  clock.Advance(kLimit * 2);
  watchdog.LookNow();  // a look asked for judges the silence so far
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "stalled for 1000 ms"), 1);
}

TEST(WatchdogWithoutAThread, TimeAwayOrAfterStopIsNotAStall) {
  RecordingScope recording;
  DrivenClock clock;
  Watchdog watchdog(kLimit, clock.Reader(), false);
  ASSERT_TRUE(watchdog.Start());
  watchdog.SetPaused(true);
  clock.Advance(kLimit * 2);
  watchdog.Heartbeat();
  watchdog.SetPaused(false);
  clock.Advance(kLimit / 5);
  watchdog.Heartbeat();
  watchdog.Stop();
  EXPECT_FALSE(watchdog.Watching());
  clock.Advance(kLimit * 2);
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
}

TEST(NativeClasses, WithoutAWatchingThreadTheSupervisorStillReportsAStall) {
  RecordingScope recording;
  DrivenClock clock;
  LocalNativeClasses registry({.stallLimitSeconds = kLimit, .watchingThread = false}, clock.Reader());
  NativeClass* supervisor = registry.FindNativeClass("com.bananabrawl.anrsupervisor.ANRSupervisor");
  ASSERT_NE(supervisor, nullptr);
  EXPECT_TRUE(supervisor->CallStatic("start"));
  registry.Heartbeat();
  clock.Advance(kLimit * 3);
  registry.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "stalled for 1500 ms"), 1);
}

TEST(Watchdog, WatchesTheSteadyClockByDefault) {
  RecordingScope recording;
  Watchdog watchdog(kLimit);
  ASSERT_TRUE(watchdog.Start());
  watchdog.Heartbeat();
  SilentFor(kLimit * 1.5);
  watchdog.LookNow();  // whether or not the thread looked during the silence, it has now
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 1);
}

}  // namespace
}  // namespace bb::outside
