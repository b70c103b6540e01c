#include "rewards/daily_rewards.h"

#include <climits>
#include <cstdint>

#include "platform/log.h"
#include "platform/prefs.h"
#include "services/ads_manager_wrapper.h"
#include "services/analytics_initialization.h"
#include "services/reward_callback.h"
#include "state/coins.h"
#include "state/pref_keys.h"

namespace bb {

Ref<DailyRewards> DailyRewards::_instance;

namespace {

using std::chrono::duration_cast;
using std::chrono::hours;

constexpr TimeSpan kDay = hours(24);

/// `t` moved by `span`, in the same time zone.
LocalDateTime Add(LocalDateTime t, TimeSpan span) {
  t.unixMicroseconds += span.count();
  return t;
}

/// `a` - `b` as a span of the instants (the time zones play no part).
TimeSpan Between(LocalDateTime a, LocalDateTime b) { return TimeSpan(a.unixMicroseconds - b.unixMicroseconds); }

/// A count of whole hours as a stored 32-bit value (the test offset never comes near it).
int StoredHours(TimeSpan span) {
  const auto h = duration_cast<hours>(span).count();
  return h > INT_MAX ? INT_MAX : (h < INT_MIN ? INT_MIN : static_cast<int>(h));
}

}  // namespace

void DailyRewards::Awake() {
  if (isSingleton) GameObject::DontDestroyOnLoad(&gameObject());
  if (_instance && _instance.get() != this) {
    // A second calendar, from the main menu loaded again: the live one keeps the claims and the
    // clock. Switched off now, so none of this copy's other hooks run before it goes.
    gameObject().SetActive(false);
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void DailyRewards::Start() {
  now = DeviceTime::Now();
  isInitialized = true;
  debugTime = hours(Keys::DebugTime.Get(0));
  CheckRewards();
  onInitialize.Raise(false, "");
}

void DailyRewards::OnApplicationPause(bool paused) {
  if (!paused) now = DeviceTime::Now();
  CheckRewards();
}

void DailyRewards::CheckRewards() {
  lastReward = Keys::LastReward.Get(0);
  const int days = static_cast<int>(rewards.size());
  if (lastReward < 0 || lastReward > days) {
    // Only a claim writes the value, with a day of the list; anything else would pick a day
    // that is not there. The streak starts again from day 1.
    if (reportedLastReward_ != lastReward) {
      Log::Error("DailyRewards: the stored \"LastReward\" " + std::to_string(lastReward) +
                 " is not a day of the list of " + std::to_string(days) + " days; taken as no claim");
      reportedLastReward_ = lastReward;
    }
    lastReward = 0;
  }

  const std::string stored = Keys::LastRewardTime.Get();
  if (stored.empty()) {
    availableReward = 1;
    return;
  }
  const auto parsed = DeviceTime::ParseRoundTrip(stored);
  if (!parsed) {
    // The calendar writes this text itself; one that does not read back (a damaged store) is
    // taken as no claim at all, so the player can claim day 1 instead of never again.
    if (reportedTime_ != stored) {
      Log::Error("DailyRewards: the stored \"LastRewardTime\" \"" + stored +
                 "\" is not a date in the round-trip form; taken as no claim");
      reportedTime_ = stored;
    }
    availableReward = 1;
    return;
  }
  lastRewardTime = *parsed;

  const LocalDateTime moment = Add(now, debugTime);
  if (lastRewardTime > moment && DeviceTime::InRoundTripRange(moment)) {
    // The clock was set back past the last claim. Counting the gap either way would let a
    // player claim day after day by turning the clock back a day at a time; instead the claim
    // is taken as made now and stored so: nothing is due until a day after this moment, and
    // the streak goes on. Saved, so a restart on the set-back clock does not wait for the old
    // moment again.
    Log::Error("DailyRewards: the last claim, " + stored + ", lies ahead of the clock (" +
               DeviceTime::FormatRoundTrip(moment) + "); taken as made now");
    lastRewardTime = moment;
    Keys::LastRewardTime.Set(DeviceTime::FormatRoundTrip(moment));
  }
  const TimeSpan d = Between(moment, lastRewardTime);
  Log::Info(" Last claim was " + std::to_string(duration_cast<hours>(d).count()) + " hours ago.");
  // Never negative by now, but a moment outside the round-trip range keeps its sign: ahead
  // is "claimed today", never a streak's next day.
  const auto elapsedDays = d < TimeSpan(0) ? 0 : duration_cast<hours>(d).count() / 24;

  if (elapsedDays == 0) {
    availableReward = 0;  // already claimed today
  } else if (elapsedDays == 1) {
    if (lastReward == days) {
      // The whole list was claimed: it starts again.
      availableReward = 1;
      lastReward = 0;
    } else {
      availableReward = lastReward + 1;
      Log::Info(" Player can claim prize " + std::to_string(availableReward));
    }
  } else {
    lastReward = 0;
    availableReward = 1;
    Log::Info(" Prize reset ");
  }
}

void DailyRewards::ClaimPrize() { Claim(false); }

void DailyRewards::ClaimDouble() { Claim(true); }

void DailyRewards::ClaimDoubleVid() {
  if (!AdsManagerWrapper::Instance) {
    Log::Error("DailyRewards: no rewarded video service to double the reward with");
    return;
  }
  AdsManagerWrapper::Instance->ShowRewardedVideo(RewardCallback::Bind(this, &DailyRewards::ClaimDouble));
}

std::string DailyRewards::ClaimLabel(int day, const Reward& reward) {
  std::string label = "Day " + std::to_string(day) + ": ";
  if (reward.reward >= 1) label += std::to_string(reward.reward) + " ";
  return label + reward.unit;
}

void DailyRewards::Claim(bool isDouble) {
  if (availableReward == 0) {
    Log::Error("Error! The player is trying to claim the same reward twice.");
    CheckRewards();
    return;
  }
  if (availableReward < 0) {
    CheckRewards();
    return;
  }
  const int day = availableReward;
  if (day > static_cast<int>(rewards.size())) {
    Log::Error("DailyRewards: day " + std::to_string(day) + " is not in the list of " +
               std::to_string(rewards.size()) + " days; nothing claimed");
    CheckRewards();
    return;
  }
  const LocalDateTime moment = Add(now, debugTime);
  if (!DeviceTime::InRoundTripRange(moment)) {
    // A claim time that would not read back would leave every later check seeing no claim at
    // all, and day 1 claimable without end.
    Log::Error("DailyRewards: the claim moment (the clock plus a test offset of " +
               std::to_string(duration_cast<hours>(debugTime).count()) +
               " h) lies outside the years 1 to 9999 and cannot be stored; nothing claimed");
    return;
  }

  onClaimPrize.Raise(day, isDouble);

  const Reward r = rewards[static_cast<std::size_t>(day - 1)];
  const std::string claimed = " Reward [" + ClaimLabel(day, r) + "] Claimed!";
  Log::Info(claimed);
  if (AnalyticsInitialization::instance)
    AnalyticsInitialization::instance->LogEvent(claimed);
  else
    Log::Error("DailyRewards: no analytics door to send \"" + claimed + "\" through");

  // One step of the store: after a kill the day, its coins and its time are all saved or
  // none is, so a day is never lost or paid twice.
  Prefs::Atomically([&] {
    Keys::LastReward.Set(day);
    if (r.unit == "Coins") {
      const std::int64_t amount = std::int64_t{r.reward} * (isDouble ? 2 : 1);
      AddCoins(amount > INT_MAX ? INT_MAX : static_cast<int>(amount));
    }
    Keys::LastRewardTime.Set(DeviceTime::FormatRoundTrip(moment));
    Keys::DebugTime.Set(StoredHours(debugTime));
  });

  const int total = Keys::TotalCoins.Get(0);
  Log::Event(std::to_string(total) + (isDouble ? "COINS ARE" : " COINS ARE"));
  ShowCoins(total);

  CheckRewards();

  if (isDouble) {
    if (textReward)
      textReward->text = "Reward Claimed ";
    else
      Log::Error("DailyRewards: no \"textReward\" label to confirm the doubled claim on");
  }
}

// The calendar sits beside the menu, not under it: it raises the new total, and the menu
// that listens shows it.
void DailyRewards::ShowCoins(int total) {
  if (CoinTotalChanged().empty()) {
    Log::Error("DailyRewards: no main menu to show the coin total " + std::to_string(total) + " on");
    return;
  }
  CoinTotalChanged().Raise(total);
}

TimeSpan DailyRewards::GetTimeDifference() const {
  return Between(lastRewardTime, now) - debugTime + kDay;
}

Reward DailyRewards::GetReward(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) {
    Log::Error("DailyRewards: no reward for day " + std::to_string(day) + " in the list of " +
               std::to_string(rewards.size()) + " days");
    return Reward{};
  }
  return rewards[static_cast<std::size_t>(day - 1)];
}

}  // namespace bb
