#pragma once
/// Animation controllers: an `Animator` per fighter holds named parameters (bools, floats and
/// triggers) and runs a state machine whose states pose the fighter's parts procedurally.
///
/// Parameters:
///  - A bool or a float reads what was last written (its controller's initial value before).
///  - A trigger reads true from `SetTrigger` until a transition that tests it fires (which
///    consumes it) or `ResetTrigger` clears it. A trigger that no transition can take now stays
///    set.
///  - A name the controller does not have, or a call of the wrong kind (`SetFloat` on a bool),
///    is one error line per name and animator; the call does nothing and reads false / 0.
///
/// States and transitions, once per frame in the animation phase, on scaled time:
///  1. Transitions from any state are tried first, then those of the current state, in the
///     order the controller gives them; the first whose conditions all hold (and, when it waits
///     for its state's end, whose state has played its length) fires, and only one per frame.
///  2. The state's clock advances by the frame's scaled seconds (times a parameter for states
///     paced by one, such as the walk cycle by "WalkSpeed"); at time scale 0 it stands still.
///  3. The state's pose is applied, cross-faded from the previous state's for a short blend.
///
/// Poses set local rotations and positions of the fighter's parts, as offsets from the rest pose
/// each part had when it was first found: child objects found by name (or path "A/B") under the
/// animator's object. A missing part is skipped without a word; an object that is active in
/// hierarchy is preferred over an inactive one of the same name (a fighter's hidden forms).
/// Parts are found when the animator is enabled, again when a found part is destroyed or is
/// shown or hidden (a fighter's form swapped), and on `Rebind()`. The built-in controllers, chosen by
/// the scene field "controller", and the parts their poses use:
///
///   "player": parameters "Walk", "idle", "Attack", "UpperPunch" (bools), "WalkSpeed" (float),
///             "Dye", "Win" (triggers). States: idle (breathing), walk (cycle paced by
///             "WalkSpeed": one stride per 2.5 units of speed per second), punch (while
///             "Attack": FistR forward and back within 0.45 s), upper punch (while
///             "UpperPunch": FistL up and forward), knock-out (trigger "Dye", from any state),
///             victory dance (trigger "Win", from any state).
///   "rival":  parameters "Walking", "Attack" (bools), "Dye" (trigger). States: idle, walk
///             (while "Walking"), attack (while "Attack": the fists swing in turn, one every
///             0.4 s), knock-out (trigger "Dye", from any state).
///
///   Parts: "Body" (bob, lean, fall), "Head" (nod), "ArmL"/"ArmR" (swing), "FistL"/"FistR"
///   (moved forward along the part parent's +Z for blows, so colliders on them follow),
///   "LegL"/"LegR" (stride), "Tail" (sway).
///
/// When an animator is enabled again after being disabled it starts over in its controller's
/// first state with its triggers cleared; bools and floats keep their values.
#include <memory>
#include <string>
#include <string_view>

#include "platform/objects.h"

namespace bb {

namespace detail {
/// The engine's side of an animator: its controller, parameter values, state and parts.
struct AnimatorRuntime;
}  // namespace detail

/// A fighter's animation controller: parameters, state machine and procedural poses.
class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  /// Playback speed of every state (1: as authored; 0 stands still).
  float speed = 1.0f;

  /// Chooses a built-in controller by name ("player", "rival"; "" for none). Starts in its
  /// first state with its initial parameter values. An unknown name is one error line and
  /// changes nothing; returns whether it was known.
  bool SetController(std::string_view name);
  /// The name of the controller in use ("" for none).
  const std::string& controller() const;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// Whether the controller has a parameter of that name.
  bool HasParameter(std::string_view name) const;

  /// The current state's name ("" without a controller).
  const std::string& CurrentState() const;
  /// Scaled seconds the current state has played (after its pace).
  float StateTime() const;
  /// Looks the parts up again (after a fighter's form was swapped).
  void Rebind();

  /// Moves the state machine on by `seconds` of scaled time and poses the parts. The engine's
  /// animation phase calls it every frame for enabled animators.
  void Advance(float seconds);

  void OnEnable() final;
  void OnDisable() final;

  /// The engine's state of this animator.
  detail::AnimatorRuntime& runtime() const { return *runtime_; }

 private:
  std::unique_ptr<detail::AnimatorRuntime> runtime_;
  bool enabledBefore_ = false;
};

}  // namespace bb
