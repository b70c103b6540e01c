#pragma once
/// The offline analytics service: its dependency check finishes a little after the request
/// with the configured result, handed back on the frame loop by Pump; events go to
/// analytics.jsonl in the data folder and to the run's record.
#include <filesystem>
#include <future>
#include <mutex>
#include <vector>

#include "outside/analytics/json_lines.h"
#include "outside/clock.h"
#include "outside/settings.h"
#include "platform/analytics.h"

namespace bb::outside {

class LocalAnalytics final : public AnalyticsService {
 public:
  /// Events go to `dataDir`/analytics.jsonl (no file when `dataDir` is empty).
  LocalAnalytics(AnalyticsSettings settings, const std::filesystem::path& dataDir, Clock clock);
  /// Waits for checks still running; their handlers never run.
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void CheckAndFixDependenciesAsync(DependencyHandler onDone) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) override;

  /// Frame loop: runs, on the calling thread and in request order, the handlers of the checks
  /// due by `now`.
  void Pump(double now);

  /// The result of checks requested from now on.
  void SetDependencies(DependencyStatus status);
  /// Whether events are kept (on until the game turns it off).
  bool CollectionEnabled() const;

 private:
  struct Check {
    double due = 0;
    std::future<DependencyStatus> result;
    DependencyHandler onDone;
  };

  const Clock clock_;
  const std::filesystem::path dataDir_;
  JsonLinesFile file_;
  mutable std::mutex mutex_;
  AnalyticsSettings settings_;
  bool collecting_ = true;
  std::vector<Check> checks_;
};

}  // namespace bb::outside
