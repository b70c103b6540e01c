/*
 * Answers static calls by method name and passes heartbeats, pauses and looks on to a single
 * watchdog. The registry returns a pointer to its own supervisor member, so that pointer is valid
 * only while the registry lives. Until "create" or "start" makes the watchdog, heartbeats and
 * looks do nothing, but a pause is remembered.
 */
#include "outside/supervisor/native_classes.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/log.h"

namespace bb::outside {
namespace {
// How far past the limit the test entry point blocks: the watchdog looks a few times per
// limit (at least every quarter second), so half a second over is sure to be seen, while the
// block stays short enough for a tester to sit through.
constexpr double kBlockPastLimitSeconds = 0.5;
}  // namespace

AnrSupervisor::AnrSupervisor(SupervisorSettings settings, Watchdog::Clock clock)
    : settings_(settings), clock_(std::move(clock)) {}

void AnrSupervisor::Create() {
  std::lock_guard lock(mutex_);
  // A repeated create keeps the existing watchdog, along with its thread and stall state.
  if (watchdog_) return;
  watchdog_ = std::make_shared<Watchdog>(settings_.stallLimitSeconds, clock_, settings_.watchingThread);
  // Carries over a pause set before the watchdog existed.
  watchdog_->SetPaused(paused_);
}

// Returns a shared copy so that callers use the watchdog with the mutex released: LookNow can wait
// for the watching thread, and holding the lock meanwhile would block heartbeats.
std::shared_ptr<Watchdog> AnrSupervisor::CurrentWatchdog() const {
  std::lock_guard lock(mutex_);
  return watchdog_;
}

bool AnrSupervisor::CallStatic(std::string_view method) {
  if (method == "create") {
    Create();
    return true;
  }
  if (method == "start") {
    Create();
    if (CurrentWatchdog()->Start()) Log::Info("Responsiveness supervisor: watching the main thread");
    return true;
  }
  if (method == "generateANROnMainThreadTEST") {
    // The default limit gives 2.0 + 0.5 = 2.5 s, logged as 2500 ms.
    const auto block = std::chrono::duration<double>(settings_.stallLimitSeconds + kBlockPastLimitSeconds);
    Log::Info("Responsiveness supervisor: blocking the main thread for " +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(block).count()) +
              " ms");
    std::this_thread::sleep_for(block);
    return true;
  }
  Log::Error("Native class " + std::string(kAnrSupervisorClass) + " has no static method '" +
             std::string(method) + "'");
  return false;
}

void AnrSupervisor::Heartbeat() {
  if (auto watchdog = CurrentWatchdog()) watchdog->Heartbeat();
}

void AnrSupervisor::LookNow() {
  if (auto watchdog = CurrentWatchdog()) watchdog->LookNow();
}

void AnrSupervisor::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  // Stored even without a watchdog, for Create to apply.
  paused_ = paused;
  if (watchdog_) watchdog_->SetPaused(paused);
}

bool AnrSupervisor::Watching() const {
  std::lock_guard lock(mutex_);
  return watchdog_ && watchdog_->Watching();
}

LocalNativeClasses::LocalNativeClasses(SupervisorSettings settings, Watchdog::Clock clock)
    : supervisor_(settings, std::move(clock)) {}

NativeClass* LocalNativeClasses::FindNativeClass(std::string_view qualifiedName) {
  if (qualifiedName == kAnrSupervisorClass) return &supervisor_;
  Log::Error("Native class not found: " + std::string(qualifiedName));
  return nullptr;
}

void LocalNativeClasses::Heartbeat() { supervisor_.Heartbeat(); }

}  // namespace bb::outside
