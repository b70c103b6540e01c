#include "outside/supervisor/native_classes.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/log.h"

namespace bb::outside {

AnrSupervisor::AnrSupervisor(SupervisorSettings settings) : settings_(settings) {}

void AnrSupervisor::Create() {
  std::lock_guard lock(mutex_);
  if (watchdog_) return;
  watchdog_ = std::make_shared<Watchdog>(settings_.stallLimitSeconds);
  watchdog_->SetPaused(paused_);
}

bool AnrSupervisor::CallStatic(std::string_view method) {
  if (method == "create") {
    Create();
    return true;
  }
  if (method == "start") {
    Create();
    std::shared_ptr<Watchdog> watchdog;
    {
      std::lock_guard lock(mutex_);
      watchdog = watchdog_;
    }
    if (watchdog->Start()) Log::Info("Responsiveness supervisor: watching the main thread");
    return true;
  }
  if (method == "generateANROnMainThreadTEST") {
    const auto block = std::chrono::duration<double>(settings_.stallLimitSeconds + 0.5);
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
  std::shared_ptr<Watchdog> watchdog;
  {
    std::lock_guard lock(mutex_);
    watchdog = watchdog_;
  }
  if (watchdog) watchdog->Heartbeat();
}

void AnrSupervisor::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
  if (watchdog_) watchdog_->SetPaused(paused);
}

bool AnrSupervisor::Watching() const {
  std::lock_guard lock(mutex_);
  return watchdog_ && watchdog_->Watching();
}

LocalNativeClasses::LocalNativeClasses(SupervisorSettings settings) : supervisor_(settings) {}

NativeClass* LocalNativeClasses::FindNativeClass(std::string_view qualifiedName) {
  if (qualifiedName == kAnrSupervisorClass) return &supervisor_;
  Log::Error("Native class not found: " + std::string(qualifiedName));
  return nullptr;
}

void LocalNativeClasses::Heartbeat() { supervisor_.Heartbeat(); }

}  // namespace bb::outside
