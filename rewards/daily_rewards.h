#pragma once
/// The daily reward calendar: its clock, the stored state of the claims, and the claims.
#include <chrono>
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "rewards/reward.h"
#include "state/callback_list.h"

namespace bb {

/// A length of time on the calendar's clock.
using TimeSpan = std::chrono::microseconds;

/// The calendar: one reward per day from `rewards`. Claiming on the day after a claim moves
/// on to the next day of the list, after the last day the list starts again, and a day missed
/// starts it again from day 1. It lives in the main menu scene and outlives it; a second copy
/// (the menu loaded again) removes itself at once.
///
/// Its clock `now` is the device's local time when the scene starts and whenever the app
/// returns to the foreground, advanced by real frame time in between (by the panel). Every
/// span on it compares instants, so a change of time zone moves no claim.
class DailyRewards : public Component {
 public:
  // --- The calendar's clock and lifetime ----------------------------------------------------
  /// Keep the calendar's object alive across scene loads.
  bool isSingleton = true;
  /// The calendar's clock.
  LocalDateTime now{};
  /// Raised once the calendar has started, with (error, errorMessage); always (false, "").
  CallbackList<bool, const std::string&> onInitialize;
  /// The clock has been set.
  bool isInitialized = false;

  // --- The calendar ---------------------------------------------------------------------
  /// The one live calendar: the first created; later copies destroy themselves.
  static Ref<DailyRewards> _instance;

  /// The days, day 1 first.
  std::vector<Reward> rewards;
  /// When the last reward was claimed (the minimum date: never).
  LocalDateTime lastRewardTime = LocalDateTime::Min();
  /// The day (from 1) that can be claimed now; 0 when none.
  int availableReward = 0;
  /// The day last claimed; 0 when none.
  int lastReward = 0;
  /// Show the panel at start even when nothing can be claimed.
  bool keepOpen = true;
  /// Raised at each claim with (day, IsDouble).
  CallbackList<int, bool> onClaimPrize;
  /// A test offset added to the clock (whole hours are stored as "DebugTime").
  TimeSpan debugTime{0};
  /// Shows "Reward Claimed " after a doubled claim.
  Ref<Text> textReward;

  /// Keeps the object across scene loads, and becomes `_instance` unless a live calendar
  /// exists already: then this copy is switched off and destroyed at once.
  void Awake() override;
  /// Sets the clock, reads the stored test offset and claims, and raises onInitialize.
  void Start() override;
  /// Back in the foreground the clock is the device's time again; either way the claims are
  /// read again.
  void OnApplicationPause(bool paused) override;

  /// Reads the stored claims and works out which day can be claimed now.
  void CheckRewards();
  /// Claims today's reward once (the claim button).
  void ClaimPrize();
  /// Asks for a rewarded video whose reward is ClaimDouble.
  void ClaimDoubleVid();
  /// Claims today's reward doubled (the rewarded video's reward).
  void ClaimDouble();
  /// Time left until the next claim: (lastRewardTime - now) - debugTime + 24 hours; 0 or less
  /// when a claim is due.
  TimeSpan GetTimeDifference() const;
  /// The reward of `day` (from 1); an empty reward, with an error line, for a day outside the
  /// list.
  Reward GetReward(int day) const;

  /// The text inside " Reward [...] Claimed!" for `day`: "Day 3: 50 Coins".
  static std::string ClaimLabel(int day, const Reward& reward);

 private:
  /// ClaimPrize and ClaimDouble: the same claim, once or doubled.
  void Claim(bool isDouble);
  /// Tells the screens the stored coin total changed (the main menu shows it).
  void ShowCoins(int total);

  /// The last bad stored values reported, so a bad value is reported once, not at each check.
  std::string reportedTime_;
  int reportedLastReward_ = 0;
};

}  // namespace bb
