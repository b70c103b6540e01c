// The animator: parameters by name, the state machine's step and the posing of parts.
#include "platform/animation.h"

#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator_runtime.h"
#include "platform/log.h"

namespace bb {

using anim::ParamKind;
using detail::AnimatorRuntime;

namespace detail {
// Clears what belongs to the running state and sizes the pose buffers, but leaves parts and bound
// alone, so callers that need the parts looked up again clear bound themselves.
void AnimatorRuntime::Restart(bool resetValues) {
  if (!controller) return;
  // A size mismatch forces a full reset even when the values were to be kept, because conditions
  // and setters index values by the controller's parameter index.
  if (resetValues || values.size() != controller->params.size()) {
    values.clear();
    for (auto& p : controller->params) values.push_back(p.initial);
  } else {
    // Bools and floats survive, but a trigger still pending is dropped, so it cannot fire a
    // transition after the restart.
    for (std::size_t i = 0; i < values.size(); ++i)
      if (controller->params[i].kind == ParamKind::Trigger) values[i] = 0;
  }
  state = controller->entry;
  time = 0;
  previous = -1;
  blend = blendElapsed = 0;
  // Advance indexes both buffers by part number, so they must be as long as the controller's part
  // list.
  pose.assign(controller->parts.size(), {});
  fading.assign(controller->parts.size(), {});
}
}  // namespace detail

namespace {
// Returned by reference when there is no controller, so it has to outlive the call.
const std::string kNone;

const char* KindName(ParamKind k) {
  switch (k) {
    case ParamKind::Bool: return "a bool";
    case ParamKind::Float: return "a float";
    case ParamKind::Trigger: return "a trigger";
  }
  return "?";
}

/// The parameter `name` when it is of one of the kinds asked for; otherwise one error line per
/// name (per animator) and -1.
int Param(const Animator& a, std::string_view name, std::initializer_list<ParamKind> kinds, const char* call) {
  AnimatorRuntime& rt = a.runtime();
  int i = rt.controller ? rt.controller->FindParam(name) : -1;
  if (i >= 0)
    for (ParamKind k : kinds)
      if (rt.controller->params[static_cast<std::size_t>(i)].kind == k) return i;
  // The key is the name alone: after one failed SetBool, a failed SetFloat on the same name stays
  // silent too. SetController empties the set when it installs a controller.
  if (rt.reported.find(name) != rt.reported.end()) return -1;
  rt.reported.emplace(name);
  std::string who = "Animator on '" + a.gameObject().Path() + "': ";
  if (!rt.controller)
    Log::Error(who + std::string(call) + "(\"" + std::string(name) + "\") without a controller");
  else if (i < 0)
    Log::Error(who + "no parameter '" + std::string(name) + "' in controller '" + rt.controller->name + "'");
  else
    Log::Error(who + std::string(call) + " on '" + std::string(name) + "', which is " +
               KindName(rt.controller->params[static_cast<std::size_t>(i)].kind));
  return -1;
}

/// A descendant of `root` named `name` (or at path "A/B"); one active in hierarchy wins over an
/// inactive one, and the first in depth-first order among equals.
GameObject* FindPart(GameObject& root, const std::string& name) {
  if (name.find('/') != std::string::npos) return root.transform().Find(name);
  GameObject* inactive = nullptr;
  // Children go on the stack in reverse so the first child is popped first. With children A and B,
  // and C under A, the visit order is A, C, B. The root itself is not a candidate.
  std::vector<GameObject*> stack(root.transform().children().rbegin(), root.transform().children().rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping here also leaves out everything below the destroyed object.
    if (o->isDestroyed()) continue;
    if (o->name() == name) {
      if (o->activeInHierarchy()) return o;
      if (!inactive) inactive = o;
    }
    auto& kids = o->transform().children();
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  return inactive;
}

// Bools and triggers are stored as 0 or 1 in the same float array as the floats, so one read
// serves every test. Greater and Less are strict: a value equal to the threshold passes neither.
bool Holds(const AnimatorRuntime& rt, const anim::Condition& c) {
  float v = rt.values[static_cast<std::size_t>(c.param)];
  switch (c.test) {
    case anim::Test::IsTrue: return v != 0;
    case anim::Test::IsFalse: return v == 0;
    case anim::Test::Greater: return v > c.threshold;
    case anim::Test::Less: return v < c.threshold;
  }
  return false;
}

/// Fires the first transition that may go now; returns whether one did.
bool TakeTransition(AnimatorRuntime& rt) {
  const anim::Controller& c = *rt.controller;
  // Pass 0 tries the transitions from any state and pass 1 those from the current state, so an
  // any-state transition wins wherever it stands in the list. Within a pass the order in which
  // they were added decides.
  for (int pass = 0; pass < 2; ++pass) {
    for (const anim::TransitionDef& t : c.transitions) {
      bool fromAny = t.from == anim::kAnyState;
      if (pass == 0 ? !fromAny : (fromAny || t.from != rt.state)) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // state on every step.
      if (fromAny && t.to == rt.state && !t.toSelf) continue;
      // The clock is not wrapped for looping states, so a loop counts as played out from the end
      // of its first cycle onwards.
      if (t.exitTime && rt.time < c.states[static_cast<std::size_t>(rt.state)].length) continue;
      bool all = true;
      // A transition without conditions passes at once, held back only by the checks above.
      for (const anim::Condition& cond : t.conditions) all = all && Holds(rt, cond);
      if (!all) continue;
      // Triggers are cleared only after every condition has held, so one whose transition cannot
      // go yet stays set for a later step.
      for (const anim::Condition& cond : t.conditions)
        if (c.params[static_cast<std::size_t>(cond.param)].kind == ParamKind::Trigger)
          rt.values[static_cast<std::size_t>(cond.param)] = 0;  // a transition consumes its triggers
      // Only one source is kept: a transition during a fade drops the older source and fades from
      // the state being left.
      rt.previous = rt.state;
      rt.previousTime = rt.time;
      rt.state = t.to;
      rt.time = 0;
      rt.blend = t.blend;
      rt.blendElapsed = 0;
      return true;
    }
  }
  return false;
}

/// The pose of `state` at `time` into `out`.
void Evaluate(const AnimatorRuntime& rt, int state, float time, std::vector<anim::PartOffset>& out) {
  const anim::StateDef& s = rt.controller->states[static_cast<std::size_t>(state)];
  // Pose functions add to the offsets, so values from the last step must be cleared first.
  for (auto& o : out) o = {};
  anim::PoseContext ctx;
  ctx.length = s.length;
  // With a length of 0.5 and a time of 1.2, a looping state gets 0.2 and a non-looping one 0.5.
  // The length must be above zero, which AddState asserts.
  ctx.time = s.loop ? std::fmod(time, s.length) : std::fmin(time, s.length);
  ctx.parts = out;
  if (s.pose) s.pose(ctx);
}

/// How fast the clock of `state` runs now.
float Pace(const AnimatorRuntime& rt, int state) {
  const anim::StateDef& s = rt.controller->states[static_cast<std::size_t>(state)];
  if (s.paceParam < 0) return 1;
  float v = rt.values[static_cast<std::size_t>(s.paceParam)] * s.pacePerUnit;
  // A zero, negative or non-finite pace stops the clock rather than running it backwards. A value
  // of 5 at 0.4 per unit gives 2, twice real speed.
  return std::isfinite(v) && v > 0 ? v : 0;
}

}  // namespace

Animator::Animator() : runtime_(std::make_unique<AnimatorRuntime>()) {}
Animator::~Animator() = default;

bool Animator::SetController(std::string_view name) {
  // An empty name removes the controller. Advance then returns early, so the parts stay as they
  // were last posed.
  if (name.empty()) {
    runtime_->controller.reset();
    runtime_->bound = false;
    return true;
  }
  auto found = anim::FindController(name);
  if (!found) {
    Log::Error("Animator on '" + gameObject().Path() + "': no controller '" + std::string(name) +
               "' (known: " + anim::ControllerNames() + ")");
    // An unknown name leaves the current controller and its state running.
    return false;
  }
  runtime_->controller = std::move(found);
  runtime_->reported.clear();
  runtime_->bound = false;
  // Must follow the assignment above, since Restart takes its sizes, initial values and entry
  // state from the new controller.
  runtime_->Restart(true);
  return true;
}

const std::string& Animator::controller() const {
  return runtime_->controller ? runtime_->controller->name : kNone;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(*this, name, {ParamKind::Bool}, "SetBool"); i >= 0)
    runtime_->values[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  // A trigger reads true from SetTrigger until a transition consumes it or it is reset.
  int i = Param(*this, name, {ParamKind::Bool, ParamKind::Trigger}, "GetBool");
  return i >= 0 && runtime_->values[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(*this, name, {ParamKind::Float}, "SetFloat"); i >= 0)
    runtime_->values[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(*this, name, {ParamKind::Float}, "GetFloat");
  return i >= 0 ? runtime_->values[static_cast<std::size_t>(i)] : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(*this, name, {ParamKind::Trigger}, "SetTrigger"); i >= 0)
    runtime_->values[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(*this, name, {ParamKind::Trigger}, "ResetTrigger"); i >= 0)
    runtime_->values[static_cast<std::size_t>(i)] = 0;
}
bool Animator::HasParameter(std::string_view name) const {
  return runtime_->controller && runtime_->controller->FindParam(name) >= 0;
}

// During a fade this is already the state being faded to.
const std::string& Animator::CurrentState() const {
  if (!runtime_->controller) return kNone;
  return runtime_->controller->states[static_cast<std::size_t>(runtime_->state)].name;
}
// Keeps growing past the state's length, in looping states too.
float Animator::StateTime() const { return runtime_->time; }

void Animator::Rebind() {
  AnimatorRuntime& rt = *runtime_;
  if (!rt.controller) return;
  // The old records are kept until the loop ends, because they hold the rest poses from before the
  // animator moved anything.
  std::vector<AnimatorRuntime::Part> old = std::move(rt.parts);
  rt.parts.assign(rt.controller->parts.size(), {});
  for (std::size_t i = 0; i < rt.parts.size(); ++i) {
    AnimatorRuntime::Part& p = rt.parts[i];
    GameObject* o = FindPart(gameObject(), rt.controller->parts[i]);
    // A missing part keeps found false, so Advance passes over it without an error.
    if (!o) continue;
    p.object = o;
    p.found = true;
    p.active = o->activeInHierarchy();
    // The same object found again keeps the rest pose it had, not the pose it is in now.
    if (i < old.size() && old[i].object.get() == o) {
      p.restPosition = old[i].restPosition;
      p.restRotation = old[i].restRotation;
    } else {
      p.restPosition = o->transform().localPosition();
      p.restRotation = o->transform().localRotation();
    }
  }
  rt.bound = true;
}

// Binds the parts, takes at most one transition, moves the clocks, mixes the fade and writes the
// result. Parameters set before the call therefore affect the pose of the same step.
void Animator::Advance(float seconds) {
  AnimatorRuntime& rt = *runtime_;
  if (!rt.controller) return;
  if (rt.bound)
    for (const AnimatorRuntime::Part& p : rt.parts)
      if (GameObject* o = p.object.get(); p.found && o && o->activeInHierarchy() != p.active) {
        rt.bound = false;  // a form was shown or hidden: pose the parts that are seen now
        break;
      }
  if (!rt.bound) Rebind();
  // Negative or non-finite seconds and a negative speed count as no time. An infinite speed is
  // caught by the check below.
  float dt = std::isfinite(seconds) && seconds > 0 ? seconds * std::fmax(speed, 0.0f) : 0.0f;
  if (!std::isfinite(dt)) dt = 0;

  // Runs even when dt is 0, so a state can change and consume its triggers while time stands
  // still.
  TakeTransition(rt);
  rt.time += dt * Pace(rt, rt.state);
  Evaluate(rt, rt.state, rt.time, rt.pose);
  if (rt.previous >= 0) {
    // The state being left goes on playing at its own pace while it fades out.
    rt.previousTime += dt * Pace(rt, rt.previous);
    rt.blendElapsed += dt;
    // A blend of 0 ends here on the first step, before the division below.
    if (rt.blendElapsed >= rt.blend) {
      rt.previous = -1;
    } else {
      Evaluate(rt, rt.previous, rt.previousTime, rt.fading);
      // With a blend of 0.05 and 0.02 elapsed, k is 0.4: 40 percent new pose and 60 percent old.
      float k = rt.blendElapsed / rt.blend;
      for (std::size_t i = 0; i < rt.pose.size(); ++i) {
        rt.pose[i].euler = Vec3::Lerp(rt.fading[i].euler, rt.pose[i].euler, k);
        rt.pose[i].position = Vec3::Lerp(rt.fading[i].position, rt.pose[i].position, k);
      }
    }
  }

  bool lost = false;
  for (std::size_t i = 0; i < rt.parts.size(); ++i) {
    AnimatorRuntime::Part& p = rt.parts[i];
    if (!p.found) continue;
    GameObject* o = p.object.get();
    if (!o || o->isDestroyed()) {
      lost = true;
      continue;
    }
    // Offsets are applied to the stored rest pose, not to the current transform, so they do not
    // add up from step to step.
    Vec3 position = p.restPosition + rt.pose[i].position;
    Quat rotation = p.restRotation * Quat::Euler(rt.pose[i].euler);
    // An unchanged pose (time scale 0, a held state) leaves the transform, and its change
    // count, alone.
    if (p.written && position == p.lastPosition && rotation == p.lastRotation) continue;
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalRotation(rotation);
    p.lastPosition = position;
    p.lastRotation = rotation;
    p.written = true;
  }
  if (lost) rt.bound = false;  // look again next frame: a destroyed part may have a successor
}

void Animator::OnEnable() {
  // The first enable skips the restart, so triggers set before it are kept. Later ones return to
  // the entry state with bools and floats unchanged.
  if (enabledBefore_) runtime_->Restart(false);
  enabledBefore_ = true;
  runtime_->bound = false;
  if (auto* system = anim::AnimationSystem::Current()) system->animators.Insert(*this);
}

void Animator::OnDisable() {
  if (auto* system = anim::AnimationSystem::Current()) system->animators.Remove(*this);
}

}  // namespace bb
