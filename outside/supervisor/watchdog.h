#pragma once
/// The responsiveness watchdog of the native part: a thread that watches the frame loop's
/// heartbeat and reports, at error level, a main thread that has been silent for longer than
/// the stall limit. One line per stall: it reports again only once heartbeats have resumed.
/// Nothing is reported before Start, after Stop, or while paused (the app in the background
/// does not tick on purpose).
///
/// Where there are no threads (a web page) it watches from the heartbeats themselves: each one
/// first looks at the silence since the one before, so a stall is reported as the frame loop
/// comes back from it, with the same line.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace bb::outside {

class Watchdog {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  /// Where the watchdog reads the time. It is called from the watching thread and from the
  /// thread that beats, so it must be safe to call from both at once.
  using Clock = std::function<TimePoint()>;
  /// The clock of a real run.
  static TimePoint SteadyNow() { return std::chrono::steady_clock::now(); }

  /// `clock` is the steady clock unless a test drives its own time; `ownThread` false watches
  /// from the heartbeats instead of a thread.
  explicit Watchdog(double stallLimitSeconds, Clock clock = SteadyNow, bool ownThread = true);
  /// Stops watching and joins the thread.
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  /// Starts the watching thread (or the looks at each heartbeat); false (and nothing new) when
  /// it already runs.
  bool Start();
  /// Stops the watching thread and waits for it.
  void Stop();
  /// The frame loop's sign of life; cheap enough for every frame.
  void Heartbeat();
  /// While paused the silence does not count; resuming starts the count afresh.
  void SetPaused(bool paused);
  /// Has the watching thread look at the clock now, besides its regular looks, and returns
  /// once it has looked (at once when not watching). With a driven clock a test moves the
  /// time on and then calls this, instead of sleeping until the thread's next look.
  void LookNow();

  bool Watching() const;
  double StallLimitSeconds() const { return limit_.count(); }

 private:
  void Run();
  /// One look at the silence; reports a new stall. Called by the thread with `lock` held.
  void Look(std::unique_lock<std::mutex>& lock);

  const std::chrono::duration<double> limit_;
  const std::chrono::duration<double> poll_;
  const Clock clock_;
  const bool ownThread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;    // the thread: stop, or a look asked for
  std::condition_variable looked_;  // LookNow's callers: a look is done
  TimePoint lastBeat_;
  std::uint64_t beats_ = 0;
  std::uint64_t looksAsked_ = 0;
  std::uint64_t looksDone_ = 0;
  bool reported_ = false;            // the current stall has been reported
  std::uint64_t beatsAtReport_ = 0;  // heartbeats seen when it was
  bool watching_ = false;
  bool stopping_ = false;
  bool paused_ = false;
  std::thread thread_;
};

}  // namespace bb::outside
