/*
 * Keeps progression events and answers whether the start-up delay has passed. Initialize fixes a
 * ready time on the injected clock and IsInitialized compares against it; no timer or thread is
 * involved. Events take a separate path that never looks at that state.
 */
#include "outside/analytics/local_progression.h"

#include <string>

#include "outside/record_sink.h"
#include "platform/log.h"

namespace bb::outside {

// An empty clock falls back to a steady one that counts from this construction.
LocalProgression::LocalProgression(AnalyticsSettings settings,
                                   const std::filesystem::path& dataDir, Clock clock)
    : clock_(clock ? std::move(clock) : SteadyClock()),
      initSeconds_(settings.progressionSeconds),
      file_(dataDir.empty() ? std::filesystem::path{} : dataDir / "progression.jsonl") {}

void LocalProgression::Initialize() {
  std::lock_guard lock(mutex_);
  // A repeated call must not push the ready time back: with a 0.5 s delay, a first call at 2.0
  // keeps 2.5 even if called again at 2.4.
  if (requested_) return;
  requested_ = true;
  readyAt_ = clock_() + initSeconds_;
}

bool LocalProgression::IsInitialized() {
  std::lock_guard lock(mutex_);
  return requested_ && clock_() >= readyAt_;
}

void LocalProgression::AddProgressionEvent(ProgressionStatus status, std::string_view environment,
                                           std::string_view stage) {
  // Only the environment is required; an empty stage is written as an empty string.
  if (environment.empty()) {
    Log::Error("Progression analytics: an event needs an environment; event dropped");
    return;
  }
  const std::string statusName(ProgressionStatusName(status));
  Record({{"kind", "progression"},
                  {"status", statusName},
                  {"environment", std::string(environment)},
                  {"stage", std::string(stage)}});
  nlohmann::ordered_json params;
  params["environment"] = std::string(environment);
  params["stage"] = std::string(stage);
  file_.Append(statusName, std::move(params));
}

}  // namespace bb::outside
