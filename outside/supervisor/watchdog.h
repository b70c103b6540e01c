#pragma once
/// The responsiveness watchdog of the native part: a thread that watches the frame loop's
/// heartbeat and reports, at error level, a main thread that has been silent for longer than
/// the stall limit. One line per stall: it reports again only once heartbeats have resumed.
/// Nothing is reported before Start, after Stop, or while paused (the app in the background
/// does not tick on purpose).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace bb::outside {

class Watchdog {
 public:
  explicit Watchdog(double stallLimitSeconds);
  /// Stops watching and joins the thread.
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  /// Starts the watching thread; false (and nothing new) when it already runs.
  bool Start();
  /// Stops the watching thread and waits for it.
  void Stop();
  /// The frame loop's sign of life; cheap enough for every frame.
  void Heartbeat();
  /// While paused the silence does not count; resuming starts the count afresh.
  void SetPaused(bool paused);

  bool Watching() const;
  double StallLimitSeconds() const { return limit_.count(); }

 private:
  using Clock = std::chrono::steady_clock;

  void Run();

  const std::chrono::duration<double> limit_;
  const std::chrono::duration<double> poll_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Clock::time_point lastBeat_;
  std::uint64_t beats_ = 0;
  bool watching_ = false;
  bool stopping_ = false;
  bool paused_ = false;
  std::thread thread_;
};

}  // namespace bb::outside
