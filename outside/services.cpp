#include "outside/services.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace bb::outside {
namespace {

Clock MakeClock(bool freeRunning, const std::atomic<double>& pacedNow) {
  if (freeRunning) return SteadyClock();
  // Captures pacedNow_ by reference, so neither this clock nor a copy of it may be used after the
  // bundle is gone.
  return [&pacedNow] { return pacedNow.load(); };
}

}  // namespace

// Members initialise in the header's order, so settings_ is filled first and the rest must read
// it, not the moved-from parameter.
LocalServices::LocalServices(ServiceSettings settings)
    : settings_(std::move(settings)),
      clock_(MakeClock(settings_.ads.freeRunning, pacedNow_)),
      analytics_(std::make_unique<LocalAnalytics>(settings_.analytics, settings_.dataDir, clock_)),
      progression_(
          std::make_unique<LocalProgression>(settings_.analytics, settings_.dataDir, clock_)),
      attribution_(std::make_unique<LocalAttribution>(settings_.dataDir)),
      native_(std::make_unique<LocalNativeClasses>(settings_.supervisor)),
      review_(std::make_unique<LocalReview>(settings_.review, clock_)),
      notifications_(std::make_unique<LocalNotifications>(settings_.dataDir)),
      ads_(std::make_unique<LocalAdMediation>(settings_.ads, clock_, settings_.seed)) {
  bb::SetAnalytics(analytics_.get());
  bb::SetProgression(progression_.get());
  bb::SetAttribution(attribution_.get());
  bb::SetNativeClasses(native_.get());
  bb::SetReview(review_.get());
  bb::SetNotifications(notifications_.get());
  bb::SetAds(ads_.get());
}

LocalServices::~LocalServices() {
  // Another bundle may have been installed since; only our own stand-ins are taken down.
  if (&bb::Ads() == ads_.get()) bb::SetAds(nullptr);
  if (&bb::Notifications() == notifications_.get()) bb::SetNotifications(nullptr);
  if (&bb::Review() == review_.get()) bb::SetReview(nullptr);
  if (&bb::NativeClasses() == native_.get()) bb::SetNativeClasses(nullptr);
  if (&bb::Attribution() == attribution_.get()) bb::SetAttribution(nullptr);
  if (&bb::Progression() == progression_.get()) bb::SetProgression(nullptr);
  if (&bb::Analytics() == analytics_.get()) bb::SetAnalytics(nullptr);
  // The remaining members go in reverse order of declaration, after which clock_ and pacedNow_ go
  // too.
  ads_.reset();
  native_.reset();
}

void LocalServices::Stop() { ads_->Stop(); }

void LocalServices::Pump(double realNow) {
  native_->Heartbeat();
  if (settings_.ads.freeRunning) {
    // `realNow` is ignored in this mode, and ads_ needs no pumping because its callbacks arrive by
    // themselves.
    analytics_->Pump(clock_());
    review_->Pump(clock_());
    return;
  }
  // Set before the pumps, so that a handler run at 12.5 also reads 12.5 from Now().
  pacedNow_ = realNow;
  ads_->Pump(realNow);
  analytics_->Pump(realNow);
  review_->Pump(realNow);
}

void LocalServices::ApplyAdsStep(const nlohmann::json& ads) {
  const AdsSettings current = ads_->Settings();
  const AdsSettings next = AdsFromJson(ads, current, "ads");
  // The clock was chosen once, in the constructor, and cannot follow a change. Repeating the
  // current value is accepted. Throwing before Configure leaves the ads settings untouched.
  if (next.freeRunning != current.freeRunning) {
    throw std::invalid_argument("ads.free_running: cannot change while the game runs");
  }
  ads_->Configure(next);
}

void LocalServices::SetWatch(WatchOutcome watch) { ads_->SetWatch(watch); }

void LocalServices::SetFillRate(double fillRate) { ads_->SetFillRate(fillRate); }

void LocalServices::SetAppActive(bool active) { native_->Supervisor().SetPaused(!active); }

ServiceSettings LocalServices::Settings() const {
  ServiceSettings now = settings_;
  // settings_ keeps the values from construction; later changes to ads and review live in those
  // services.
  now.ads = ads_->Settings();
  now.review = review_->Settings();
  return now;
}

}  // namespace bb::outside
