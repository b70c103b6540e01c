/*
 * Fills one day's card and switches its highlight and claimed mark. Initialize reads `day` and
 * `reward` and Refresh reads `state`, so each must be set before its call.
 */
#include "rewards/daily_reward_ui.h"

namespace bb {

std::string DailyRewardUI::AmountText(const Reward& reward, bool withUnit) {
  // An amount of 0 gives the unit alone, even without `withUnit`.
  if (reward.reward < 1) return reward.unit;
  std::string text = std::to_string(reward.reward);
  if (withUnit) text += " " + reward.unit;
  return text;
}

void DailyRewardUI::Initialize() {
  if (textDay) textDay->text = std::to_string(day);
  if (textReward) textReward->text = AmountText(reward, showRewardName);
  if (imageReward) imageReward->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
  if (claimedMark) claimedMark->SetActive(state == DailyRewardState::CLAIMED);
  if (!Selected) return;
  Selected->SetActive(false);
  if (state == DailyRewardState::UNCLAIMED_AVAILABLE) Selected->SetActive(true);
}

}  // namespace bb
