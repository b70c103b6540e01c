#include "platform/time.h"

#include <random>

#include "engine/core/engine.h"

namespace bb {
namespace {
std::mt19937& Rng() {
  static std::mt19937 rng(12345u);
  return rng;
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
  if (!(maxInclusive > minInclusive)) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Rng());
}
int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Rng());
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
