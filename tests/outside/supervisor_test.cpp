// The native-class registry and the responsiveness watchdog behind it. The stall limit is
// short here (0.5 s) so that a stall is quick to make; the frame loop is played by this thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "helpers.h"
#include "outside/supervisor/native_classes.h"

namespace bb::outside {
namespace {

using testing::CountLogs;
using testing::RecordingScope;

constexpr double kLimit = 0.5;
constexpr std::string_view kStall = "Main thread stalled";

// Beats like a frame loop at about 100 frames a second for `seconds`.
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

  EXPECT_TRUE(supervisor->CallStatic("generateANROnMainThreadTEST"));  // blocks 0.8 s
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
  LocalNativeClasses registry({.stallLimitSeconds = kLimit});
  registry.FindNativeClass(kAnrSupervisorClass)->CallStatic("create");
  SilentFor(kLimit * 2);
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
}

TEST(Watchdog, RegularHeartbeatsAreNeverReported) {
  RecordingScope recording;
  Watchdog watchdog(kLimit);
  EXPECT_TRUE(watchdog.Start());
  BeatFor(kLimit * 4, [&] { watchdog.Heartbeat(); });
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
}

TEST(Watchdog, EachStallIsReportedOnceAfterHeartbeatsResume) {
  RecordingScope recording;
  Watchdog watchdog(kLimit);
  ASSERT_TRUE(watchdog.Start());
  EXPECT_FALSE(watchdog.Start());  // already watching: no second thread
  SilentFor(kLimit * 3);           // one long stall, polled many times
  BeatFor(0.1, [&] { watchdog.Heartbeat(); });
  SilentFor(kLimit * 2);           // a second stall
  watchdog.Heartbeat();
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 2);
}

TEST(Watchdog, TimeAwayOrAfterStopIsNotAStall) {
  RecordingScope recording;
  Watchdog watchdog(kLimit);
  ASSERT_TRUE(watchdog.Start());
  watchdog.SetPaused(true);
  SilentFor(kLimit * 2);
  watchdog.SetPaused(false);  // the count starts afresh
  BeatFor(0.1, [&] { watchdog.Heartbeat(); });
  watchdog.Stop();
  EXPECT_FALSE(watchdog.Watching());
  SilentFor(kLimit * 2);
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", kStall), 0);
  EXPECT_TRUE(watchdog.Start());  // can watch again after a stop
}

}  // namespace
}  // namespace bb::outside
