/*
 * Turns each ad request into an event with a due time and later delivers it by changing the state
 * and calling the game's handlers. Requests take the mutex, check the phase of the service and of
 * the ad unit, and queue through Schedule. DeliverFront takes the events off in order, from the
 * worker's loop in Run or, without a worker, from Pump. An ad unit goes from Empty through Loading
 * and Loaded to Showing and back to Empty, and a load without fill goes straight back to Empty.
 * The handlers run with the mutex released, so they may make new requests.
 */
#include "outside/ads/local_ads.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>

#include "outside/record_sink.h"
#include "platform/log.h"

namespace bb::outside {
namespace {

// The worker thread knows which stand-in it serves and, while it delivers an event, that
// event's due time: requests made from inside a handler count their delays from there, so a
// load after a hidden callback is due at the same moment however late the frame came.
thread_local const LocalAdMediation* tl_owner = nullptr;
thread_local bool tl_delivering = false;
thread_local double tl_deliveringAt = 0;

// The worker's idle wait is capped so that a clock that is not the wall clock still gets
// looked at often enough.
constexpr double kLongestWaitSeconds = 0.02;

void RecordRequest(const char* request) { Record({{"kind", "ad"}, {"request", request}}); }

// A throwing handler must not take the worker thread (and the process) down with it.
template <typename Call>
void Guarded(const char* what, Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("Ad mediation: a ") + what + " handler failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("Ad mediation: a ") + what + " handler failed");
  }
}

}  // namespace

// The two mode flags read `settings` before settings_ moves from it, an order set by the member
// declarations in the class, not by this list. Free running without a worker falls back to paced,
// and an empty clock is replaced by the steady one.
LocalAdMediation::LocalAdMediation(AdsSettings settings, Clock clock, std::uint64_t seed)
    : clock_(clock ? std::move(clock) : SteadyClock()),
      threaded_(settings.worker),
      freeRunning_(settings.freeRunning && settings.worker),
      settings_(std::move(settings)),
      random_(seed),
      worker_(threaded_ ? std::thread([this] { Run(); }) : std::thread()) {}

LocalAdMediation::~LocalAdMediation() { Stop(); }

void LocalAdMediation::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex: Run tests the flag and then waits without a predicate, so a flag set
    // between those two steps would have its wake-up lost and the join below would hang.
    stopping_ = true;
  }
  wake_.notify_all();
  pumped_.notify_all();
  // Joined with the mutex released, since the worker must take it again to see the flag and leave.
  // A second Stop finds nothing joinable.
  if (worker_.joinable()) worker_.join();
}

// Compares the owner rather than just testing for one, so a handler of one mediation that calls
// another is not taken for that one's worker.
bool LocalAdMediation::OnWorker() const { return tl_owner == this; }

// With a load time of 1 s, a hidden callback due at 10.0 but delivered at 10.3 gets its next load
// due at 11.0, not 11.3.
double LocalAdMediation::Now() const {
  return OnWorker() && tl_delivering ? tl_deliveringAt : clock_();
}

void LocalAdMediation::SetHasUserConsent(bool consent) {
  std::lock_guard lock(mutex_);
  consent_ = consent;
}

void LocalAdMediation::SetSdkKey(std::string_view key) {
  {
    std::lock_guard lock(mutex_);
    sdkKey_ = std::string(key);
  }
  // The key is a credential of the app: only its presence and length go to the log.
  if (key.empty()) {
    Log::Error("Ad mediation: the SDK key is empty");
  } else {
    Log::Info("Ad mediation: SDK key set (" + std::to_string(key.size()) + " characters)");
  }
}

void LocalAdMediation::SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) {
  std::lock_guard lock(mutex_);
  testDevices_ = std::move(ids);
}

// Handlers must be added before the initialised event is delivered: the list is copied at that
// moment, and one added later is not called for it.
void LocalAdMediation::AddSdkInitializedHandler(SdkInitializedHandler handler) {
  if (!handler) return;
  std::lock_guard lock(mutex_);
  sdkHandlers_.push_back(std::move(handler));
}

void LocalAdMediation::AddRewardedAdReceivedRewardHandler(RewardHandler handler) {
  if (!handler) return;
  std::lock_guard lock(mutex_);
  rewardHandlers_.push_back(std::move(handler));
}

void LocalAdMediation::AddRewardedAdHiddenHandler(AdInfoHandler handler) {
  if (!handler) return;
  std::lock_guard lock(mutex_);
  hiddenHandlers_.push_back(std::move(handler));
}

void LocalAdMediation::AddRewardedAdRevenuePaidHandler(AdInfoHandler handler) {
  if (!handler) return;
  std::lock_guard lock(mutex_);
  revenueHandlers_.push_back(std::move(handler));
}

void LocalAdMediation::InitializeSdk() {
  std::lock_guard lock(mutex_);
  // Recorded before the phase check, so a repeated request shows in the record although it changes
  // nothing.
  RecordRequest("initialize");
  if (sdk_ != SdkPhase::NotStarted) {
    Log::Info("Ad mediation: already initialising; the request changes nothing");
    return;
  }
  if (sdkKey_.empty()) Log::Error("Ad mediation: initialising without an SDK key");
  sdk_ = SdkPhase::Initialising;
  // A service that is not "ready" stays initialising for ever, as a blocked network would.
  if (settings_.ready) {
    Schedule({.due = Now() + settings_.initSeconds, .kind = EventKind::InitDone, .adUnit = {}});
  }
}

bool LocalAdMediation::DrawFill() {
  // 53 random bits as a fraction in [0, 1): a rate of 1 always fills, 0 never does.
  const double draw = static_cast<double>(random_() >> 11) * 0x1.0p-53;
  // The comparison is strict: at a rate of 0.7 a draw of 0.69 fills and one of exactly 0.7 does
  // not.
  return draw < settings_.fillRate;
}

void LocalAdMediation::LoadRewardedAd(std::string_view adUnitId) {
  if (adUnitId.empty()) {
    Log::Error("Ad mediation: a rewarded ad load needs an ad unit id");
    return;
  }
  std::lock_guard lock(mutex_);
  if (sdk_ != SdkPhase::Ready) {
    Log::Error("Ad mediation: rewarded ad load before the service has initialised");
    return;
  }
  RecordRequest("load");
  // A unit seen before keeps its phase here; just a new one starts as Empty.
  auto [unit, added] = units_.try_emplace(std::string(adUnitId), UnitPhase::Empty);
  if (unit->second != UnitPhase::Empty) return;  // loading, loaded or on screen already
  unit->second = UnitPhase::Loading;
  // The fill is drawn now, not at delivery, so a later change of the fill rate leaves this load
  // alone. Loads turned away above use up no draw, which keeps the seeded sequence tied to the
  // accepted ones.
  Schedule({.due = Now() + settings_.loadSeconds,
            .kind = EventKind::LoadDone,
            .adUnit = unit->first,
            .filled = DrawFill()});
}

bool LocalAdMediation::IsRewardedAdReady(std::string_view adUnitId) {
  std::lock_guard lock(mutex_);
  const auto unit = units_.find(adUnitId);
  return sdk_ == SdkPhase::Ready && unit != units_.end() && unit->second == UnitPhase::Loaded;
}

void LocalAdMediation::ShowRewardedAd(std::string_view adUnitId, std::string_view placement,
                                      std::string_view /*customData*/) {
  std::lock_guard lock(mutex_);
  if (showing_) {
    Log::Error("Ad mediation: a rewarded ad is already on screen; show request ignored");
    return;
  }
  const auto unit = units_.find(adUnitId);
  // The same three conditions as in IsRewardedAdReady, so a caller that asks there first learns
  // whether this test would pass.
  if (sdk_ != SdkPhase::Ready || unit == units_.end() || unit->second != UnitPhase::Loaded) {
    Log::Error("Ad mediation: rewarded ad '" + std::string(adUnitId) + "' is not ready to show");
    return;
  }
  RecordRequest("show");
  unit->second = UnitPhase::Showing;  // an ad is used up by its show
  const double start = Now();
  showing_ = Showing{.adUnit = unit->first,
                     .placement = std::string(placement),
                     .id = nextShowId_++,
                     .endsAt = start + settings_.videoSeconds};
  // A video that is not watched to the end stops halfway: with 10 s of video started at 100,
  // endsAt is 110 but the ending is due at 105 with `completed` false. The countdown still runs
  // towards 110.
  const bool watched = settings_.watch == WatchOutcome::Complete;
  Schedule({.due = watched ? showing_->endsAt : start + settings_.videoSeconds / 2,
            .kind = EventKind::VideoEnd,
            .adUnit = unit->first,
            .completed = watched,
            .showId = showing_->id});
}

bool LocalAdMediation::IsShowing() const {
  std::lock_guard lock(mutex_);
  return showing_.has_value();
}

double LocalAdMediation::SecondsLeft() const {
  std::lock_guard lock(mutex_);
  // Reads the clock itself rather than Now(), and stops at 0 because a video past its end stays in
  // showing_ until its ending is delivered.
  return showing_ ? std::max(0.0, showing_->endsAt - clock_()) : 0.0;
}

// Swaps the planned ending for one due now without a reward. A video from 100 to 130 closed at 110
// loses its event at 130 or, if it was to stop halfway, at 115, and gets one at 110. The video
// counts as showing until that event is delivered, and `closing` makes a second call return false
// meanwhile.
bool LocalAdMediation::Close() {
  std::lock_guard lock(mutex_);
  const double now = Now();
  // Past the end there is nothing to close early: the video's own ending stands.
  if (!showing_ || showing_->closing || now >= showing_->endsAt) return false;
  showing_->closing = true;
  const std::uint64_t id = showing_->id;
  std::erase_if(events_, [id](const Event& e) {
    return e.kind == EventKind::VideoEnd && e.showId == id;
  });
  Schedule({.due = now,
            .kind = EventKind::VideoEnd,
            .adUnit = showing_->adUnit,
            .completed = false,
            .showId = id});
  return true;
}

void LocalAdMediation::Configure(const AdsSettings& settings) {
  std::lock_guard lock(mutex_);
  const bool mode = settings_.freeRunning;
  settings_ = settings;
  // The worker's loop and Pump go by the constant freeRunning_, so the reported settings keep the
  // mode given at construction.
  settings_.freeRunning = mode;
}

AdsSettings LocalAdMediation::Settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void LocalAdMediation::SetWatch(WatchOutcome watch) {
  std::lock_guard lock(mutex_);
  settings_.watch = watch;
}

void LocalAdMediation::SetFillRate(double fillRate) {
  std::lock_guard lock(mutex_);
  settings_.fillRate = std::clamp(fillRate, 0.0, 1.0);
}

bool LocalAdMediation::Initialized() const {
  std::lock_guard lock(mutex_);
  return sdk_ == SdkPhase::Ready;
}

// Inserts after events with the same due time, so equal ones are delivered in the order they were
// asked for: a new event due at 2 goes into 1, 2, 2, 3 just before the 3.
void LocalAdMediation::Schedule(Event event) {
  event.order = nextOrder_++;
  const auto at = std::upper_bound(events_.begin(), events_.end(), event.due,
                                   [](double due, const Event& e) { return due < e.due; });
  events_.insert(at, std::move(event));
  wake_.notify_all();
}

void LocalAdMediation::Pump(double now) {
  if (freeRunning_) return;
  if (OnWorker()) {
    Log::Error("Ad mediation: Pump called from inside a handler; ignored");
    return;
  }
  std::unique_lock lock(mutex_);
  // Most frames have nothing due: no need to wake the worker for them.
  if (stopping_ || events_.empty() || !(events_.front().due <= now)) return;
  if (!threaded_) {
    // The worker's pass, on this thread: while it delivers, the handlers see what they would
    // on the worker (the event's due time, and a Pump from inside refused).
    tl_owner = this;
    while (!stopping_ && !events_.empty() && events_.front().due <= now) DeliverFront(lock);
    // Cleared so that the next frame's Pump on this thread is not refused as a call from inside a
    // handler.
    tl_owner = nullptr;
    return;
  }
  pumpUntil_ = now;
  // The ticket ties this wait to its own pass: the fifth pump waits until pumpsDone_ reaches 5, so
  // neither a spurious wake-up nor the end of an earlier pass releases it. Stop releases it too.
  const std::uint64_t ticket = ++pumpsAsked_;
  wake_.notify_all();
  pumped_.wait(lock, [&] { return pumpsDone_ >= ticket || stopping_; });
}

// Holds the mutex except while it waits or a handler runs. Each wait is followed by another look
// at stopping_ and the queue, because a wake-up alone does not tell what changed.
void LocalAdMediation::Run() {
  tl_owner = this;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (freeRunning_) {
      if (events_.empty()) {
        wake_.wait(lock);
        continue;
      }
      const double wait = events_.front().due - clock_();
      if (wait <= 0) {
        DeliverFront(lock);
      } else {
        // An event 0.5 s away is waited for in steps of at most 0.02 s, and the clock is read
        // again after each; a newly scheduled event ends the wait early.
        wake_.wait_for(lock, std::chrono::duration<double>(std::min(wait, kLongestWaitSeconds)));
      }
    } else {
      if (pumpsDone_ == pumpsAsked_) {
        wake_.wait(lock);
        continue;
      }
      // The front is read afresh each time round, since a handler may have queued more: in a pass
      // up to 11, a callback due at 10 that asks for a load of 0.5 s has that load finished in the
      // same pass.
      while (!stopping_ && !events_.empty() && events_.front().due <= pumpUntil_) {
        DeliverFront(lock);
      }
      pumpsDone_ = pumpsAsked_;
      pumped_.notify_all();
    }
  }
  // Lets go of a Pump still waiting for a pass that will not be finished.
  pumped_.notify_all();
}

// Must be entered with the lock held and returns with it held. The state changes first, under the
// lock, and the calls are gathered in `deliver` with copies of the handler lists, so a handler
// that adds another does not disturb the list being walked.
void LocalAdMediation::DeliverFront(std::unique_lock<std::mutex>& lock) {
  Event event = std::move(events_.front());
  events_.erase(events_.begin());

  std::function<void()> deliver;
  switch (event.kind) {
    case EventKind::InitDone: {
      sdk_ = SdkPhase::Ready;
      deliver = [handlers = sdkHandlers_] {
        Log::Info("Ad mediation: initialised");
        for (const auto& handler : handlers) Guarded("SDK initialised", [&] { handler({}); });
      };
      break;
    }
    case EventKind::LoadDone: {
      const auto unit = units_.find(event.adUnit);
      if (unit == units_.end() || unit->second != UnitPhase::Loading) return;
      unit->second = event.filled ? UnitPhase::Loaded : UnitPhase::Empty;
      if (!event.filled) {
        deliver = [adUnit = event.adUnit] {
          Log::Info("Ad mediation: no fill for rewarded ad '" + adUnit + "'");
        };
      }
      break;
    }
    case EventKind::VideoEnd: {
      // The id ties an ending to its own show, so a leftover event cannot end a later video of the
      // same unit.
      if (!showing_ || showing_->id != event.showId) return;
      const AdInfo info{.adUnitIdentifier = showing_->adUnit,
                        .adFormat = "REWARDED",
                        .networkName = settings_.network,
                        .revenue = settings_.revenue,
                        .placement = showing_->placement};
      units_[showing_->adUnit] = UnitPhase::Empty;  // free for the next load, even from `hidden`
      showing_.reset();
      std::vector<RewardHandler> rewards;
      // Left empty for a video closed early; the revenue and hidden handlers are called either
      // way.
      if (event.completed) rewards = rewardHandlers_;
      deliver = [info, rewards = std::move(rewards), revenue = revenueHandlers_,
                 hidden = hiddenHandlers_, completed = event.completed] {
        const std::string& unit = info.adUnitIdentifier;
        if (completed) {
          RecordRequest("reward");
          const AdReward reward{.label = "Reward", .amount = 1};
          for (const auto& handler : rewards) {
            Guarded("reward", [&] { handler(unit, reward, info); });
          }
        }
        Record({{"kind", "ad"}, {"request", "revenue"}, {"revenue", info.revenue},
                        {"network", info.networkName}});
        for (const auto& handler : revenue) Guarded("revenue", [&] { handler(unit, info); });
        RecordRequest("hidden");
        for (const auto& handler : hidden) Guarded("hidden", [&] { handler(unit, info); });
      };
      break;
    }
  }
  if (!deliver) return;

  tl_delivering = true;
  tl_deliveringAt = event.due;
  // The mutex is not recursive: a handler that loads the next ad would deadlock if it were still
  // held.
  lock.unlock();
  deliver();
  lock.lock();
  tl_delivering = false;
}

}  // namespace bb::outside
