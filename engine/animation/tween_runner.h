#pragma once
/// The engine's tweens: their settings and progress, advanced once per frame in the animation
/// phase. The rules are written once, in platform/tween.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween.h"

namespace bb {
namespace detail {

struct TweenData {
  enum class Kind : std::uint8_t { Scale, Rotation };
  Kind kind = Kind::Scale;
  RotateMode mode = RotateMode::Fast;
  Ref<GameObject> target;
  /// Start and end: a scale, or Euler angles (as rotations too, for the shortest way).
  Vec3 from{}, to{};
  Quat fromRotation{}, toRotation{};
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;

  bool started = false;
  bool dead = false;
  /// Scaled seconds waited before the start, and into the current loop.
  float waited = 0, elapsed = 0;
  int loopsDone = 0;
};

}  // namespace detail

namespace anim {

class TweenRunner {
 public:
  /// Adds a tween that begins at the next step (after its delay).
  std::shared_ptr<detail::TweenData> Add(detail::TweenData data);
  /// Advances every tween by `seconds` of scaled time; callbacks run after all have moved.
  void Step(float seconds);
  /// Stops every tween of `target`, completing them first when asked; returns how many.
  int Kill(const GameObject& target, bool complete);
  /// Stops one tween (completing it first when asked).
  void Kill(detail::TweenData& tween, bool complete);
  int CountOn(const GameObject& target) const;
  std::size_t size() const;
  /// Drops every tween without callbacks (the engine is shutting down).
  void Clear() { tweens_.clear(); }

 private:
  std::vector<std::shared_ptr<detail::TweenData>> tweens_;
};

}  // namespace anim
}  // namespace bb
