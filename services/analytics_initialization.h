#pragma once
/// The analytics service's door: brings the service up once per launch and guards every named
/// event, which is sent only once the service is ready.
#include <atomic>
#include <string>

#include "platform/analytics.h"
#include "platform/objects.h"

namespace bb {

/// Analytics door on a long-lived object of the first scene; reached through `instance`.
class AnalyticsInitialization : public Component {
 public:
  /// The live component, set when it is created (the first scene is loaded once per launch).
  static Ref<AnalyticsInitialization> instance;

  /// The analytics service is ready; written on the frame loop, read by the ad revenue handler
  /// on the mediation's thread too.
  std::atomic<bool> analyticsInitialized{false};
  /// Result of the service's dependency check (unavailable until it has reported).
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  /// Survives scene loads, becomes `instance` and asks the service to check its dependencies.
  void Awake() override;

  /// Sends the event `info`, without parameters, and writes `info` at error level; before the
  /// service is ready the event is lost without a trace.
  void LogEvent(const std::string& info);

 private:
  /// The dependency check's result, on the frame loop.
  void OnDependencies(DependencyStatus status);
  /// Turns collection on and raises the readiness flag.
  void InitializeAnalytics();
};

}  // namespace bb
