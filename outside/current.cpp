// The current instance of each outside service, as installed by the app at start-up. Until one
// is installed (or after it is uninstalled) a do-nothing service answers and writes an error
// line per call, so a component that runs too early shows up in the log instead of crashing.
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/review.h"
#include "platform/supervisor.h"

namespace bb {
namespace {

void NotInstalled(std::string_view service, std::string_view call) {
  Log::Error(std::string(service) + " is not installed; " + std::string(call) + " ignored");
}

// Stands in for the ad mediation while none is installed. Handlers passed to it are dropped, not
// kept for a service installed later, so a component has to register its handlers after SetAds.
class MissingAds final : public AdMediation {
 public:
  void SetHasUserConsent(bool) override { Miss("SetHasUserConsent"); }
  void SetSdkKey(std::string_view) override { Miss("SetSdkKey"); }
  void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string>) override {
    Miss("SetTestDeviceAdvertisingIdentifiers");
  }
  void AddSdkInitializedHandler(SdkInitializedHandler) override {
    Miss("AddSdkInitializedHandler");
  }
  void InitializeSdk() override { Miss("InitializeSdk"); }
  void LoadRewardedAd(std::string_view) override { Miss("LoadRewardedAd"); }
  // Answers without an error line, unlike the other calls here. With false, a caller that checks
  // first does not go on to show an ad.
  bool IsRewardedAdReady(std::string_view) override { return false; }
  void ShowRewardedAd(std::string_view, std::string_view, std::string_view) override {
    Miss("ShowRewardedAd");
  }
  void AddRewardedAdReceivedRewardHandler(RewardHandler) override {
    Miss("AddRewardedAdReceivedRewardHandler");
  }
  void AddRewardedAdHiddenHandler(AdInfoHandler) override { Miss("AddRewardedAdHiddenHandler"); }
  void AddRewardedAdRevenuePaidHandler(AdInfoHandler) override {
    Miss("AddRewardedAdRevenuePaidHandler");
  }

 private:
  static void Miss(std::string_view call) { NotInstalled("Ad mediation", call); }
};

class MissingAnalytics final : public AnalyticsService {
 public:
  // The handler is dropped and never called, so code that waits for the status before going on
  // stays waiting.
  void CheckAndFixDependenciesAsync(DependencyHandler) override {
    NotInstalled("Analytics", "CheckAndFixDependenciesAsync");
  }
  void SetAnalyticsCollectionEnabled(bool) override {
    NotInstalled("Analytics", "SetAnalyticsCollectionEnabled");
  }
  void LogEvent(std::string_view) override { NotInstalled("Analytics", "LogEvent"); }
  void LogEvent(std::string_view, const std::vector<EventParameter>&) override {
    NotInstalled("Analytics", "LogEvent");
  }
};

class MissingProgression final : public ProgressionAnalytics {
 public:
  void Initialize() override { NotInstalled("Progression analytics", "Initialize"); }
  bool IsInitialized() override { return false; }
  void AddProgressionEvent(ProgressionStatus, std::string_view, std::string_view) override {
    NotInstalled("Progression analytics", "AddProgressionEvent");
  }
};

class MissingAttribution final : public AdAttribution {
 public:
  void LogAdRevenue(const AdRevenueReport&) override {
    NotInstalled("Attribution", "LogAdRevenue");
  }
};

class EmptyNativeClasses final : public NativeClassRegistry {
 public:
  // Callers have to be ready for null: it is the answer to whatever name is asked for.
  NativeClass* FindNativeClass(std::string_view qualifiedName) override {
    Log::Error("Native class not found (no native part installed): " + std::string(qualifiedName));
    return nullptr;
  }
  void Heartbeat() override {}
};

class MissingNotifications final : public NotificationService {
 public:
  void RegisterChannel(const NotificationChannel&) override {
    NotInstalled("Notifications", "RegisterChannel");
  }
  int SendNotification(const LocalNotification&, std::string_view) override {
    NotInstalled("Notifications", "SendNotification");
    return -1;
  }
};

// Unlike the handlers dropped above, those of both calls here are answered, with
// PlayStoreNotFound, so a flow that waits for the review to finish can go on.
class MissingReviewManager final : public ReviewManager {
 public:
  void RequestReviewFlow(RequestHandler onDone) override {
    NotInstalled("Review", "RequestReviewFlow");
    // The handler is moved into the task because the parameter is gone once this call returns. An
    // empty one is skipped, since calling an empty std::function throws.
    App::RunOnMainThread([onDone = std::move(onDone)] {
      if (onDone) onDone(ReviewErrorCode::PlayStoreNotFound, {});
    });
  }
  void LaunchReviewFlow(ReviewInfo, LaunchHandler onDone) override {
    NotInstalled("Review", "LaunchReviewFlow");
    App::RunOnMainThread([onDone = std::move(onDone)] {
      if (onDone) onDone(ReviewErrorCode::PlayStoreNotFound);
    });
  }
};

class MissingReview final : public ReviewService {
 public:
  // Logs nothing itself; the error lines come from the calls on the manager. A manager made here
  // stays a missing one even after SetReview installs a service, so a new one has to be created
  // then.
  std::shared_ptr<ReviewManager> CreateManager() override {
    return std::make_shared<MissingReviewManager>();
  }
};

// One slot per service, null while nothing is installed. The slots do not own what they point to:
// whoever installs a service keeps it alive while it can still be reached. They are atomic so that
// one thread can install a service while another looks it up.
std::atomic<AdMediation*> g_ads{nullptr};
std::atomic<AnalyticsService*> g_analytics{nullptr};
std::atomic<ProgressionAnalytics*> g_progression{nullptr};
std::atomic<AdAttribution*> g_attribution{nullptr};
std::atomic<NativeClassRegistry*> g_native{nullptr};
std::atomic<NotificationService*> g_notifications{nullptr};
std::atomic<ReviewService*> g_review{nullptr};

template <typename Interface, typename Fallback>
Interface& CurrentOr(const std::atomic<Interface*>& slot) {
  // The slot is read once: a second read could find null if the service is uninstalled in between.
  if (Interface* current = slot.load()) return *current;
  // Made at the first call that needs it, once per pair of types; other threads arriving meanwhile
  // wait until it is constructed.
  static Fallback fallback;
  return fallback;
}

}  // namespace

// The reference is the service of this moment. Code that keeps it goes on using that one after
// SetAds changes the slot.
AdMediation& Ads() { return CurrentOr<AdMediation, MissingAds>(g_ads); }
// Null uninstalls and brings the fallback back. The store does not wait for calls still running in
// the previous service, so that one has to outlive them.
void SetAds(AdMediation* service) { g_ads = service; }

AnalyticsService& Analytics() { return CurrentOr<AnalyticsService, MissingAnalytics>(g_analytics); }
void SetAnalytics(AnalyticsService* service) { g_analytics = service; }

ProgressionAnalytics& Progression() {
  return CurrentOr<ProgressionAnalytics, MissingProgression>(g_progression);
}
void SetProgression(ProgressionAnalytics* service) { g_progression = service; }

AdAttribution& Attribution() { return CurrentOr<AdAttribution, MissingAttribution>(g_attribution); }
void SetAttribution(AdAttribution* service) { g_attribution = service; }

NativeClassRegistry& NativeClasses() {
  return CurrentOr<NativeClassRegistry, EmptyNativeClasses>(g_native);
}
void SetNativeClasses(NativeClassRegistry* registry) { g_native = registry; }

NotificationService& Notifications() {
  return CurrentOr<NotificationService, MissingNotifications>(g_notifications);
}
void SetNotifications(NotificationService* service) { g_notifications = service; }

ReviewService& Review() { return CurrentOr<ReviewService, MissingReview>(g_review); }
void SetReview(ReviewService* service) { g_review = service; }

}  // namespace bb
