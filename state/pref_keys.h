#pragma once
/// Every preference the game keeps, by name and type. Game code reads and writes preferences
/// only through these constants, so a misspelt key is a compile error rather than a silently
/// separate value. Integer and text keys share one key space in the store.
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace bb {

/// A preference holding a 32-bit integer.
struct IntKey {
  std::string_view name;

  int Get(int defaultValue = 0) const { return Prefs::GetInt(name, defaultValue); }
  void Set(int value) const { Prefs::SetInt(name, value); }
  /// True when anything is stored under the name (even a text).
  bool Exists() const { return Prefs::HasKey(name); }
};

/// A preference holding a text.
struct TextKey {
  std::string_view name;

  std::string Get(std::string_view defaultValue = "") const {
    return Prefs::GetString(name, defaultValue);
  }
  void Set(std::string_view value) const { Prefs::SetString(name, value); }
  /// True when anything is stored under the name (even an integer).
  bool Exists() const { return Prefs::HasKey(name); }
};

/// A preference that counts up from 0 and that the game never lowers (the coin balance, the
/// highest open level). A negative value can only come from a hand-edited or damaged store:
/// it reads as 0, with one error line for each such value met, so no level stays locked for
/// good and no negative balance is shown. Writing goes straight through.
struct CountKey : IntKey {
  int Get(int defaultValue = 0) const;
};

/// First-run value: written only when the key is absent.
inline void WriteIfAbsent(IntKey key, int value) {
  if (!key.Exists()) key.Set(value);
}

namespace Keys {

/// 1 once the player accepted the consent screen.
inline constexpr IntKey UserConsent{"UserConsent"};
/// Marks that consent was accepted at least once.
inline constexpr IntKey FirstCycleTest{"FirstCycleTest"};
/// Music on (1) or off (0).
inline constexpr IntKey Music{"Music"};
/// Sound effects on (1) or off (0).
inline constexpr IntKey Sound{"Sound"};
/// Vibration on (1) or off (0).
inline constexpr IntKey Vibration{"Vibration"};
/// Highest jungle level index the player may start (level j is open when j <= value); never
/// decreases.
inline constexpr CountKey UnlockedLevels{{"UnlockedLevels"}};
/// Highest city level index the player may start (level j is open when j <= value); never
/// decreases.
inline constexpr CountKey UnlockedCityLevels{{"UnlockedCityLevels"}};
/// Index from 0 of the jungle level being played or next; no upper bound (from 20 on, a
/// random one of the first nine layouts is played).
inline constexpr IntKey CurrentLevel{"CurrentLevel"};
/// Index from 0 of the city level being played or next; no upper bound (from 20 on, a random
/// one of the first nine layouts is played).
inline constexpr IntKey CurrentCityLevel{"CurrentCityLevel"};
/// 1 once the tutorial was finished.
inline constexpr IntKey TutorialComplete{"TutorialComplete"};
/// The player's coin balance; it only grows.
inline constexpr CountKey TotalCoins{{"TotalCoins"}};
/// Index of the chosen character.
inline constexpr IntKey SelectedPlayer{"SelectedPlayer"};
/// Read but never written, so it reads 0.
inline constexpr IntKey SelectedMaterialIndex{"SelectedMaterialIndex"};
/// Read but never written, so it reads 0.
inline constexpr IntKey SelectedPlayerIndex{"SelectedPlayerIndex"};
/// Day number (from 1) of the last claimed daily reward; 0 when none was claimed.
inline constexpr IntKey LastReward{"LastReward"};
/// Test offset of the calendar clock, in whole hours.
inline constexpr IntKey DebugTime{"DebugTime"};

/// The mode text the player chose last.
inline constexpr TextKey SelectedMode{"SelectedMode"};
/// Moment the last daily reward was claimed, as a round-trip ("O") date text.
inline constexpr TextKey LastRewardTime{"LastRewardTime"};

}  // namespace Keys
}  // namespace bb
