#pragma once
/// The offline progression analytics service: finishes initialising a little after Initialize,
/// and writes each progression event to progression.jsonl in the data folder and to the run's
/// record. Events sent before initialisation has finished are kept all the same, as the real
/// service queues them.
#include <filesystem>
#include <mutex>

#include "outside/analytics/json_lines.h"
#include "outside/clock.h"
#include "outside/settings.h"
#include "platform/analytics.h"

namespace bb::outside {

class LocalProgression final : public ProgressionAnalytics {
 public:
  /// Events go to `dataDir`/progression.jsonl (no file when `dataDir` is empty).
  LocalProgression(AnalyticsSettings settings, const std::filesystem::path& dataDir, Clock clock);

  void Initialize() override;
  bool IsInitialized() override;
  void AddProgressionEvent(ProgressionStatus status, std::string_view environment,
                           std::string_view stage) override;

 private:
  const Clock clock_;
  const double initSeconds_;
  JsonLinesFile file_;
  std::mutex mutex_;
  bool requested_ = false;
  double readyAt_ = 0;
};

}  // namespace bb::outside
