#pragma once
/// The native part's class registry with its one class, the responsiveness supervisor
/// (kAnrSupervisorClass), whose static methods are:
///   "create"                      set up the watchdog;
///   "start"                       begin watching the frame loop (sets up first if needed;
///                                 a second start while watching changes nothing);
///   "generateANROnMainThreadTEST" the test entry point: blocks the calling (main) thread for
///                                 the stall limit plus half a second (real time, whatever
///                                 the watchdog's clock), so that the watchdog reports it.
#include <memory>
#include <mutex>

#include "outside/settings.h"
#include "outside/supervisor/watchdog.h"
#include "platform/supervisor.h"

namespace bb::outside {

/// The supervisor class: owns the watchdog and answers the static calls by name.
class AnrSupervisor final : public NativeClass {
 public:
  /// `clock` is the watchdog's (the steady clock unless a test drives its own time).
  explicit AnrSupervisor(SupervisorSettings settings, Watchdog::Clock clock = Watchdog::SteadyNow);

  bool CallStatic(std::string_view method) override;

  /// Forwarded from the registry's heartbeat.
  void Heartbeat();
  /// The app goes to the background (true) or comes back (false).
  void SetPaused(bool paused);
  /// Whether "start" has been called and the watchdog runs.
  bool Watching() const;
  /// Has the watchdog look at the clock now (see Watchdog::LookNow); nothing before "create".
  void LookNow();

 private:
  void Create();
  std::shared_ptr<Watchdog> CurrentWatchdog() const;

  const SupervisorSettings settings_;
  const Watchdog::Clock clock_;
  mutable std::mutex mutex_;
  bool paused_ = false;
  std::shared_ptr<Watchdog> watchdog_;  // made by "create"; shared with the beating thread
};

/// The native part's registry of classes by qualified name; it holds the one supervisor.
class LocalNativeClasses final : public NativeClassRegistry {
 public:
  explicit LocalNativeClasses(SupervisorSettings settings, Watchdog::Clock clock = Watchdog::SteadyNow);

  NativeClass* FindNativeClass(std::string_view qualifiedName) override;
  void Heartbeat() override;

  AnrSupervisor& Supervisor() { return supervisor_; }

 private:
  AnrSupervisor supervisor_;
};

}  // namespace bb::outside
