#pragma once
/// The definition of an animation controller: its parameters, the parts its poses move, its
/// states (each a pose over time) and the transitions between them. A controller is built once
/// and shared, read-only, by every animator that uses it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace bb::anim {

/// The kinds of parameter an animator holds.
enum class ParamKind : std::uint8_t { Bool, Float, Trigger };

/// One parameter and the value it starts with (bools and triggers: 0 or 1).
struct ParamDef {
  std::string name;
  ParamKind kind = ParamKind::Bool;
  float initial = 0;
};

/// How a condition tests its parameter (a trigger is tested with IsTrue).
enum class Test : std::uint8_t { IsTrue, IsFalse, Greater, Less };

/// One condition of a transition.
struct Condition {
  int param = -1;
  Test test = Test::IsTrue;
  float threshold = 0;
};

/// A pose's offsets from one part's rest pose, in the part's parent space.
struct PartOffset {
  Vec3 euler{};
  Vec3 position{};
};

/// What a pose function gets: the state's time and where to write the part offsets.
struct PoseContext {
  /// Seconds into the current cycle (looping states) or into the state, held at its length.
  float time = 0;
  /// Seconds of one cycle.
  float length = 1;
  /// Offsets per part, zeroed before the pose runs.
  std::span<PartOffset> parts;

  /// Fraction 0..1 of the cycle.
  float Phase() const { return length > 0 ? time / length : 1.0f; }
  void Rotate(int part, Vec3 euler) { parts[static_cast<std::size_t>(part)].euler += euler; }
  void Move(int part, Vec3 offset) { parts[static_cast<std::size_t>(part)].position += offset; }
};

using PoseFn = std::function<void(PoseContext&)>;

/// One state: a pose over time.
struct StateDef {
  std::string name;
  PoseFn pose;
  /// Seconds of one cycle (or of the whole state when it does not loop).
  float length = 1;
  /// Looping states repeat; the others hold their last pose.
  bool loop = true;
  /// A float parameter that paces the state (-1: none): the clock runs at
  /// value × `pacePerUnit` times real speed.
  int paceParam = -1;
  float pacePerUnit = 1;
};

/// One transition: from a state (or any state), when every condition holds, to another.
struct TransitionDef {
  /// The source state; kAnyState for "from any state".
  int from = -1;
  int to = 0;
  std::vector<Condition> conditions;
  /// Waits until the source state has played its length.
  bool exitTime = false;
  /// A transition from any state may go to the state it is in only when this is set.
  bool toSelf = false;
  /// Seconds of cross-fade from the old pose to the new.
  float blend = 0.1f;
};

constexpr int kAnyState = -1;

/// A whole controller. Build it with the helpers, then share it.
struct Controller {
  std::string name;
  std::vector<std::string> parts;
  std::vector<ParamDef> params;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;
  /// The state the controller starts in.
  int entry = 0;

  int FindParam(std::string_view n) const;
  int FindState(std::string_view n) const;
  int FindPart(std::string_view n) const;

  int AddParam(std::string n, ParamKind kind, float initial = 0);
  int AddState(StateDef state);
  void AddTransition(TransitionDef transition);
};

/// A built-in controller by name ("player", "rival"), or nullptr when there is none.
std::shared_ptr<const Controller> FindController(std::string_view name);
/// The names of the built-in controllers, for error lines.
std::string ControllerNames();

}  // namespace bb::anim
