#pragma once
/// The calendar's panel: the day cards, the claim buttons, the countdown to the next claim and
/// the claim confirmation, on the calendar's own object.
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/ui.h"
#include "rewards/daily_reward_ui.h"
#include "rewards/daily_rewards.h"

namespace bb {

/// The calendar's panel; it also runs the calendar's clock on from frame to frame.
class DailyRewardsInterface : public Component {
 public:
  /// The panel; hidden on creation.
  Ref<Canvas> canvas;
  /// Show the test panel.
  bool isDebug = false;
  /// The test panel (optional).
  Ref<GameObject> panelDebug;
  /// The test panel's buttons (optional): a day or an hour more on the clock, forget every
  /// claim, load the scene again.
  Ref<Button> buttonAdvanceDay;
  Ref<Button> buttonAdvanceHour;
  Ref<Button> buttonReset;
  Ref<Button> buttonReloadScene;
  /// The claim confirmation.
  Ref<GameObject> panelReward;
  /// The confirmation's text.
  Ref<Text> textReward;
  /// Closes the confirmation.
  Ref<Button> buttonCloseReward;
  /// The confirmation's picture.
  Ref<Image> imageReward;
  /// Claims today's reward.
  Ref<Button> buttonClaim;
  /// Close the panel: `buttonClose` shows while nothing can be claimed, `buttonCloseWindow`
  /// always.
  Ref<Button> buttonClose;
  Ref<Button> buttonCloseWindow;
  /// The countdown, or the invitation to claim.
  Ref<Text> textTimeDue;
  /// The cards' parent.
  Ref<GridLayout> dailyRewardsGroup;
  /// Scrolls the cards.
  Ref<ScrollView> scrollRect;
  /// The countdown has reached 0, or a reward is shown as claimable.
  bool readyToClaim = false;
  /// The cards, day 1 first (built when the panel becomes active).
  std::vector<Ref<DailyRewardUI>> dailyRewardsUI;
  /// The calendar on the same object.
  Ref<DailyRewards> dailyRewards;
  /// The card objects placed in the scene, one per day, in day order.
  std::vector<Ref<GameObject>> DailyReward;
  /// One highlight per day.
  std::vector<Ref<GameObject>> Selector;

  /// Hides the panel and finds the calendar.
  void Awake() override;
  /// Builds the cards and listens to the calendar's claims and start.
  void OnEnable() override;
  /// Stops listening to the claims.
  void OnDisable() override;
  /// Shows the test panel when asked, binds the buttons and shows the calendar.
  void Start() override;
  /// Runs the calendar's clock on by the real frame time and updates the countdown.
  void Update() override;

  /// Reads the claims again and shows each card's state, the buttons and the invitation.
  void UpdateUI();
  /// Scrolls the cards to the day after the last claimed one.
  void SnapToReward();
  /// Counts down to the next claim, and shows the calendar again when one is due.
  void CheckTimeDifference();
  /// A claim was made: shows the confirmation, hides the panel 5 seconds later and schedules
  /// the reminder for tomorrow.
  void OnClaimPrize(int day, bool IsDouble);
  /// The calendar has started: shows the panel when it is kept open or a claim is due.
  void OnInitialize(bool error, const std::string& errorMessage);
  /// Hides the panel.
  void DisablePanel();

  /// The countdown text for `left`: "Come back in 07:05:09 for your next reward".
  static std::string CountdownText(TimeSpan left);

 private:
  void BindButtons();
  /// One error line for each widget the panel cannot work without that the scene left out
  /// (said once, at start, rather than at every frame that would use it).
  void ReportMissingWidgets() const;
};

}  // namespace bb
