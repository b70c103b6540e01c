#pragma once
/// The three services that hear about play: the analytics service (named events, with or
/// without parameters), the progression analytics service (levels started, failed, completed)
/// and the ad-revenue attribution service (what each paid impression earned).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bb {

// ---------------------------------------------------------------------------------------------
// Analytics service

/// Result of the analytics service's check of what it needs on the device.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

/// The status's name as the diagnostic log shows it, e.g. "UnavailableMissing".
constexpr std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

/// One named parameter of an event; its value is a text or a number.
struct EventParameter {
  std::string name;
  std::variant<std::string, double> value;
};

/// The analytics service.
class AnalyticsService {
 public:
  using DependencyHandler = std::function<void(DependencyStatus status)>;

  virtual ~AnalyticsService() = default;

  /// Checks, and where it can fixes, what the service needs. The check runs in the background;
  /// `onDone` runs later on the frame loop, never inside this call.
  virtual void CheckAndFixDependenciesAsync(DependencyHandler onDone) = 0;
  /// Turns collection on or off; events logged while it is off are dropped.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  /// Logs an event without parameters.
  virtual void LogEvent(std::string_view name) = 0;
  /// Logs an event with parameters, kept in the given order.
  virtual void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) = 0;
};

/// The analytics service of this run (a logging do-nothing stand-in when none is installed).
AnalyticsService& Analytics();
/// Installs the analytics service; nullptr uninstalls it.
void SetAnalytics(AnalyticsService* service);

// ---------------------------------------------------------------------------------------------
// Progression analytics service

/// What happened to a stage of play.
enum class ProgressionStatus { Started, Failed, Completed };

/// "started", "failed" or "completed".
constexpr std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Started: return "started";
    case ProgressionStatus::Failed: return "failed";
    case ProgressionStatus::Completed: return "completed";
  }
  return "started";
}

/// The progression analytics service's kinds of ad, with their fixed values.
enum class AdKind { Interstitial = 0, Reward = 1, Banner = 2, MREC = 3, AppOpen = 4 };

/// The progression analytics service.
class ProgressionAnalytics {
 public:
  virtual ~ProgressionAnalytics() = default;

  /// Starts the service; it finishes initialising a little later. Later calls change nothing.
  virtual void Initialize() = 0;
  /// Whether the service has finished initialising.
  virtual bool IsInitialized() = 0;
  /// Reports a stage of play, e.g. (Started, "Level", "4").
  virtual void AddProgressionEvent(ProgressionStatus status, std::string_view environment,
                                   std::string_view stage) = 0;
};

/// The progression analytics service of this run (a logging stand-in when none is installed).
ProgressionAnalytics& Progression();
/// Installs the progression analytics service; nullptr uninstalls it.
void SetProgression(ProgressionAnalytics* service);

// ---------------------------------------------------------------------------------------------
// Ad-revenue attribution service

/// The attribution service's kinds of ad mediation platform.
enum class MediationNetwork {
  ApplovinMax,
  IronSource,
  GoogleAdMob,
  Unity,
  Custom,
  DirectMonetization,
};

/// The kind's name as the attribution service writes it, e.g. "applovinmax".
constexpr std::string_view MediationNetworkName(MediationNetwork network) {
  switch (network) {
    case MediationNetwork::ApplovinMax: return "applovinmax";
    case MediationNetwork::IronSource: return "ironsource";
    case MediationNetwork::GoogleAdMob: return "googleadmob";
    case MediationNetwork::Unity: return "unity";
    case MediationNetwork::Custom: return "custom";
    case MediationNetwork::DirectMonetization: return "directmonetization";
  }
  return "custom";
}

/// What one paid impression earned, as the attribution service takes it.
struct AdRevenueReport {
  std::string monetizationNetwork;  ///< the ad network that served the impression
  MediationNetwork mediationNetwork = MediationNetwork::ApplovinMax;  ///< the mediation in use
  double revenue = 0;                                                 ///< amount earned
  std::string currency = "USD";                                       ///< currency of `revenue`
  std::vector<std::pair<std::string, std::string>> additionalParameters;  ///< in this order
};

/// The ad-revenue attribution service. May be called from any thread.
class AdAttribution {
 public:
  virtual ~AdAttribution() = default;

  /// Reports the revenue of one paid impression.
  virtual void LogAdRevenue(const AdRevenueReport& report) = 0;
};

/// The attribution service of this run (a logging stand-in when none is installed).
AdAttribution& Attribution();
/// Installs the attribution service; nullptr uninstalls it.
void SetAttribution(AdAttribution* service);

}  // namespace bb
