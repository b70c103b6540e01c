// Ease curves (the usual Penner family, as easings.net writes them) and their names.
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/tween.h"

namespace bb {
namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves overshoot: at t = 0.5 InBack gives about -0.088 and OutBack about
// 1.088.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1, each dipping less than the one before. At t = 0.5 the
// second applies: t becomes about -0.045 and the result is 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

float Elastic(float t, bool in) {
  // The formulas only come close at the ends (the in curve gives about -0.0005 at 0), so both ends
  // are set exactly.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  constexpr float c = 2 * kPi / 3;
  return in ? -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c)
            : std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
}

// EaseName indexes this table by enum value and EaseFromName casts the index back, so the order
// must match Ease.
constexpr std::array<std::string_view, 19> kNames = {
    "Linear",    "InQuad",     "OutQuad",      "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic",
    "InSine",    "OutSine",    "InOutSine",    "InBack",    "OutBack",    "InOutBack",   "InElastic",
    "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce"};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because tolower is undefined for negative char values other than EOF.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Progress outside 0..1 is held at the ends, but the back and elastic curves can return values
// below 0 or above 1 in between.
float EaseValue(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The two halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic: return Elastic(t, true);
    case Ease::OutElastic: return Elastic(t, false);
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    // An in bounce is the out bounce turned around in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half plays a whole bounce at double speed and half height: t = 0.25 gives (1 -
    // 0.765625) / 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only for a value that is none of the enumerators, which then eases linearly.
  return t;
}

std::string_view EaseName(Ease ease) { return kNames[static_cast<std::size_t>(ease)]; }

// Matches without regard to case; out is left untouched when no name fits.
bool EaseFromName(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (SameLetters(kNames[i], name)) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

std::string_view LoopTypeName(LoopType loop) {
  switch (loop) {
    case LoopType::Restart: return "Restart";
    case LoopType::Yoyo: return "Yoyo";
    case LoopType::Incremental: return "Incremental";
  }
  return "Restart";
}

bool LoopTypeFromName(std::string_view name, LoopType& out) {
  // Goes through LoopTypeName so that the names are spelled in one place; a new mode must be added
  // to this list as well.
  for (LoopType l : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental})
    if (SameLetters(LoopTypeName(l), name)) {
      out = l;
      return true;
    }
  return false;
}

void ValueCodec<Ease>::Decode(const Value& v, Ease& out, RefResolver&) {
  // Throws on an unknown name, leaving out with the value it had.
  if (!EaseFromName(v.AsText(), out))
    throw FieldError("unknown ease curve " + v.Describe() + " (Linear, OutQuad, InOutSine, ...)");
}

void ValueCodec<LoopType>::Decode(const Value& v, LoopType& out, RefResolver&) {
  if (!LoopTypeFromName(v.AsText(), out))
    throw FieldError("unknown loop mode " + v.Describe() + " (Restart, Yoyo or Incremental)");
}

}  // namespace bb
