#pragma once
/// Tweens: a scene object's uniform scale or Euler rotation moved over a duration, on scaled
/// time (a tween stands still at time scale 0), with an ease curve, loops, a delay and a
/// completion callback.
///
///   Tween::ScaleTo(gameObject(), 4.5f, 4.0f);                                  // ease-out quad
///   Tween::RotateTo(gameObject(), {0, 360, 0}, 2.0f, RotateMode::FastBeyond360)
///       .SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
///
/// Rules:
///  - The start value is the object's local scale or local Euler angles when the tween begins
///    (after its delay); the tween moves from there to the target. Tweens advance in the
///    animation phase, after Update, starting in the frame they are made.
///  - Loops: a count of 1 (or 0) plays once, n plays n times, -1 (any negative) without end.
///    Restart jumps back to the start value at each loop; Yoyo plays every second loop
///    backwards; Incremental moves start and target on by the whole change at each loop.
///  - RotateMode::Fast turns the shortest way to the target rotation; FastBeyond360 turns
///    through the whole difference of the Euler angles, so (0, 720, 0) from (0, 0, 0) is two
///    turns.
///  - Several tweens may move one object at once (scale and rotation together, or two scale
///    tweens: the one made later writes last). A tween whose object is destroyed is dropped
///    without its callback. The callback runs once, after the last loop's final value is set.
///  - A handle is weak: calls through the handle of a finished or killed tween do nothing.
///  - Bad numbers (NaN or infinite target, duration or delay) are one error line and make no
///    tween (the handle is empty); a negative duration or delay counts as 0.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {

/// Speed curves within one loop.
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// How each loop follows the last.
enum class LoopType { Restart, Yoyo, Incremental };

/// How a rotation tween gets to its target.
enum class RotateMode { Fast, FastBeyond360 };

/// The eased fraction at `t` in 0..1 (clamped); 0 at 0 and 1 at 1 for every curve.
float EaseValue(Ease ease, float t);
/// The name of a curve ("OutQuad") and the curve of a name (case ignored); false when unknown.
std::string_view EaseName(Ease ease);
bool EaseFromName(std::string_view name, Ease& out);
std::string_view LoopTypeName(LoopType loop);
bool LoopTypeFromName(std::string_view name, LoopType& out);

namespace detail {
/// One tween's settings and progress, owned by the engine's tween runner.
struct TweenData;
}  // namespace detail

/// A weak handle to a tween, with chainable settings (set them in the frame the tween is made).
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenData> data) : data_(std::move(data)) {}

  TweenHandle& SetEase(Ease ease);
  /// Loop count (-1: without end) and how loops follow each other.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Scaled seconds before the tween begins.
  TweenHandle& SetDelay(float seconds);
  /// Called once when the tween completes (not when it is killed or its object is destroyed).
  TweenHandle& OnComplete(std::function<void()> callback);

  /// Whether the tween is still waiting or running.
  bool IsActive() const;
  /// Stops the tween where it is; with `complete`, sets its final value and runs its callback.
  void Kill(bool complete = false);

 private:
  std::weak_ptr<detail::TweenData> data_;
};

namespace Tween {
/// Tweens the local scale of `target` to (to, to, to) over `seconds`.
TweenHandle ScaleTo(GameObject& target, float to, float seconds);
/// Tweens the local Euler angles of `target` to `eulerDegrees` over `seconds`.
TweenHandle RotateTo(GameObject& target, Vec3 eulerDegrees, float seconds, RotateMode mode = RotateMode::Fast);
/// Kills every tween of `target` (completing them first when asked); returns how many.
int Kill(GameObject& target, bool complete = false);
/// Completes every tween of `target`: final values and callbacks; returns how many.
int Complete(GameObject& target);
/// How many tweens of `target` are waiting or running.
int CountOn(const GameObject& target);
}  // namespace Tween

/// Scene files and registered fields write curves and loop modes by name ("OutQuad", "Yoyo").
template <>
struct ValueCodec<Ease> {
  static Value Encode(Ease e) { return std::string(EaseName(e)); }
  static void Decode(const Value& v, Ease& out, RefResolver&);
};
template <>
struct ValueCodec<LoopType> {
  static Value Encode(LoopType l) { return std::string(LoopTypeName(l)); }
  static void Decode(const Value& v, LoopType& out, RefResolver&);
};

}  // namespace bb
