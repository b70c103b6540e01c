/*
 * Shows the reward calendar as a row of day cards, a claim button and a countdown, and drives the
 * calendar's clock. Awake finds the calendar on the same object, OnEnable fills the cards and
 * subscribes to it, and Start binds the buttons. Each frame Update advances the clock and checks
 * the time left; when that runs out, UpdateUI has the calendar work out the claimable day and
 * repaints the cards. `readyToClaim` links the two: while it is set the countdown rests, and
 * clearing it starts the check again.
 */
#include "rewards/daily_rewards_interface.h"

#include <cmath>
#include <cstdio>

#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "state/pref_keys.h"

namespace bb {
namespace {

using std::chrono::duration_cast;

// An unset reference is skipped, so callers can pass widgets the scene lacks; the overload and
// Write below do the same.
void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}
template <class C>
void Show(const Ref<C>& component, bool on) {
  if (component) component->gameObject().SetActive(on);
}
void Write(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}
/// Binds `action` to the clicks of `button`, for as long as `owner` lives.
void OnClick(const Ref<Button>& button, Ref<DailyRewardsInterface> owner,
             void (*action)(DailyRewardsInterface&)) {
  if (!button) return;
  button->onClick.AddListener([owner, action] {
    if (DailyRewardsInterface* panel = owner.get()) action(*panel);
  });
}

}  // namespace

// Expects a positive span, as CheckTimeDifference passes. Fractions of a second are cut off:
// 90061.9 seconds gives 25 hours, 1501 % 60 = 1 minute and 90061 % 60 = 1 second, so "25:01:01".
std::string DailyRewardsInterface::CountdownText(TimeSpan left) {
  // The whole time left: a wait of more than a day shows all its hours ("73:54:00"), not the
  // hours past the last whole day.
  const long long h = duration_cast<std::chrono::hours>(left).count();
  const auto m = duration_cast<std::chrono::minutes>(left).count() % 60;
  const auto s = duration_cast<std::chrono::seconds>(left).count() % 60;
  char clock[48];
  std::snprintf(clock, sizeof clock, "%02lld:%02d:%02d", h, static_cast<int>(m), static_cast<int>(s));
  return std::string("Come back in ") + clock + " for your next reward";
}

void DailyRewardsInterface::Awake() {
  // Stays hidden until OnInitialize knows whether there is anything to show.
  Show(canvas, false);
  dailyRewards = gameObject().GetComponent<DailyRewards>();
  if (!dailyRewards) Log::Error("DailyRewardsInterface: no calendar (DailyRewards) on '" + gameObject().Path() + "'");
}

void DailyRewardsInterface::OnEnable() {
  if (!dailyRewards) return;
  DailyRewards& calendar = *dailyRewards;
  // Every enabling rebuilds the list; without the clear each card would be listed twice.
  dailyRewardsUI.clear();
  const int days = static_cast<int>(calendar.rewards.size());
  for (int i = 0; i < days; ++i) {
    if (i >= static_cast<int>(DailyReward.size()) || !DailyReward[static_cast<std::size_t>(i)]) {
      Log::Error("DailyRewardsInterface: no card object for day " + std::to_string(i + 1) + " of " +
                 std::to_string(days) + " (\"DailyReward\")");
      break;
    }
    GameObject& entry = *DailyReward[static_cast<std::size_t>(i)];
    DailyRewardUI* card = entry.GetComponent<DailyRewardUI>();
    if (!card) {
      Log::Error("DailyRewardsInterface: the card object '" + entry.Path() + "' has no DailyRewardUI");
      // Later days still get their cards, and UpdateUI matches a card by its `day`, not by its
      // place in the list.
      continue;
    }
    if (dailyRewardsGroup) entry.transform().SetParent(&dailyRewardsGroup->gameObject(), false);
    entry.transform().SetLocalScale({1, 1, 1});
    card->reward = calendar.GetReward(i + 1);
    card->day = i + 1;
    card->Initialize();
    dailyRewardsUI.push_back(card);
  }

  const Ref<DailyRewardsInterface> self = this;
  calendar.onClaimPrize.Subscribe(this, [self](int day, bool isDouble) {
    if (DailyRewardsInterface* panel = self.get()) panel->OnClaimPrize(day, isDouble);
  });
  // The calendar raises this at the end of its Start, after its clock is set and the stored claims
  // are read.
  calendar.onInitialize.Subscribe(this, [self](bool error, const std::string& message) {
    if (DailyRewardsInterface* panel = self.get()) panel->OnInitialize(error, message);
  });
}

void DailyRewardsInterface::OnDisable() {
  if (dailyRewards) dailyRewards->onClaimPrize.Unsubscribe(this);
}

void DailyRewardsInterface::Start() {
  ReportMissingWidgets();
  if (panelDebug) panelDebug->SetActive(isDebug);
  Show(buttonClose, false);
  BindButtons();
  UpdateUI();
}

// Only logs. The code using these widgets checks each for null, so the panel runs on without the
// missing ones.
void DailyRewardsInterface::ReportMissingWidgets() const {
  const std::pair<const char*, bool> required[] = {
      {"canvas", bool(canvas)},           {"panelReward", bool(panelReward)},
      {"textReward", bool(textReward)},   {"imageReward", bool(imageReward)},
      {"buttonClaim", bool(buttonClaim)}, {"textTimeDue", bool(textTimeDue)},
      {"scrollRect", bool(scrollRect)},   {"dailyRewardsGroup", bool(dailyRewardsGroup)},
  };
  for (const auto& [field, present] : required)
    if (!present) Log::Error(std::string("DailyRewardsInterface: the scene gives no \"") + field + "\"");
}

void DailyRewardsInterface::BindButtons() {
  const Ref<DailyRewardsInterface> self = this;
  // Clearing `readyToClaim` lets the next Update look at the time left again. Just after a claim
  // that is 24 hours, so the countdown replaces the claim text; if nothing was claimed and the day
  // is still due, CheckTimeDifference sets the flag again.
  OnClick(buttonClaim, self, [](DailyRewardsInterface& p) {
    if (p.dailyRewards) p.dailyRewards->ClaimPrize();
    p.readyToClaim = false;
  });
  OnClick(buttonCloseReward, self, [](DailyRewardsInterface& p) {
    Show(p.panelReward, false);
    Show(p.canvas, p.dailyRewards && p.dailyRewards->keepOpen);
  });
  OnClick(buttonClose, self, [](DailyRewardsInterface& p) { Show(p.canvas, false); });
  OnClick(buttonCloseWindow, self, [](DailyRewardsInterface& p) { Show(p.canvas, false); });

  // The test panel's buttons, where the scene has them.
  OnClick(buttonAdvanceDay, self, [](DailyRewardsInterface& p) {
    // The offset changes only in memory here; the calendar stores it with the next claim. One
    // press right after a claim makes a full day elapsed, so the next day of the list falls due.
    if (p.dailyRewards) p.dailyRewards->debugTime += std::chrono::hours(24);
    p.UpdateUI();
  });
  OnClick(buttonAdvanceHour, self, [](DailyRewardsInterface& p) {
    if (p.dailyRewards) p.dailyRewards->debugTime += std::chrono::hours(1);
    p.UpdateUI();
  });
  OnClick(buttonReset, self, [](DailyRewardsInterface& p) {
    for (std::string_view key : {Keys::LastReward.name, Keys::LastRewardTime.name, Keys::DebugTime.name})
      Prefs::DeleteKey(key);
    if (p.dailyRewards) {
      p.dailyRewards->debugTime = TimeSpan(0);
      // Deleting the keys is not enough: CheckRewards leaves this field alone when no time is
      // stored, and the countdown reads it. At the minimum date the time left is far below zero,
      // so with `readyToClaim` cleared the next Update offers day 1.
      p.dailyRewards->lastRewardTime = LocalDateTime::Min();
    }
    p.readyToClaim = false;
  });
  OnClick(buttonReloadScene, self, [](DailyRewardsInterface&) { Scenes::Load(Scenes::ActiveIndex()); });
}

void DailyRewardsInterface::Update() {
  if (!dailyRewards) return;
  DailyRewards& calendar = *dailyRewards;
  // Before the calendar's Start there is no device time to advance. Seconds become whole
  // microseconds: a frame of 0.016 s adds 16000.
  if (calendar.isInitialized) {
    // Real time: the calendar's clock runs on while the game is paused.
    calendar.now.unixMicroseconds += std::llround(double{Time::unscaledDeltaTime()} * 1e6);
  }
  CheckTimeDifference();
}

void DailyRewardsInterface::UpdateUI() {
  if (!dailyRewards) return;
  DailyRewards& calendar = *dailyRewards;
  calendar.CheckRewards();

  bool claimable = false;
  for (const Ref<DailyRewardUI>& ref : dailyRewardsUI) {
    DailyRewardUI* card = ref.get();
    if (!card) continue;
    // `availableReward` is 0 when nothing is due, which matches no card because days count from 1.
    if (card->day == calendar.availableReward) {
      card->state = DailyRewardState::UNCLAIMED_AVAILABLE;
      const int at = calendar.availableReward - 1;
      if (at >= 0 && at < static_cast<int>(Selector.size()))
        Show(Selector[static_cast<std::size_t>(at)], true);
      else
        Log::Error("DailyRewardsInterface: no highlight (\"Selector\") for day " + std::to_string(calendar.availableReward));
      claimable = true;
    } else {
      // With day 3 claimed last and day 4 due, days 1 to 3 are CLAIMED and day 5 onwards
      // UNCLAIMED_UNAVAILABLE. When the streak restarts `lastReward` is 0, so no card counts as
      // claimed.
      card->state = calendar.lastReward < card->day ? DailyRewardState::UNCLAIMED_UNAVAILABLE : DailyRewardState::CLAIMED;
    }
    card->Refresh();
  }

  Show(buttonClaim, claimable);
  Show(buttonClose, !claimable);
  // Otherwise the label is left to CheckTimeDifference, which writes the countdown while
  // `readyToClaim` is false.
  if (claimable) {
    SnapToReward();
    Write(textTimeDue, "You can claim your reward!");
  }
  readyToClaim = claimable;
}

void DailyRewardsInterface::SnapToReward() {
  // Places the cards now instead of waiting for the grid's own LateUpdate.
  if (dailyRewardsGroup) dailyRewardsGroup->Arrange();
  if (dailyRewardsUI.empty() || !scrollRect || !dailyRewards) return;
  const int last = dailyRewards->lastReward;
  // Days count from 1 and the list from 0, so the last claimed day is the index of the day after
  // it: 3 picks day 4 when no card was skipped. With all of 7 days claimed, 7 is held to the last
  // index, 6.
  const std::size_t index = last < 0 ? 0
                            : static_cast<std::size_t>(last) < dailyRewardsUI.size() ? static_cast<std::size_t>(last)
                                                                                    : dailyRewardsUI.size() - 1;
  DailyRewardUI* card = dailyRewardsUI[index].get();
  if (!card) return;
  GameObject* parent = card->transform().parent();
  // The child count is the divisor below, so it must not be zero.
  if (!parent || parent->transform().childCount() == 0) return;
  const auto& siblings = parent->transform().children();
  std::size_t at = 0;
  while (at < siblings.size() && siblings[at] != &card->gameObject()) ++at;
  scrollRect->SetVerticalNormalizedPosition(static_cast<float>(at) / static_cast<float>(siblings.size()));
}

void DailyRewardsInterface::CheckTimeDifference() {
  if (readyToClaim || !dailyRewards) return;
  const TimeSpan left = dailyRewards->GetTimeDifference();
  if (left <= TimeSpan(0)) {
    // UpdateUI sets this flag again from whether a card is claimable, so its answer is the one
    // that stays.
    readyToClaim = true;
    UpdateUI();
    SnapToReward();
    return;
  }
  Write(textTimeDue, CountdownText(left));
}

// The calendar calls this before it stores the claim, so the reward is looked up by `day` and not
// through `lastReward`.
void DailyRewardsInterface::OnClaimPrize(int day, bool IsDouble) {
  Show(panelReward, true);
  const Reward r = dailyRewards ? dailyRewards->GetReward(day) : Reward{};
  if (imageReward) imageReward->sprite = r.sprite;
  if (r.reward > 0) {
    // Widened before doubling, so a large `int` amount cannot overflow.
    const long long amount = static_cast<long long>(r.reward) * (IsDouble ? 2 : 1);
    Write(textReward, "Reward Claimed: " + std::to_string(amount) + " Coins");
  }
  Invoke("DisablePanel", 5.0f);

  LocalNotification reminder;
  reminder.title = "Daily Reward";
  reminder.text = "Come Back Tomorrow to Get Your Reward.";
  reminder.fireTime = DeviceTime::Now();
  // 1440 minutes are the same 24 hours the calendar waits. The device's clock is used, so the test
  // offset does not shift the reminder.
  reminder.fireTime.unixMicroseconds += duration_cast<TimeSpan>(std::chrono::minutes(1440)).count();
  Notifications().SendNotification(reminder, "2222");
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string& errorMessage) {
  if (error) {
    Log::Error("DailyRewardsInterface: the calendar did not start: " + errorMessage);
    return;
  }
  UpdateUI();
  // Must follow UpdateUI, whose CheckRewards call brings `availableReward` up to date.
  if (dailyRewards) Show(canvas, dailyRewards->keepOpen || dailyRewards->availableReward > 0);
  SnapToReward();
  CheckTimeDifference();
}

// OnClaimPrize schedules this by name, five seconds after a claim. It hides the whole canvas, not
// just the reward panel, whatever `keepOpen` says.
void DailyRewardsInterface::DisablePanel() { Show(canvas, false); }

}  // namespace bb
