// The fighters' built-in controllers: the player's and the rivals'. Poses are offsets from each
// part's rest pose; angles in degrees, distances in the fighter's local units (a fighter is
// about 1 unit tall before its growth scale).
//
// A fist is two things: the trigger that lands the blow (FistL, FistR: moved straight out and
// back) and the hand drawn at the end of the arm (ArmL, ArmR: swung about the shoulder). The arm
// rests held 40 degrees forward; a blow swings it so the hand goes where the trigger goes, so
// the fist seen is where the blow lands and stays on its arm.
#include <cmath>
#include <map>

#include "engine/animation/controller.h"

namespace bb::anim {
namespace {

constexpr float kTau = 6.28318530718f;

/// The parts every fighter pose may move, in this order.
enum Part : int { Body, Head, ArmL, ArmR, FistL, FistR, LegL, LegR, Tail };
const std::vector<std::string> kParts = {"Body", "Head", "ArmL", "ArmR", "FistL", "FistR", "LegL", "LegR", "Tail"};

/// 0 → 1 → 0 over a blow: out in `out` seconds, held until `hold`, back by `back`, then 0.
float Blow(float t, float out, float hold, float back) {
  if (t <= 0 || t >= back) return 0;
  if (t < out) {
    float u = t / out;
    return 1 - (1 - u) * (1 - u);  // fast out, slowing at full reach
  }
  if (t < hold) return 1;
  float u = (t - hold) / (back - hold);
  return 1 - u * u;
}

void Breathe(PoseContext& p) {
  float s = std::sin(kTau * p.Phase());
  p.Move(Body, {0, 0.015f * s, 0});
  p.Rotate(Head, {2.0f * s, 0, 0});
  p.Rotate(ArmL, {0, 0, 3.0f * s});
  p.Rotate(ArmR, {0, 0, -3.0f * s});
  p.Rotate(Tail, {0, 8.0f * s, 0});
}

void WalkCycle(PoseContext& p) {
  float s = std::sin(kTau * p.Phase());
  p.Rotate(LegL, {30.0f * s, 0, 0});
  p.Rotate(LegR, {-30.0f * s, 0, 0});
  p.Rotate(ArmL, {-25.0f * s, 0, 0});
  p.Rotate(ArmR, {25.0f * s, 0, 0});
  p.Move(Body, {0, 0.04f * std::fabs(s), 0});
  p.Rotate(Body, {0, 4.0f * s, 0});
  p.Rotate(Tail, {0, 15.0f * s, 0});
}

/// Right straight: the fist is fully out at 0.15 s, held to 0.25 s, back by 0.45 s. The arm
/// comes up level with the shoulder, pointing at the trigger.
void Punch(PoseContext& p) {
  float k = Blow(p.time, 0.15f, 0.25f, 0.45f);
  p.Move(FistR, {0, 0, 0.6f * k});
  p.Rotate(ArmR, {-55.0f * k, 0, 0});
  p.Rotate(Body, {0, -15.0f * k, 0});
}

/// Left uppercut: the fist rises and goes forward on the same timing as the punch.
void UpperPunch(PoseContext& p) {
  float k = Blow(p.time, 0.15f, 0.25f, 0.45f);
  p.Move(FistL, {0, 0.35f * k, 0.45f * k});
  p.Rotate(ArmL, {-70.0f * k, 0, 0});
  p.Rotate(Body, {-10.0f * k, 15.0f * k, 0});
  p.Move(Body, {0, 0.08f * k, 0});
}

/// Falls on its back over 0.6 s and lies there.
void KnockOut(PoseContext& p) {
  float u = std::fmin(p.time / 0.6f, 1.0f);
  float k = 1 - (1 - u) * (1 - u);
  p.Rotate(Body, {-90.0f * k, 0, 0});
  p.Move(Body, {0, -0.3f * k, 0});
  p.Rotate(ArmL, {0, 0, 60.0f * k});
  p.Rotate(ArmR, {0, 0, -60.0f * k});
  p.Rotate(LegL, {-20.0f * k, 0, 0});
  p.Rotate(LegR, {-20.0f * k, 0, 0});
}

void Dance(PoseContext& p) {
  float s = std::sin(kTau * p.Phase());
  float hop = std::fabs(std::sin(kTau * 2 * p.Phase()));
  p.Move(Body, {0, 0.12f * hop, 0});
  p.Rotate(Body, {0, 20.0f * s, 0});
  p.Rotate(ArmL, {0, 0, 150.0f + 20.0f * s});
  p.Rotate(ArmR, {0, 0, -150.0f + 20.0f * s});
  p.Move(FistL, {0, 0.1f * hop, 0});
  p.Move(FistR, {0, 0.1f * hop, 0});
  p.Rotate(LegL, {15.0f * s, 0, 0});
  p.Rotate(LegR, {-15.0f * s, 0, 0});
  p.Rotate(Tail, {0, 30.0f * s, 0});
}

/// Rival blows: one fist, then the other, each out and back within 0.4 s.
void RivalAttack(PoseContext& p) {
  float half = p.length / 2;
  bool left = p.time >= half;
  float k = Blow(left ? p.time - half : p.time, 0.12f, 0.2f, 0.36f);
  p.Move(left ? FistL : FistR, {0, 0, 0.5f * k});
  p.Rotate(left ? ArmL : ArmR, {-55.0f * k, 0, 0});
  p.Rotate(Body, {0, (left ? 12.0f : -12.0f) * k, 0});
}

Condition If(int param) { return {param, Test::IsTrue, 0}; }
Condition IfNot(int param) { return {param, Test::IsFalse, 0}; }

std::shared_ptr<const Controller> MakePlayer() {
  auto c = std::make_shared<Controller>();
  c->name = "player";
  c->parts = kParts;
  int walk = c->AddParam("Walk", ParamKind::Bool);
  c->AddParam("idle", ParamKind::Bool, 1);
  int attack = c->AddParam("Attack", ParamKind::Bool);
  int upper = c->AddParam("UpperPunch", ParamKind::Bool);
  int walkSpeed = c->AddParam("WalkSpeed", ParamKind::Float);
  int dye = c->AddParam("Dye", ParamKind::Trigger);
  int win = c->AddParam("Win", ParamKind::Trigger);

  int idle = c->AddState({"Idle", Breathe, 2.4f, true});
  // One stride per 2.5 units of walking speed: at 5 units per second, two strides a second.
  int walking = c->AddState({"Walk", WalkCycle, 1.0f, true, walkSpeed, 0.4f});
  int punch = c->AddState({"Punch", Punch, 0.5f, true});
  int uppercut = c->AddState({"UpperPunch", UpperPunch, 0.5f, true});
  int down = c->AddState({"KnockOut", KnockOut, 1.0f, false});
  int dance = c->AddState({"Victory", Dance, 1.2f, true});
  c->entry = idle;

  c->AddTransition({kAnyState, down, {If(dye)}});
  c->AddTransition({kAnyState, dance, {If(win)}});
  for (int from : {idle, walking}) {
    c->AddTransition({from, punch, {If(attack)}, false, false, 0.05f});
    c->AddTransition({from, uppercut, {If(upper)}, false, false, 0.05f});
  }
  c->AddTransition({idle, walking, {If(walk)}});
  c->AddTransition({walking, idle, {IfNot(walk)}});
  for (int blow : {punch, uppercut}) {
    int held = blow == punch ? attack : upper;
    c->AddTransition({blow, walking, {IfNot(held), If(walk)}});
    c->AddTransition({blow, idle, {IfNot(held)}});
  }
  return c;
}

std::shared_ptr<const Controller> MakeRival() {
  auto c = std::make_shared<Controller>();
  c->name = "rival";
  c->parts = kParts;
  int walking = c->AddParam("Walking", ParamKind::Bool);
  int attack = c->AddParam("Attack", ParamKind::Bool);
  int dye = c->AddParam("Dye", ParamKind::Trigger);

  int idle = c->AddState({"Idle", Breathe, 2.4f, true});
  int walk = c->AddState({"Walk", WalkCycle, 0.6f, true});
  int fight = c->AddState({"Attack", RivalAttack, 0.8f, true});
  int down = c->AddState({"KnockOut", KnockOut, 1.0f, false});
  c->entry = idle;

  c->AddTransition({kAnyState, down, {If(dye)}});
  for (int from : {idle, walk}) c->AddTransition({from, fight, {If(attack)}, false, false, 0.05f});
  c->AddTransition({idle, walk, {If(walking)}});
  c->AddTransition({walk, idle, {IfNot(walking)}});
  c->AddTransition({fight, walk, {IfNot(attack), If(walking)}});
  c->AddTransition({fight, idle, {IfNot(attack)}});
  return c;
}

const std::map<std::string, std::shared_ptr<const Controller>, std::less<>>& Library() {
  static const std::map<std::string, std::shared_ptr<const Controller>, std::less<>> library = {
      {"player", MakePlayer()}, {"rival", MakeRival()}};
  return library;
}

}  // namespace

std::shared_ptr<const Controller> FindController(std::string_view name) {
  auto it = Library().find(name);
  return it == Library().end() ? nullptr : it->second;
}

std::string ControllerNames() {
  std::string out;
  for (auto& [name, _] : Library()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace bb::anim
