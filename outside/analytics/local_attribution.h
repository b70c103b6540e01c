#pragma once
/// The offline ad-revenue attribution service: each report goes to attribution.jsonl in the
/// data folder and to the run's record. Called from the ad mediation's thread as well as the
/// frame loop.
#include <filesystem>

#include "outside/analytics/json_lines.h"
#include "platform/analytics.h"

namespace bb::outside {

class LocalAttribution final : public AdAttribution {
 public:
  /// Reports go to `dataDir`/attribution.jsonl (no file when `dataDir` is empty).
  explicit LocalAttribution(const std::filesystem::path& dataDir);

  void LogAdRevenue(const AdRevenueReport& report) override;

 private:
  JsonLinesFile file_;
};

}  // namespace bb::outside
