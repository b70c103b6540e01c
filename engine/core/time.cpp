#include "platform/time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/core/engine.h"

namespace bb {
namespace {
/// std::mt19937's output for a seed is fixed by the C++ standard; the distributions of the
/// standard library are not (they differ between libstdc++ and libc++), so the mapping to
/// ranges below is ours and a seed replays the same game on any standard library.
std::mt19937& Rng() {
  // The value before any InitState: any fixed seed does, so an unseeded run is repeatable too.
  static std::mt19937 rng(12345u);
  return rng;
}

/// A float's significand holds 24 bits, so 24 random bits are as fine as a float's own steps
/// just below 1; they give 2^24 evenly spaced values from 0 to 1, both ends included.
constexpr int kFloatBits = 24;
constexpr std::uint32_t kFloatSteps = (1u << kFloatBits) - 1;

/// An unbiased draw in [0, span) for 0 < span <= 2^32, by rejection: draws below
/// 2^32 mod span would make the low results more likely than the high ones, so they are
/// drawn again (fewer than half of all draws, so a second draw is rarely needed).
std::uint32_t Below(std::uint64_t span) {
  constexpr std::uint64_t kDraws = std::uint64_t{1} << 32;  // mt19937 gives 32-bit words
  const std::uint64_t rejectBelow = kDraws % span;
  std::uint64_t draw;
  do {
    draw = Rng()();
  } while (draw < rejectBelow);
  return static_cast<std::uint32_t>(draw % span);
}
}  // namespace

namespace Time {
float deltaTime() { return Engine::Current() ? Engine::Current()->deltaTime() : 0.0f; }
float unscaledDeltaTime() { return Engine::Current() ? Engine::Current()->unscaledDeltaTime() : 0.0f; }
double time() { return Engine::Current() ? Engine::Current()->gameTime() : 0.0; }
double realtimeSinceStartup() { return Engine::Current() ? Engine::Current()->realTime() : 0.0; }
float timeScale() { return Engine::Current() ? Engine::Current()->timeScale() : 1.0f; }
void SetTimeScale(float scale) {
  if (Engine::Current()) Engine::Current()->SetTimeScale(scale);
}
std::uint64_t frameCount() { return Engine::Current() ? Engine::Current()->frame() : 0; }
}  // namespace Time

namespace Random {
void InitState(std::uint32_t seed) { Rng().seed(seed); }
float Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;  // also when either is NaN
  // An infinite width has no middle to pick from; the lower end is still inside the range.
  if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive)) return minInclusive;
  const double t = static_cast<double>(Rng()() >> (32 - kFloatBits)) / kFloatSteps;  // 0..1, both ends
  // In double, so that even -FLT_MAX..FLT_MAX has a finite width; rounding back to float may
  // land a hair outside, hence the clamp.
  const double value = minInclusive + t * (static_cast<double>(maxInclusive) - minInclusive);
  return std::clamp(static_cast<float>(value), minInclusive, maxInclusive);
}
int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The width of the full int range, 2^32 - 1, still fits one 32-bit draw.
  const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{maxExclusive} - minInclusive);
  return static_cast<int>(std::int64_t{minInclusive} + Below(span));
}
}  // namespace Random

namespace detail {
void BeginWait(Routine::promise_type& p, WaitKind kind, double seconds) {
  Engine* e = Engine::Current();
  p.wait = kind;
  p.frame = e ? e->frame() : 0;
  if (!(seconds > 0)) seconds = 0;  // negative or NaN: over at the next resume
  if (kind == WaitKind::ScaledSeconds) p.until = (e ? e->gameTime() : 0) + seconds;
  if (kind == WaitKind::RealSeconds) p.until = (e ? e->realTime() : 0) + seconds;
}
}  // namespace detail

}  // namespace bb
