/*
 * Turns one ad revenue report into two JSON forms, one for the run's record and one for the data
 * folder's file. Reports with an amount that is not finite are dropped before either form is made,
 * so the two outputs see the same reports.
 */
#include "outside/analytics/local_attribution.h"

#include <cmath>
#include <string>

#include "outside/record_sink.h"
#include "platform/log.h"

namespace bb::outside {

LocalAttribution::LocalAttribution(const std::filesystem::path& dataDir)
    : file_(dataDir.empty() ? std::filesystem::path{} : dataDir / "attribution.jsonl") {}

void LocalAttribution::LogAdRevenue(const AdRevenueReport& report) {
  // JSON has no NaN or infinity and would write null in place of the amount.
  if (!std::isfinite(report.revenue)) {
    Log::Error("Attribution: an ad revenue report needs a finite amount; report dropped");
    return;
  }
  const std::string mediation(MediationNetworkName(report.mediationNetwork));
  // The ordered object keeps keys in insertion order in the file; the plain one for the record
  // sorts them by name.
  nlohmann::ordered_json fileExtra = nlohmann::ordered_json::object();
  nlohmann::json recordExtra = nlohmann::json::object();
  for (const auto& [key, value] : report.additionalParameters) {
    fileExtra[key] = value;
    recordExtra[key] = value;
  }
  Record({{"kind", "attribution"},
                  {"network", report.monetizationNetwork},
                  {"mediation", mediation},
                  {"revenue", report.revenue},
                  {"currency", report.currency},
                  {"params", recordExtra}});
  nlohmann::ordered_json params;
  params["network"] = report.monetizationNetwork;
  params["mediation"] = mediation;
  params["revenue"] = report.revenue;
  params["currency"] = report.currency;
  params["params"] = std::move(fileExtra);
  file_.Append("ad_revenue", std::move(params));
}

}  // namespace bb::outside
