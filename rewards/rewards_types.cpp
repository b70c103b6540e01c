#include "rewards/rewards_types.h"

namespace bb {

void RegisterRewardsTypes() {}

}  // namespace bb
