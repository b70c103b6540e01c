#pragma once
/// The native part's class registry with its one class, the responsiveness supervisor
/// (kAnrSupervisorClass), whose static methods are:
///   "create"                      set up the watchdog;
///   "start"                       begin watching the frame loop (sets up first if needed;
///                                 a second start while watching changes nothing);
///   "generateANROnMainThreadTEST" the test entry point: blocks the calling (main) thread for
///                                 the stall limit plus half a second, so that the watchdog
///                                 reports the stall.
#include <memory>
#include <mutex>

#include "outside/settings.h"
#include "outside/supervisor/watchdog.h"
#include "platform/supervisor.h"

namespace bb::outside {

class AnrSupervisor final : public NativeClass {
 public:
  explicit AnrSupervisor(SupervisorSettings settings);

  bool CallStatic(std::string_view method) override;

  /// Forwarded from the registry's heartbeat.
  void Heartbeat();
  /// The app goes to the background (true) or comes back (false).
  void SetPaused(bool paused);
  /// Whether "start" has been called and the watchdog runs.
  bool Watching() const;

 private:
  void Create();

  const SupervisorSettings settings_;
  mutable std::mutex mutex_;
  bool paused_ = false;
  std::shared_ptr<Watchdog> watchdog_;  // made by "create"; shared with the beating thread
};

class LocalNativeClasses final : public NativeClassRegistry {
 public:
  explicit LocalNativeClasses(SupervisorSettings settings);

  NativeClass* FindNativeClass(std::string_view qualifiedName) override;
  void Heartbeat() override;

  AnrSupervisor& Supervisor() { return supervisor_; }

 private:
  AnrSupervisor supervisor_;
};

}  // namespace bb::outside
