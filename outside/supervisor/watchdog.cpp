#include "outside/supervisor/watchdog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "outside/settings.h"
#include "platform/log.h"

namespace bb::outside {
namespace {

// A few looks per limit keep the report close to the moment the limit passed, without
// waking up more often than needed: a quarter of the limit late at most, but no more often
// than every 5 ms (a tiny limit would keep a core busy) and at least every 250 ms (a long
// limit is still reported within a quarter second of passing).
constexpr double kLooksPerLimit = 4;
constexpr double kShortestPollSeconds = 0.005;
constexpr double kLongestPollSeconds = 0.25;
std::chrono::duration<double> PollFor(double limitSeconds) {
  return std::chrono::duration<double>(
      std::clamp(limitSeconds / kLooksPerLimit, kShortestPollSeconds, kLongestPollSeconds));
}

// What a limit that is not a positive number becomes: the settings' own default.
constexpr double kFallbackLimitSeconds = SupervisorSettings{}.stallLimitSeconds;
// The longest limit kept: a day. A longer one would overflow the clock's tick count (a limit
// of 1e308 s became negative and reported every heartbeat), and nobody waits a day for a frame.
constexpr double kLongestLimitSeconds = 24 * 60 * 60;
double SaneLimit(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return kFallbackLimitSeconds;
  return std::min(seconds, kLongestLimitSeconds);
}

}  // namespace

Watchdog::Watchdog(double stallLimitSeconds, Clock clock, bool ownThread)
    : limit_(SaneLimit(stallLimitSeconds)),
      poll_(PollFor(SaneLimit(stallLimitSeconds))),
      clock_(clock ? std::move(clock) : Clock(SteadyNow)),
      ownThread_(ownThread) {}

Watchdog::~Watchdog() { Stop(); }

bool Watchdog::Start() {
  std::lock_guard lock(mutex_);
  if (watching_) return false;
  stopping_ = false;
  reported_ = false;
  lastBeat_ = clock_();
  if (!ownThread_) {
    watching_ = true;
    return true;
  }
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error& e) {
    Log::Error(std::string("Responsiveness supervisor: cannot start its thread: ") + e.what());
    return false;
  }
  watching_ = true;
  return true;
}

void Watchdog::Stop() {
  std::thread finished;
  {
    std::lock_guard lock(mutex_);
    if (!watching_) return;
    stopping_ = true;
    watching_ = false;
    finished = std::move(thread_);
  }
  wake_.notify_all();
  looked_.notify_all();  // a LookNow waiting for this thread gives up
  if (finished.joinable()) finished.join();
}

void Watchdog::Heartbeat() {
  std::unique_lock lock(mutex_);
  // Without a thread the look comes first: the silence that just ended is the one to judge.
  if (!ownThread_ && watching_) Look(lock);
  lastBeat_ = clock_();
  ++beats_;
}

void Watchdog::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  if (paused_ && !paused) lastBeat_ = clock_();
  paused_ = paused;
}

void Watchdog::LookNow() {
  std::unique_lock lock(mutex_);
  if (!watching_) return;
  if (!ownThread_) return Look(lock);
  const std::uint64_t asked = ++looksAsked_;
  wake_.notify_all();
  looked_.wait(lock, [&] { return looksDone_ >= asked || !watching_; });
}

bool Watchdog::Watching() const {
  std::lock_guard lock(mutex_);
  return watching_;
}

void Watchdog::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Woken by a stop or a LookNow; otherwise a regular look once the poll time is over.
    wake_.wait_for(lock, poll_, [&] { return stopping_ || looksAsked_ > looksDone_; });
    if (stopping_) break;
    const std::uint64_t asked = looksAsked_;  // a LookNow asked while this look runs gets the next
    Look(lock);
    looksDone_ = std::max(looksDone_, asked);
    looked_.notify_all();
  }
}

void Watchdog::Look(std::unique_lock<std::mutex>& lock) {
  if (paused_) {
    reported_ = false;
    return;
  }
  if (reported_) {
    if (beats_ == beatsAtReport_) return;  // still the same stall
    reported_ = false;
  }
  const auto silent = clock_() - lastBeat_;
  if (silent <= limit_) return;
  reported_ = true;
  beatsAtReport_ = beats_;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(silent).count();
  const auto limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(limit_).count();
  lock.unlock();  // the log may be slow; heartbeats go on meanwhile
  Log::Error("Main thread stalled for " + std::to_string(ms) + " ms (limit " + std::to_string(limitMs) + " ms)");
  lock.lock();
}

}  // namespace bb::outside
