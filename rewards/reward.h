#pragma once
/// One day of the daily reward calendar, and the state a day's card shows.
#include <string>

#include "platform/registry.h"

namespace bb {

/// What one day of the calendar gives; set in the scene, one per day.
struct Reward {
  /// The kind of reward; "Coins" marks a coin reward, which goes to the stored coin balance.
  std::string unit;
  /// The amount.
  int reward = 0;
  /// The picture on the day's card and in the claim confirmation (a sprite name).
  std::string sprite;

  bool operator==(const Reward&) const = default;
};

/// The state of one day's card.
enum class DailyRewardState {
  UNCLAIMED_AVAILABLE = 0,    ///< can be claimed now
  UNCLAIMED_UNAVAILABLE = 1,  ///< a later day
  CLAIMED = 2,
};

/// In scene files a reward is {"unit": "Coins", "reward": 50, "sprite": "coin"}; members left
/// out keep their defaults, unknown members are refused.
template <>
struct ValueCodec<Reward> {
  static Value Encode(const Reward& r);
  static void Decode(const Value& v, Reward& out, RefResolver& resolver);
};

/// A card state by its name ("UNCLAIMED_AVAILABLE", "UNCLAIMED_UNAVAILABLE", "CLAIMED") or its
/// number (0, 1, 2).
template <>
struct ValueCodec<DailyRewardState> {
  static Value Encode(DailyRewardState s);
  static void Decode(const Value& v, DailyRewardState& out, RefResolver& resolver);
};

}  // namespace bb
