/*
 * Publishes the three service components to the type registry under text names, which lets their
 * members be reached by string. Each Register call starts a chain that adds fields, properties and
 * operations for one class. The Instance lambdas read the static handle when they are invoked, so
 * registration may happen before any component exists.
 */
#include "services/services_types.h"

#include <string>

#include "platform/registry.h"
#include "services/ads_manager_wrapper.h"
#include "services/analytics_initialization.h"
#include "services/preempt_anrs.h"

namespace bb {

void RegisterServicesTypes() {
  auto& r = TypeRegistry::Global();

  // The flags are atomics (the mediation's thread writes them), read and written by value.
  r.Register<AdsManagerWrapper>("AdsManagerWrapper")
      .Instance([] { return AdsManagerWrapper::Instance.get(); })
      .Field("SdkKey", &AdsManagerWrapper::SdkKey)
      .Field("RewardedID", &AdsManagerWrapper::RewardedID)
      .Field("TestDevices", &AdsManagerWrapper::TestDevices)
      .Field("_log", &AdsManagerWrapper::_log)
      .Property<bool>("isRewarded", [](const AdsManagerWrapper& a) { return a.isRewarded.load(); },
                      [](AdsManagerWrapper& a, bool v) { a.isRewarded = v; })
      .Property<bool>("InitSucceded", [](const AdsManagerWrapper& a) { return a.InitSucceded.load(); },
                      [](AdsManagerWrapper& a, bool v) { a.InitSucceded = v; })
      .Property<bool>("IsRewardedVideoAvailable",
                      [](const AdsManagerWrapper& a) { return a.IsRewardedVideoAvailable(); })
      .Op("initialize", &AdsManagerWrapper::initialize)
      // Called by name there is no caller to hand a reward to: the video plays, its reward goes
      // to nobody.
      .Op("ShowRewardedVideo", static_cast<void (AdsManagerWrapper::*)()>(&AdsManagerWrapper::ShowRewardedVideo))
      .Op("Log", &AdsManagerWrapper::Log);

  // Writing analyticsInitialized by name changes only the flag: LogEvent then passes its guard,
  // but collection is not switched on, because that happens in InitializeAnalytics.
  r.Register<AnalyticsInitialization>("AnalyticsInitialization")
      .Instance([] { return AnalyticsInitialization::instance.get(); })
      .Property<bool>("analyticsInitialized",
                      [](const AnalyticsInitialization& a) { return a.analyticsInitialized.load(); },
                      [](AnalyticsInitialization& a, bool v) { a.analyticsInitialized = v; })
      .Property<std::string>("dependencyStatus", [](const AnalyticsInitialization& a) {
        // The status leaves as its name in text form, and having no setter keeps it read-only by
        // name.
        return std::string(DependencyStatusName(a.dependencyStatus));
      })
      .Op("LogEvent", &AnalyticsInitialization::LogEvent);

  // This class keeps no static handle, so no Instance is given; Start is not callable by name.
  r.Register<PreemptANRs>("PreemptANRs").Op("OnTestButtonClicked", &PreemptANRs::OnTestButtonClicked);
}

}  // namespace bb
