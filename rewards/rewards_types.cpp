/*
 * Ties the calendar, its panel, its day cards and the menu's opener to the global type registry,
 * each under a fixed name with its fields and operations. Most members are registered directly by
 * member pointer. The calendar's moments and its test offset go through the small converters below
 * instead, as text and as hours. A converter that refuses its input throws FieldError before the
 * setter assigns, so the component keeps its previous value.
 */
#include "rewards/rewards_types.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/registry.h"
#include "rewards/daily_reward_ui.h"
#include "rewards/daily_rewards.h"
#include "rewards/daily_rewards_interface.h"
#include "rewards/daily_rewards_opener.h"

namespace bb {
namespace {

/// The calendar's moments read and written by name in the round-trip form
/// ("2026-12-23T09:00:00.0000000+01:00").
std::string MomentText(LocalDateTime t) { return DeviceTime::FormatRoundTrip(t); }
// An empty parse result becomes a FieldError that quotes the text, so a bad date never reaches the
// calendar's clock.
LocalDateTime MomentFrom(const std::string& text) {
  const auto t = DeviceTime::ParseRoundTrip(text);
  if (!t) throw FieldError("not a date in the round-trip form: \"" + text + "\"");
  return *t;
}

/// The test offset read and written by name in hours, as it is stored.
double Hours(TimeSpan span) { return std::chrono::duration<double, std::ratio<3600>>(span).count(); }
// Turns hours into a whole number of microseconds, rounded to the nearest: 1.5 hours becomes
// 5,400,000,000.
TimeSpan FromHours(double hours) {
  // NaN needs the separate finite test, because comparing it with the limit is false and would let
  // it through. The limit keeps the product in range for `llround`: 1e9 hours is 3.6e18
  // microseconds, and a 64-bit integer holds about 9.2e18.
  if (!std::isfinite(hours) || std::fabs(hours) > 1e9) throw FieldError("not a number of hours: " + std::to_string(hours));
  return TimeSpan(std::llround(hours * 3600e6));
}

}  // namespace

void RegisterRewardsTypes() {
  auto& r = TypeRegistry::Global();
  // The instance is looked up each time the lambda runs, not captured at registration, so a
  // calendar that replaces an earlier one is found, and the result is null while none is live.
  // `now`, `lastRewardTime` and `debugTime` are properties because their registered form differs
  // from the member's own type.
  r.Register<DailyRewards>("DailyRewards")
      .Instance([] { return DailyRewards::_instance.get(); })
      .Field("isSingleton", &DailyRewards::isSingleton)
      .Property<std::string>("now", [](const DailyRewards& c) { return MomentText(c.now); },
                             [](DailyRewards& c, std::string t) { c.now = MomentFrom(t); })
      .Field("isInitialized", &DailyRewards::isInitialized)
      .Field("rewards", &DailyRewards::rewards)
      .Property<std::string>("lastRewardTime", [](const DailyRewards& c) { return MomentText(c.lastRewardTime); },
                             [](DailyRewards& c, std::string t) { c.lastRewardTime = MomentFrom(t); })
      .Field("availableReward", &DailyRewards::availableReward)
      .Field("lastReward", &DailyRewards::lastReward)
      .Field("keepOpen", &DailyRewards::keepOpen)
      .Property<double>("debugTime", [](const DailyRewards& c) { return Hours(c.debugTime); },
                        [](DailyRewards& c, double h) { c.debugTime = FromHours(h); })
      .Field("textReward", &DailyRewards::textReward)
      .Op("ClaimPrize", &DailyRewards::ClaimPrize)
      .Op("ClaimDoubleVid", &DailyRewards::ClaimDoubleVid)
      .Op("ClaimDouble", &DailyRewards::ClaimDouble)
      .Op("CheckRewards", &DailyRewards::CheckRewards);

  // Only the panel's operations without arguments are registered; `OnClaimPrize` and
  // `OnInitialize` need values from the calendar and stay out. Running state such as
  // `readyToClaim` and the built cards is registered beside the widgets set in the scene.
  r.Register<DailyRewardsInterface>("DailyRewardsInterface")
      .Field("canvas", &DailyRewardsInterface::canvas)
      .Field("isDebug", &DailyRewardsInterface::isDebug)
      .Field("panelDebug", &DailyRewardsInterface::panelDebug)
      .Field("buttonAdvanceDay", &DailyRewardsInterface::buttonAdvanceDay)
      .Field("buttonAdvanceHour", &DailyRewardsInterface::buttonAdvanceHour)
      .Field("buttonReset", &DailyRewardsInterface::buttonReset)
      .Field("buttonReloadScene", &DailyRewardsInterface::buttonReloadScene)
      .Field("panelReward", &DailyRewardsInterface::panelReward)
      .Field("textReward", &DailyRewardsInterface::textReward)
      .Field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
      .Field("imageReward", &DailyRewardsInterface::imageReward)
      .Field("buttonClaim", &DailyRewardsInterface::buttonClaim)
      .Field("buttonClose", &DailyRewardsInterface::buttonClose)
      .Field("buttonCloseWindow", &DailyRewardsInterface::buttonCloseWindow)
      .Field("textTimeDue", &DailyRewardsInterface::textTimeDue)
      .Field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
      .Field("scrollRect", &DailyRewardsInterface::scrollRect)
      .Field("readyToClaim", &DailyRewardsInterface::readyToClaim)
      .Field("dailyRewardsUI", &DailyRewardsInterface::dailyRewardsUI)
      .Field("dailyRewards", &DailyRewardsInterface::dailyRewards)
      .Field("DailyReward", &DailyRewardsInterface::DailyReward)
      .Field("Selector", &DailyRewardsInterface::Selector)
      .Op("UpdateUI", &DailyRewardsInterface::UpdateUI)
      .Op("SnapToReward", &DailyRewardsInterface::SnapToReward)
      .Op("CheckTimeDifference", &DailyRewardsInterface::CheckTimeDifference)
      .Op("DisablePanel", &DailyRewardsInterface::DisablePanel);

  // The type of the cards that the panel holds in `dailyRewardsUI`.
  r.Register<DailyRewardUI>("DailyRewardUI")
      .Field("showRewardName", &DailyRewardUI::showRewardName)
      .Field("textDay", &DailyRewardUI::textDay)
      .Field("textReward", &DailyRewardUI::textReward)
      .Field("imageReward", &DailyRewardUI::imageReward)
      .Field("Selected", &DailyRewardUI::Selected)
      .Field("claimedMark", &DailyRewardUI::claimedMark)
      .Field("day", &DailyRewardUI::day)
      .Field("reward", &DailyRewardUI::reward)
      .Field("state", &DailyRewardUI::state)
      .Op("Initialize", &DailyRewardUI::Initialize)
      .Op("Refresh", &DailyRewardUI::Refresh);

  // No fields here: `Open` finds the live calendar at each call, so the component has nothing to
  // be set.
  r.Register<DailyRewardsOpener>("DailyRewardsOpener").Op("Open", &DailyRewardsOpener::Open);
}

}  // namespace bb
