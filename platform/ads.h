#pragma once
/// The ad mediation service: one SDK that initialises once per launch, loads rewarded videos
/// for an ad unit, shows them full screen and tells the game what happened through handlers.
/// Handlers may be called from a thread of the service, outside the frame loop: a handler should
/// do no more than raise a flag or hand the work on (the game's own rule for rewards).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

/// What the service knows about one ad impression.
struct AdInfo {
  std::string adUnitIdentifier;  ///< the ad unit the impression belongs to
  std::string adFormat;          ///< "REWARDED", "INTER", "BANNER", "MREC" or "APPOPEN"
  std::string networkName;       ///< the ad network that served the impression
  double revenue = 0;            ///< what the impression earned, in US dollars
  std::string placement;         ///< the placement name given to the show, often empty
};

/// The reward a rewarded video grants; the game does not read it.
struct AdReward {
  std::string label;  ///< the reward's name as set up on the network
  int amount = 0;     ///< how many of it
};

/// The service's configuration as reported when its initialisation finished; nothing in it that
/// the game reads.
struct AdSdkConfiguration {};

/// The ad mediation service. Registering a handler adds it to a list; every registration adds
/// one more entry, also of the same handler, and each entry is called once per event in
/// registration order. Handlers cannot be removed: the service lives as long as the process.
class AdMediation {
 public:
  using SdkInitializedHandler = std::function<void(const AdSdkConfiguration&)>;
  using RewardHandler =
      std::function<void(const std::string& adUnitId, const AdReward& reward, const AdInfo& info)>;
  using AdInfoHandler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;

  virtual ~AdMediation() = default;

  /// Tells the service whether the user agreed to personalised ads.
  virtual void SetHasUserConsent(bool consent) = 0;
  /// Gives the service this app's SDK key; needed before InitializeSdk.
  virtual void SetSdkKey(std::string_view key) = 0;
  /// Advertising identifiers of devices that get test ads; may be empty.
  virtual void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) = 0;
  /// Adds a handler for "initialisation finished"; it comes once, after InitializeSdk.
  virtual void AddSdkInitializedHandler(SdkInitializedHandler handler) = 0;
  /// Starts the service's initialisation (no ad-unit list); later calls change nothing.
  virtual void InitializeSdk() = 0;
  /// Starts loading a rewarded video for `adUnitId`; no effect while one is loading or loaded.
  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
  /// Whether a rewarded video for `adUnitId` is loaded and can be shown now.
  virtual bool IsRewardedAdReady(std::string_view adUnitId) = 0;
  /// Shows the loaded rewarded video for `adUnitId`; `placement` and `customData` may be empty.
  virtual void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {},
                              std::string_view customData = {}) = 0;
  /// Adds a handler for "the viewer earned the reward" of a rewarded video.
  virtual void AddRewardedAdReceivedRewardHandler(RewardHandler handler) = 0;
  /// Adds a handler for "the rewarded video was closed", with or without reward.
  virtual void AddRewardedAdHiddenHandler(AdInfoHandler handler) = 0;
  /// Adds a handler for "a rewarded impression was paid for"; the ad info carries the revenue.
  virtual void AddRewardedAdRevenuePaidHandler(AdInfoHandler handler) = 0;
};

/// The ad mediation service of this run. When none is installed, a stand-in that does nothing
/// and logs an error per call answers, so a call never crashes.
AdMediation& Ads();
/// Installs the service (the app does this at start-up); nullptr uninstalls it.
void SetAds(AdMediation* service);

}  // namespace bb
