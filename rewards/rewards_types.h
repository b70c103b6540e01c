#pragma once
/// Registration of the daily reward calendar's components with the type registry.
namespace bb {
void RegisterRewardsTypes();
}
