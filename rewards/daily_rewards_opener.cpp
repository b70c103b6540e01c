#include "rewards/daily_rewards_opener.h"

#include "platform/log.h"
#include "rewards/daily_rewards.h"
#include "rewards/daily_rewards_interface.h"

namespace bb {

void DailyRewardsOpener::Open() {
  DailyRewards* calendar = DailyRewards::_instance.get();
  DailyRewardsInterface* panel = calendar ? calendar->gameObject().GetComponent<DailyRewardsInterface>() : nullptr;
  if (!panel) {
    Log::Error("DailyRewardsOpener: no live calendar panel to open");
    return;
  }
  // A confirmation left from an earlier claim belongs to that claim, not to this visit.
  if (panel->panelReward) panel->panelReward->SetActive(false);
  if (panel->canvas) panel->canvas->gameObject().SetActive(true);
  panel->UpdateUI();
  panel->SnapToReward();
}

}  // namespace bb
