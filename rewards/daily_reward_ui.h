#pragma once
/// One day's card on the calendar panel.
#include <string>

#include "platform/objects.h"
#include "platform/ui.h"
#include "rewards/reward.h"

namespace bb {

/// The card of one day: its number, the amount, the picture, a highlight while the day can be
/// claimed and a mark once it has been. The panel fills in `day` and `reward` and sets `state`.
class DailyRewardUI : public Component {
 public:
  /// Show the unit after the amount ("50 Coins" rather than "50").
  bool showRewardName = false;
  /// Shows the day number.
  Ref<Text> textDay;
  /// Shows the amount (and the unit), or the unit alone for an amount below 1.
  Ref<Text> textReward;
  /// Shows the reward's picture.
  Ref<Image> imageReward;
  /// The card's highlight, shown while the day can be claimed.
  Ref<GameObject> Selected;
  /// The mark of a day already claimed (the card dimmed, with a stamp), shown exactly then, so
  /// the streak so far reads at a glance (optional).
  Ref<GameObject> claimedMark;
  /// The day, from 1.
  int day = 0;
  /// What the day gives.
  Reward reward;
  DailyRewardState state = DailyRewardState::UNCLAIMED_AVAILABLE;

  /// Writes the day, the amount and the picture onto the card.
  void Initialize();
  /// Shows the highlight exactly when the day can be claimed, and the claimed mark exactly
  /// when it has been.
  void Refresh();

  /// What the amount label shows for `reward`.
  static std::string AmountText(const Reward& reward, bool withUnit);
};

}  // namespace bb
