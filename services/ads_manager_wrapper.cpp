#include "services/ads_manager_wrapper.h"

#include "platform/app.h"
#include "platform/log.h"
#include "services/analytics_initialization.h"

namespace bb {

Ref<AdsManagerWrapper> AdsManagerWrapper::Instance;

std::weak_ptr<AdsManagerWrapper> AdsManagerWrapper::Weak() {
  return Ref<AdsManagerWrapper>(this).Weak();
}

void AdsManagerWrapper::Awake() {
  frameThread_ = std::this_thread::get_id();
  // Begun before the duplicate test on purpose: a second copy's routine ends with its object
  // before its first wait is over, so the progression service is started once.
  StartRoutine(ProgressionInitializer());
  if (Instance && Instance.get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  GameObject::DontDestroyOnLoad(&gameObject());
}

Routine AdsManagerWrapper::ProgressionInitializer() {
  co_await WaitForSeconds{1.0f};
  Progression().Initialize();
  co_await WaitForSeconds{10.0f};
  if (Progression().IsInitialized()) bb::Log::Event("Progression analytics service works");
}

void AdsManagerWrapper::initialize(bool /*agree*/) {
  AdMediation& ads = Ads();
  ads.SetHasUserConsent(true);
  Log("InitCalled");
  ads.AddSdkInitializedHandler([self = Weak()](const AdSdkConfiguration& configuration) {
    App::RunOnMainThread([self, configuration] {
      if (auto wrapper = self.lock()) wrapper->OnSdkInitializedEvent(configuration);
    });
  });
  ads.SetSdkKey(SdkKey);
  ads.SetTestDeviceAdvertisingIdentifiers(TestDevices);
  ads.InitializeSdk();
  bb::Log::Event("Ad mediation service initialisation requested");
}

void AdsManagerWrapper::OnSdkInitializedEvent(const AdSdkConfiguration& /*configuration*/) {
  InitSucceded = true;
  Log("InitSuccess");
  AdMediation& ads = Ads();
  ads.LoadRewardedAd(RewardedID);
  ads.AddRewardedAdRevenuePaidHandler([self = Weak()](const std::string& adUnitId, const AdInfo& info) {
    App::RunOnMainThread([self, adUnitId, info] {
      if (auto wrapper = self.lock()) wrapper->OnAdRevenuePaidEvent(adUnitId, info);
    });
  });
  ads.AddRewardedAdHiddenHandler([self = Weak()](const std::string& adUnitId, const AdInfo& info) {
    App::RunOnMainThread([self, adUnitId, info] {
      if (auto wrapper = self.lock()) wrapper->OnRewardedAdHiddenEvent(adUnitId, info);
    });
  });
}

void AdsManagerWrapper::ShowRewardedVideo(RewardCallback _Reward) {
  if (!InitSucceded) return;
  AdMediation& ads = Ads();
  // Registered once, at the first request: the mediation calls every handler ever registered
  // for each reward, from its own thread, and handed to the frame loop one by one they could
  // straddle an Update and pay one video twice.
  if (!rewardHandlerAdded_) {
    rewardHandlerAdded_ = true;
    ads.AddRewardedAdReceivedRewardHandler(
        [self = Weak()](const std::string& adUnitId, const AdReward& reward, const AdInfo& info) {
          App::RunOnMainThread([self, adUnitId, reward, info] {
            if (auto wrapper = self.lock()) wrapper->OnRewardedAdReceivedRewardEvent(adUnitId, reward, info);
          });
        });
  }
  if (ads.IsRewardedAdReady(RewardedID)) {
    RewardHandle = std::move(_Reward);
    ads.ShowRewardedAd(RewardedID, "", "");
  } else {
    ads.LoadRewardedAd(RewardedID);
  }
  bb::Log::Event("Reward Loaded");
}

void AdsManagerWrapper::ShowRewardedVideo() { ShowRewardedVideo(RewardCallback{}); }

bool AdsManagerWrapper::IsRewardedVideoAvailable() const {
  return InitSucceded && Ads().IsRewardedAdReady(RewardedID);
}

AdKind AdsManagerWrapper::GetAdType(std::string_view AdFormat) {
  if (AdFormat == "INTER") return AdKind::Interstitial;
  if (AdFormat == "REWARDED") return AdKind::Reward;
  if (AdFormat == "BANNER") return AdKind::Banner;
  if (AdFormat == "MREC") return AdKind::MREC;
  if (AdFormat == "APPOPEN") return AdKind::AppOpen;
  return AdKind::Banner;
}

void AdsManagerWrapper::Log(const std::string& text) {
  bb::Log::Info(text);
  if (std::this_thread::get_id() != frameThread_) {
    // Widgets belong to the frame loop: the next Update puts the text on the label.
    std::lock_guard lock(labelMutex_);
    pendingLabel_ = text;
    return;
  }
  {
    std::lock_guard lock(labelMutex_);
    pendingLabel_.reset();  // this line is newer than anything waiting
  }
  if (Text* label = _log.get()) label->text = text;
}

void AdsManagerWrapper::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                        const AdReward& /*reward*/,
                                                        const AdInfo& /*adInfo*/) {
  isRewarded = true;
}

void AdsManagerWrapper::Update() {
  std::optional<std::string> label;
  {
    std::lock_guard lock(labelMutex_);
    label.swap(pendingLabel_);
  }
  if (label) {
    if (Text* target = _log.get()) target->text = *label;
  }

  if (!isRewarded.exchange(false)) return;
  const RewardCallback reward = RewardHandle;
  reward.Run();
}

void AdsManagerWrapper::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/,
                                                const AdInfo& /*adInfo*/) {
  Ads().LoadRewardedAd(RewardedID);
}

void AdsManagerWrapper::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/,
                                             const AdInfo& impressionData) {
  const std::vector<EventParameter> parameters{
      {"ad_platform", std::string(kAdPlatformName)},
      {"ad_source", impressionData.networkName},
      {"ad_unit_name", impressionData.adUnitIdentifier},
      {"ad_format", impressionData.adFormat},
      {"value", impressionData.revenue},
      {"currency", std::string("USD")},
  };
  // On the frame loop (the mediation's handlers post here), so the analytics door is read where
  // it is written.
  AnalyticsInitialization* analytics = AnalyticsInitialization::instance.get();
  if (analytics && analytics->analyticsInitialized) {
    Analytics().LogEvent("ad_impression", parameters);
    bb::Log::Info("ad_impression sent to the analytics service");
  }

  AdRevenueReport report;
  report.monetizationNetwork = impressionData.networkName;
  report.mediationNetwork = kAdMediationKind;
  report.revenue = impressionData.revenue;
  report.currency = "USD";
  report.additionalParameters = {{"ad_unit", impressionData.adUnitIdentifier},
                                 {"ad_type", impressionData.adFormat}};
  Attribution().LogAdRevenue(report);
  bb::Log::Info("ad_impression_Active");
}

}  // namespace bb
