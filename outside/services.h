#pragma once
/// All outside-service stand-ins of a run, made from one ServiceSettings and installed as the
/// current services (bb::Ads(), bb::Analytics(), bb::Progression(), bb::Attribution(),
/// bb::NativeClasses(), bb::Review(), bb::Notifications()) for as long as the bundle lives. The frame loop calls Pump once per
/// frame: it sends the supervisor its heartbeat and delivers what the stand-ins have due.
///
/// Time: in paced mode (the default) the stand-ins' clock is the `realNow` of the latest Pump,
/// so headless runs see callbacks on the same frames every time; with ads.freeRunning they run
/// on the steady wall clock and the ad callbacks arrive by themselves.
#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <memory>

#include "outside/ads/local_ads.h"
#include "outside/analytics/local_analytics.h"
#include "outside/analytics/local_attribution.h"
#include "outside/analytics/local_progression.h"
#include "outside/clock.h"
#include "outside/notifications/local_notifications.h"
#include "outside/review/local_review.h"
#include "outside/settings.h"
#include "outside/supervisor/native_classes.h"

namespace bb::outside {

class LocalServices {
 public:
  explicit LocalServices(ServiceSettings settings);
  /// Uninstalls the stand-ins (those still current) and stops their threads.
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  /// Stops the stand-ins' threads (idempotent): no callback arrives after this returns, while
  /// the services stay installed for the game's last hooks.
  void Stop();

  /// Once per frame, on the frame loop: heartbeat, then due ad callbacks (on the ad worker,
  /// waited for), then due dependency results and review answers (on this thread). `realNow` is the frame loop's
  /// real time in seconds; free-running bundles use their own clock instead.
  void Pump(double realNow);

  /// A scenario's {"ads": {...}} step: the members of an "ads" settings object (see
  /// AdsFromJson) over the current ones. Throws std::invalid_argument for bad members and
  /// for a change of free_running.
  void ApplyAdsStep(const nlohmann::json& ads);
  /// Outcome of the next videos nobody closes.
  void SetWatch(WatchOutcome watch);
  /// Chance that the next loads fill.
  void SetFillRate(double fillRate);
  /// The app goes to the background (false) or returns (true); the watchdog does not count
  /// the time away.
  void SetAppActive(bool active);

  /// The stand-ins' current time in seconds.
  double Now() const { return clock_(); }
  /// The settings as they stand now (ads and review knobs included).
  ServiceSettings Settings() const;

  LocalAdMediation& Ads() { return *ads_; }
  LocalAnalytics& Analytics() { return *analytics_; }
  LocalProgression& Progression() { return *progression_; }
  LocalAttribution& Attribution() { return *attribution_; }
  LocalNativeClasses& Native() { return *native_; }
  LocalReview& Review() { return *review_; }
  LocalNotifications& Notifications() { return *notifications_; }

 private:
  ServiceSettings settings_;
  std::atomic<double> pacedNow_{0};
  const Clock clock_;
  // The ad worker may call the analytics and attribution services from its handlers: it is
  // made last and stopped first.
  std::unique_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<LocalProgression> progression_;
  std::unique_ptr<LocalAttribution> attribution_;
  std::unique_ptr<LocalNativeClasses> native_;
  std::unique_ptr<LocalReview> review_;
  std::unique_ptr<LocalNotifications> notifications_;
  std::unique_ptr<LocalAdMediation> ads_;
};

}  // namespace bb::outside
