/*
 * Converts rewards and card states to and from registry values. Both decoders assign `out` only
 * once the whole value has been accepted, so a thrown FieldError leaves it as it was.
 */
#include "rewards/reward.h"

#include <utility>

namespace bb {
namespace {

// Both directions use this table, so a state added to the enum needs a row here to be written by
// name and read back.
const std::pair<const char*, DailyRewardState> kStateNames[] = {
    {"UNCLAIMED_AVAILABLE", DailyRewardState::UNCLAIMED_AVAILABLE},
    {"UNCLAIMED_UNAVAILABLE", DailyRewardState::UNCLAIMED_UNAVAILABLE},
    {"CLAIMED", DailyRewardState::CLAIMED},
};

}  // namespace

Value ValueCodec<Reward>::Encode(const Reward& r) {
  return Value::Map{{"unit", r.unit}, {"reward", r.reward}, {"sprite", r.sprite}};
}

void ValueCodec<Reward>::Decode(const Value& v, Reward& out, RefResolver& resolver) {
  if (!v.IsMap()) throw FieldError("expected a reward {\"unit\", \"reward\", \"sprite\"}, got " + v.Describe());
  // Starting from a fresh Reward gives a member left out its default, not what `out` held:
  // {"unit": "Coins"} read over an amount of 50 gives 0.
  Reward decoded;
  for (const auto& [key, member] : v.AsMap()) {
    try {
      if (key == "unit")
        ValueCodec<std::string>::Decode(member, decoded.unit, resolver);
      else if (key == "reward")
        ValueCodec<int>::Decode(member, decoded.reward, resolver);
      else if (key == "sprite")
        ValueCodec<std::string>::Decode(member, decoded.sprite, resolver);
      else
        throw FieldError("unknown member (a reward has unit, reward and sprite)");
    } catch (const FieldError& e) {
      // Puts the member's name in front, which the inner error does not carry.
      throw FieldError("reward member \"" + key + "\": " + e.what());
    }
  }
  out = std::move(decoded);
}

Value ValueCodec<DailyRewardState>::Encode(DailyRewardState s) {
  for (const auto& [name, state] : kStateNames)
    if (state == s) return name;
  return static_cast<int>(s);
}

void ValueCodec<DailyRewardState>::Decode(const Value& v, DailyRewardState& out, RefResolver&) {
  for (const auto& [name, state] : kStateNames) {
    if ((v.IsText() && v.AsText() == name) || (v.IsInt() && v.AsInt() == static_cast<int>(state))) {
      out = state;
      return;
    }
  }
  throw FieldError("not a card state (UNCLAIMED_AVAILABLE, UNCLAIMED_UNAVAILABLE, CLAIMED): " + v.Describe());
}

}  // namespace bb
