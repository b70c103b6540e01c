#pragma once
/// The offline ad mediation: initialises and loads rewarded videos after short delays, with a
/// fill rate drawn from a seeded random source, and plays each shown video as a countdown that
/// the player may close early. Like a real mediation SDK it calls the game's handlers from a
/// thread of its own.
///
/// Time comes from the clock given at construction; requests are due at clock + delay (a
/// request made inside a callback counts from that callback's due time). Two ways to run:
///   paced (default): nothing happens until the frame loop calls Pump(now), which hands every
///     callback due by `now` to the worker thread and returns once they ran: headless runs and
///     scenarios get the same callbacks on the same frame every time;
///   free-running: the worker delivers on its own as the clock passes due times (windowed play).
/// Without a worker (AdsSettings::worker false, a page with no threads) it is always paced, and
/// Pump delivers on the calling thread what the worker would have.
///
/// Every shown video is paid for, whether watched to the end or closed early (networks pay per
/// impression), so a video ends with reward (only when watched to the end), then revenue paid,
/// then hidden.
///
/// Refusals write one error line and change nothing: a load before initialisation has
/// finished, a show of an ad that is not loaded, a show while another video is on screen, an
/// empty ad unit id. The SDK key is never written anywhere; the log says only its length.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "outside/clock.h"
#include "outside/settings.h"
#include "platform/ads.h"

namespace bb::outside {

class LocalAdMediation final : public AdMediation {
 public:
  /// `seed` seeds the fill draws.
  LocalAdMediation(AdsSettings settings, Clock clock, std::uint64_t seed);
  /// Stops the worker; callbacks not yet delivered are dropped.
  ~LocalAdMediation() override;
  /// Stops the worker (idempotent): callbacks not yet delivered are dropped, and none comes
  /// after this returns. Calls into the service after it still answer, from the caller's thread.
  void Stop();
  LocalAdMediation(const LocalAdMediation&) = delete;
  LocalAdMediation& operator=(const LocalAdMediation&) = delete;

  void SetHasUserConsent(bool consent) override;
  void SetSdkKey(std::string_view key) override;
  void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) override;
  void AddSdkInitializedHandler(SdkInitializedHandler handler) override;
  void InitializeSdk() override;
  void LoadRewardedAd(std::string_view adUnitId) override;
  bool IsRewardedAdReady(std::string_view adUnitId) override;
  void ShowRewardedAd(std::string_view adUnitId, std::string_view placement,
                      std::string_view customData) override;
  void AddRewardedAdReceivedRewardHandler(RewardHandler handler) override;
  void AddRewardedAdHiddenHandler(AdInfoHandler handler) override;
  void AddRewardedAdRevenuePaidHandler(AdInfoHandler handler) override;

  /// Paced mode: delivers, on the worker thread (without one, on this thread), every callback
  /// due at or before `now` and returns when they have run (including callbacks that those
  /// made due by `now`). Does nothing when free-running. Call from the frame loop, never from
  /// a handler.
  void Pump(double now);

  /// Whether a video is on screen (the panel draws it while true).
  bool IsShowing() const;
  /// Seconds until the video on screen ends; 0 when none is.
  double SecondsLeft() const;
  /// The player closes the video before its end: no reward. False when none is showing.
  bool Close();

  /// Replaces the behaviour knobs; the pacing mode stays as constructed. Ready and fill count
  /// from the next initialise or load request, watch from the next show.
  void Configure(const AdsSettings& settings);
  AdsSettings Settings() const;
  /// Scenario shortcuts for Configure.
  void SetWatch(WatchOutcome watch);
  void SetFillRate(double fillRate);

  /// Whether the SDK-initialised callback has been delivered.
  bool Initialized() const;

 private:
  enum class EventKind { InitDone, LoadDone, VideoEnd };
  struct Event {
    double due = 0;
    std::uint64_t order = 0;
    EventKind kind = EventKind::InitDone;
    std::string adUnit;
    bool filled = false;     // LoadDone
    bool completed = false;  // VideoEnd: watched to the end
    std::uint64_t showId = 0;
  };
  enum class UnitPhase { Empty, Loading, Loaded, Showing };
  enum class SdkPhase { NotStarted, Initialising, Ready };
  struct Showing {
    std::string adUnit;
    std::string placement;
    std::uint64_t id = 0;
    double endsAt = 0;
    bool closing = false;
  };

  void Run();
  // Pops the earliest event, applies it and calls its handlers with the lock released.
  void DeliverFront(std::unique_lock<std::mutex>& lock);
  void Schedule(Event event);  // lock held
  double Now() const;          // the delivering event's time on the worker, else the clock
  bool OnWorker() const;
  bool DrawFill();             // lock held

  const Clock clock_;
  const bool threaded_;  // a worker thread delivers; else Pump does
  const bool freeRunning_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;    // worker: new events, a pump, or stop
  std::condition_variable pumped_;  // Pump: the worker finished a pass
  AdsSettings settings_;
  std::mt19937_64 random_;
  bool consent_ = false;
  std::string sdkKey_;
  std::vector<std::string> testDevices_;
  SdkPhase sdk_ = SdkPhase::NotStarted;
  std::map<std::string, UnitPhase, std::less<>> units_;
  std::optional<Showing> showing_;
  std::uint64_t nextShowId_ = 1;
  std::vector<Event> events_;  // sorted by (due, order)
  std::uint64_t nextOrder_ = 0;
  std::vector<SdkInitializedHandler> sdkHandlers_;
  std::vector<RewardHandler> rewardHandlers_;
  std::vector<AdInfoHandler> hiddenHandlers_;
  std::vector<AdInfoHandler> revenueHandlers_;
  double pumpUntil_ = 0;
  std::uint64_t pumpsAsked_ = 0;
  std::uint64_t pumpsDone_ = 0;
  bool stopping_ = false;

  std::thread worker_;  // last: starts once everything above exists (none when !threaded_)
};

}  // namespace bb::outside
