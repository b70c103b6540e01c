#pragma once
/// The game's only door to the ad mediation service: starts it once per launch, shows rewarded
/// videos on request, hands the reward back on the frame loop, preloads the next video and
/// reports the revenue of every paid impression. Also starts the progression analytics service.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/objects.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "services/reward_callback.h"

namespace bb {

/// The mediation platform named in the "ad_impression" event of every paid impression.
inline constexpr std::string_view kAdPlatformName = "LocalMediation";
/// The attribution service's kind for that platform.
inline constexpr MediationNetwork kAdMediationKind = MediationNetwork::Custom;

/// Rewarded video service on a long-lived object of the first scene; reached through Instance.
///
/// The mediation service calls back from a thread of its own. Its callbacks only hand the
/// handlers below to the frame loop (App::RunOnMainThread), holding the component weakly, so
/// the handlers run on the frame loop and the component is never used, kept alive or freed on
/// the mediation's thread. Everything a reward triggers runs in Update.
class AdsManagerWrapper : public Component {
 public:
  /// The one live service: the first copy created; later copies destroy themselves.
  static Ref<AdsManagerWrapper> Instance;

  /// The mediation service's SDK key of this app (from the scene; never logged).
  std::string SdkKey;
  /// Ad unit of the rewarded video: every load, readiness test and show uses it.
  std::string RewardedID;
  /// Advertising identifiers of devices that get test ads; may be empty.
  std::vector<std::string> TestDevices;
  /// Optional label that shows the service's last diagnostic line.
  Ref<Text> _log;
  /// Callback of the video shown last; replaced by each show, kept after delivery. It outlives
  /// scene loads while its requester does not, so it runs only while that component lives.
  RewardCallback RewardHandle;
  /// A reward has been earned and not yet handed over (raised by the mediation's thread).
  std::atomic<bool> isRewarded{false};
  /// The mediation service has reported that its initialisation finished.
  std::atomic<bool> InitSucceded{false};

  /// First copy: becomes Instance and survives scene loads; a later copy destroys itself.
  void Awake() override;
  /// Hands a pending reward over (whatever the time scale) and shows the latest label text.
  void Update() override;

  /// Starts the mediation service, always with the user's consent (`agree` is not read: the
  /// consent screen has been accepted before anything calls this).
  void initialize(bool agree);
  /// Shows a rewarded video if one is ready, keeping `_Reward` for its reward; else starts a
  /// load and drops `_Reward`. Does nothing before the mediation service is ready.
  void ShowRewardedVideo(RewardCallback _Reward);
  /// The same with no callback (scenarios and test controls): the video's reward goes to
  /// nobody.
  void ShowRewardedVideo();
  /// Whether the service is ready and a rewarded video is loaded for RewardedID.
  bool IsRewardedVideoAvailable() const;
  /// The progression analytics service's kind of ad for a mediation ad format (exact match;
  /// anything unknown is a banner).
  static AdKind GetAdType(std::string_view AdFormat);
  /// Writes `text` to the log at information level and onto `_log` when assigned.
  void Log(const std::string& text);

  /// Mediation handler: initialisation finished (the configuration is not read).
  void OnSdkInitializedEvent(const AdSdkConfiguration& configuration);
  /// Mediation handler: the video earned its reward. Only raises isRewarded.
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                       const AdInfo& adInfo);
  /// Mediation handler: the video was closed, with or without reward; loads the next one.
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  /// Mediation handler: an impression was paid for; reports it to analytics (when ready) and
  /// to the attribution service.
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& impressionData);

  /// Starts the progression analytics service a second after launch and reports, ten seconds
  /// later, whether it works. Its waits count game time.
  Routine ProgressionInitializer();

 private:
  /// A weak handle on this component for the mediation's handlers: they may come after the
  /// component is gone, so they never hold a bare `this`.
  std::weak_ptr<AdsManagerWrapper> Weak();

  /// The reward handler is registered with the mediation (once: see ShowRewardedVideo).
  bool rewardHandlerAdded_ = false;
  /// The frame loop's thread, where the label may be written directly.
  std::thread::id frameThread_;
  /// Label text written off the frame loop, put on `_log` by the next Update.
  std::mutex labelMutex_;
  std::optional<std::string> pendingLabel_;
};

}  // namespace bb
