#pragma once
/// The fighters' calls into the match rules: the loss test after a blow the player takes and
/// the win test after a knock-out, on the manager of the arena that is playing.

namespace bb::fighters {

/// The city arena's build index; every other arena (the tutorial too) is run by the jungle
/// manager.
inline constexpr int kCityScene = 4;

/// The loss test on the active arena's manager; nothing when the scene has none.
void LooseCheck();
/// The win test on the active arena's manager; nothing when the scene has none.
void WinCheck();

}  // namespace bb::fighters
