/*
 * Advances tweens and writes their values to the transforms. Add stores the data on the heap,
 * owned by the list, and Step moves each live tween through its delay, its start and its loops,
 * with Apply turning progress into a scale or rotation. A tween that ends is only marked dead at
 * first; Step removes the dead ones after its pass and then runs the collected callbacks. Kill
 * marks a tween dead too, but runs its callback at once and leaves the removal to the next Step.
 */
#include "engine/animation/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.h"

namespace bb::anim {
namespace {

using detail::TweenData;

Quat Slerp(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b changes the path but not the end.
  if (dot < 0) {  // the shorter way round
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Nearly equal rotations make sin(theta) close to 0; plain linear weights avoid dividing by it.
  if (dot > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return n > 1e-6f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

/// Reads the object's current value as the tween's start.
void Begin(TweenData& t, GameObject& o) {
  if (t.kind == TweenData::Kind::Scale) {
    t.from = o.transform().localScale();
  } else {
    t.from = o.transform().localEulerAngles();
    t.fromRotation = o.transform().localRotation();
    t.toRotation = Quat::Euler(t.to);
  }
  t.started = true;
}

/// Sets the value at fraction `f` of the current loop (yoyo loops run backwards).
void Apply(TweenData& t, GameObject& o, float f) {
  // loopsDone counts finished loops, so 1, 3, 5 are the ways back.
  bool backwards = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1;
  float e = EaseValue(t.ease, backwards ? 1 - f : f);
  if (t.kind == TweenData::Kind::Scale) {
    o.transform().SetLocalScale(t.from + (t.to - t.from) * e);
  } else if (t.mode == RotateMode::FastBeyond360) {
    o.transform().SetLocalEulerAngles(t.from + (t.to - t.from) * e);
  } else {
    o.transform().SetLocalRotation(Slerp(t.fromRotation, t.toRotation, e));
  }
}

/// Moves an incremental tween on by its whole change.
void Increment(TweenData& t) {
  Vec3 delta = t.to - t.from;
  t.from = t.to;
  t.to = t.to + delta;
  // The step is the turn that takes `from` to `to` (from * step = to); applying it again to the
  // right of `to` gives the next end. Likewise a scale going 1 to 2 next goes 2 to 3.
  Quat step = t.fromRotation.Inverse() * t.toRotation;
  t.fromRotation = t.toRotation;
  t.toRotation = t.toRotation * step;
}

bool Endless(const TweenData& t) { return t.loops < 0; }
int LoopCount(const TweenData& t) { return std::max(t.loops, 1); }

}  // namespace

std::shared_ptr<TweenData> TweenRunner::Add(TweenData data) {
  tweens_.push_back(std::make_shared<TweenData>(std::move(data)));
  return tweens_.back();
}

void TweenRunner::Step(float seconds) {
  // A negative or non-finite step counts as 0, so `elapsed` never runs backwards or becomes NaN.
  float dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  std::vector<std::function<void()>> done;
  const std::size_t count = tweens_.size();  // tweens made by callbacks begin next frame
  for (std::size_t i = 0; i < count; ++i) {
    TweenData& t = *tweens_[i];
    if (t.dead) continue;
    GameObject* o = t.target.get();
    if (!o || o->isDestroyed()) {
      t.dead = true;  // its object is gone: dropped without the callback
      continue;
    }
    float step = dt;
    if (!t.started) {
      t.waited += dt;
      if (t.waited < t.delay) continue;
      // Time beyond the delay goes into the first loop: a delay of 0.5 with 0.6 waited leaves 0.1.
      step = t.waited - t.delay;
      Begin(t, *o);
    } else if (dt == 0) {
      continue;  // time stands still: leave the transform (and its change count) alone
    }
    if (t.duration <= 0) {
      // No time to spread over: the end value at once (each frame, for an endless one).
      Apply(t, *o, 1);
      if (!Endless(t)) {
        t.loopsDone = LoopCount(t);
        t.dead = true;
        if (t.onComplete) done.push_back(std::move(t.onComplete));
      }
      continue;
    }
    t.elapsed += step;
    bool finished = false;
    // One long step can cross several loops: with duration 1, four loops and 2.5 elapsed, two are
    // subtracted and the third stands at 0.5.
    while (t.elapsed >= t.duration) {
      if (!Endless(t) && t.loopsDone + 1 >= LoopCount(t)) {
        finished = true;
        break;
      }
      t.elapsed -= t.duration;
      ++t.loopsDone;
      if (t.loopType == LoopType::Incremental) Increment(t);
    }
    if (finished) {
      // Must precede the change to loopsDone, whose parity Apply reads: a two-loop yoyo ends with
      // loopsDone 1, so it lands back on its start value.
      Apply(t, *o, 1);
      t.loopsDone = LoopCount(t);
      t.dead = true;
      if (t.onComplete) done.push_back(std::move(t.onComplete));
    } else {
      Apply(t, *o, t.elapsed / t.duration);
    }
  }
  // Nothing iterates over the list once this is done, so callbacks may add tweens.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenData>& t) { return t->dead; });
  for (auto& callback : done) Guard("tween completion", nullptr, callback);
}

void TweenRunner::Kill(TweenData& t, bool complete) {
  if (t.dead) return;
  // Set before the callback runs, so a callback that kills this tween again returns at once.
  t.dead = true;
  GameObject* o = t.target.get();
  if (!complete || !o || o->isDestroyed()) return;
  // A tween still in its delay has no start value or target rotation yet, and Apply needs both.
  if (!t.started) Begin(t, *o);
  Apply(t, *o, 1);
  if (t.onComplete) {
    auto callback = std::move(t.onComplete);
    Guard("tween completion", nullptr, callback);
  }
}

int TweenRunner::Kill(const GameObject& target, bool complete) {
  std::vector<std::shared_ptr<TweenData>> hit;  // callbacks may add or kill tweens
  for (auto& t : tweens_)
    if (!t->dead && t->target.get() == &target) hit.push_back(t);
  for (auto& t : hit) Kill(*t, complete);
  return static_cast<int>(hit.size());
}

int TweenRunner::CountOn(const GameObject& target) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return !t->dead && t->target.get() == &target;
  }));
}

std::size_t TweenRunner::size() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace bb::anim
