// Tween:: functions and the tween handle: game code's way into the engine's tween runner.
#include <cmath>
#include <string>

#include "engine/animation/animation_system.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace bb {
namespace {

// True only when all three components are finite, so one NaN or infinity in a rotation target is
// enough for Make to refuse the tween.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Checks the request and hands it to the runner. On failure it logs and returns an empty handle,
// on which chained setters do nothing because `data_.lock()` yields null.
TweenHandle Make(GameObject& target, detail::TweenData data, bool valuesFinite, const char* what) {
  anim::AnimationSystem* system = anim::AnimationSystem::Current();
  if (!system) {
    Log::Error(std::string(what) + " on '" + target.name() + "' with no engine running: no tween");
    return {};
  }
  // Must come before the clamp below: fmax ignores a NaN operand, so a NaN duration would quietly
  // become 0 and the tween would jump to its end.
  if (!valuesFinite || !std::isfinite(data.duration)) {
    Log::Error(std::string(what) + " on '" + target.Path() + "': the target or the duration is not a finite number; no tween");
    return {};
  }
  if (target.isDestroyed() || target.isTemplate()) {
    Log::Error(std::string(what) + " on '" + target.Path() + "', which is destroyed or a template: no tween");
    return {};
  }
  data.target = &target;
  // A negative duration becomes 0, which the runner treats as "set the end value at once".
  data.duration = std::fmax(data.duration, 0.0f);
  return TweenHandle(system->tweens.Add(std::move(data)));
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto d = data_.lock()) d->ease = ease;
  return *this;
}

// Every negative count is stored as -1, meaning endless. A 0 is kept as it is, but the runner
// plays it as one loop.
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto d = data_.lock()) {
    d->loops = count < 0 ? -1 : count;
    d->loopType = type;
  }
  return *this;
}

// The delay counts only until the tween has started; the runner does not look at it afterwards.
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto d = data_.lock()) {
    if (!std::isfinite(seconds)) {
      Log::Error("Tween delay is not a finite number: left at " + std::to_string(d->delay));
      return *this;
    }
    d->delay = std::fmax(seconds, 0.0f);
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto d = data_.lock()) d->onComplete = std::move(callback);
  return *this;
}

// A dead tween stays in the runner's list until the next step removes it, so a successful lock
// alone does not mean it is active.
bool TweenHandle::IsActive() const {
  auto d = data_.lock();
  return d && !d->dead;
}

void TweenHandle::Kill(bool complete) {
  auto d = data_.lock();
  if (!d) return;
  if (auto* system = anim::AnimationSystem::Current())
    system->tweens.Kill(*d, complete);
  else
    d->dead = true;
}

namespace Tween {

TweenHandle ScaleTo(GameObject& target, float to, float seconds) {
  detail::TweenData data;
  data.kind = detail::TweenData::Kind::Scale;
  data.to = {to, to, to};
  data.duration = seconds;
  return Make(target, std::move(data), std::isfinite(to), "Scale tween");
}

// With FastBeyond360 the Euler angles themselves are blended, so 0 to 720 passes 360 at half of
// the eased way. Otherwise the blend runs between rotations, where 720 is the same as 0.
TweenHandle RotateTo(GameObject& target, Vec3 eulerDegrees, float seconds, RotateMode mode) {
  detail::TweenData data;
  data.kind = detail::TweenData::Kind::Rotation;
  data.mode = mode;
  data.to = eulerDegrees;
  data.duration = seconds;
  return Make(target, std::move(data), Finite(eulerDegrees), "Rotation tween");
}

int Kill(GameObject& target, bool complete) {
  auto* system = anim::AnimationSystem::Current();
  return system ? system->tweens.Kill(target, complete) : 0;
}

int Complete(GameObject& target) { return Kill(target, true); }

int CountOn(const GameObject& target) {
  auto* system = anim::AnimationSystem::Current();
  return system ? system->tweens.CountOn(target) : 0;
}

}  // namespace Tween
}  // namespace bb
