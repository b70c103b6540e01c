/*
 * Runs a bound reward callback, testing for emptiness before ownership, so a default-made callback
 * returns without an error line.
 */
#include "services/reward_callback.h"

#include <string>

#include "platform/log.h"

namespace bb {

void RewardCallback::Run() const {
  if (!fn_) return;
  Component* target = owner_.get();
  if (!target) {
    Log::Error("Rewarded video: the reward's callback is dropped, the component it belongs to is gone");
    return;
  }
  fn_();
}

}  // namespace bb
