#include "outside/supervisor/watchdog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace bb::outside {
namespace {

// A few looks per limit keep the report close to the moment the limit passed, without
// waking up more often than needed.
std::chrono::duration<double> PollFor(double limitSeconds) {
  return std::chrono::duration<double>(std::clamp(limitSeconds / 4, 0.005, 0.25));
}

double SaneLimit(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 2.0; }

}  // namespace

Watchdog::Watchdog(double stallLimitSeconds)
    : limit_(SaneLimit(stallLimitSeconds)), poll_(PollFor(SaneLimit(stallLimitSeconds))) {}

Watchdog::~Watchdog() { Stop(); }

bool Watchdog::Start() {
  std::lock_guard lock(mutex_);
  if (watching_) return false;
  stopping_ = false;
  lastBeat_ = Clock::now();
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
  if (finished.joinable()) finished.join();
}

void Watchdog::Heartbeat() {
  std::lock_guard lock(mutex_);
  lastBeat_ = Clock::now();
  ++beats_;
}

void Watchdog::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  if (paused_ && !paused) lastBeat_ = Clock::now();
  paused_ = paused;
}

bool Watchdog::Watching() const {
  std::lock_guard lock(mutex_);
  return watching_;
}

void Watchdog::Run() {
  std::unique_lock lock(mutex_);
  bool reported = false;
  std::uint64_t beatsAtReport = 0;
  while (!stopping_) {
    wake_.wait_for(lock, poll_);
    if (stopping_) break;
    if (paused_) {
      reported = false;
      continue;
    }
    if (reported) {
      if (beats_ == beatsAtReport) continue;  // still the same stall
      reported = false;
    }
    const auto silent = Clock::now() - lastBeat_;
    if (silent <= limit_) continue;
    reported = true;
    beatsAtReport = beats_;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(silent).count();
    const auto limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(limit_).count();
    lock.unlock();
    Log::Error("Main thread stalled for " + std::to_string(ms) + " ms (limit " +
               std::to_string(limitMs) + " ms)");
    lock.lock();
  }
}

}  // namespace bb::outside
