#include "fighters/enemy_script.h"

#include <limits>
#include <string>

#include "platform/log.h"
#include "platform/time.h"

namespace bb {

namespace {
/// A patrol point nearer than this counts as reached.
constexpr float kArrived = 10.0f;
/// The names under which arenas place the player's fighter, in the order they are tried.
constexpr const char* kPlayerNames[] = {"player", "monkey2new", "Monkey_03@Idle"};
}  // namespace

void Enemy_Script::Start() {
  Player = nullptr;
  for (const char* name : kPlayerNames) {
    if (GameObject* found = GameObject::Find(name)) {
      Player = found;
      break;
    }
  }
  if (GameObject* p = Player.get())
    Log::Info("Active player is: " + p->name());
  else
    Log::Info("No player found.");

  animator = gameObject().GetComponent<Animator>();
  rb = gameObject().GetComponent<Rigidbody>();
  // Missing parts are reported once; the frame step then skips them.
  if (!Agent) Log::Error("Enemy_Script on '" + gameObject().Path() + "': no path-finding agent; the rival stands");
  SetBool("Walking", true);
  SetBool("Attack", false);
  for (std::size_t i = 1; i < Monkey.size(); ++i)
    if (GameObject* form = Monkey[i].get()) form->SetActive(false);
}

void Enemy_Script::Update() {
  // Without a player there is nobody to see or chase: the rival only patrols.
  if (!Player) {
    PlayerInSight = PlayerInAttackRange = false;
    petrol();
    return;
  }
  const Vec3 here = transform().position();
  PlayerInSight = !Physics::OverlapSphere(here, SightRange, PlayerLayer).empty();
  PlayerInAttackRange = !Physics::OverlapSphere(here, AttackRanger, PlayerLayer).empty();

  if (!PlayerInSight && !PlayerInAttackRange)
    petrol();
  else if (PlayerInSight && !PlayerInAttackRange)
    chase();
  else if (PlayerInSight && PlayerInAttackRange)
    Attack();
  // In reach but out of sight (a reach wider than the sight): the rival keeps what it was doing.
}

void Enemy_Script::petrol() {
  SetBool("Attack", false);
  SetBool("Walking", true);
  if (!WalkPoints) SearchForDes();
  if (WalkPoints && Agent) Agent->SetDestination(DesPos);
  if (Vec3::Distance(transform().position(), DesPos) < kArrived) WalkPoints = false;
}

void Enemy_Script::SearchForDes() {
  const float z = Random::Range(-Range, Range);
  const float x = Random::Range(-Range, Range);
  const Vec3 here = transform().position();
  DesPos = Vec3{here.x + x, here.y, here.z + z};
  if (Physics::Raycast(DesPos, Vec3{0, -1, 0}, std::numeric_limits<float>::infinity(), groundLayer))
    WalkPoints = true;
}

void Enemy_Script::chase() {
  SetBool("Attack", false);
  SetBool("Walking", true);
  GameObject* target = Player.get();
  if (!target) return;
  if (Agent) Agent->SetDestination(target->transform().position());
}

void Enemy_Script::Attack() {
  if (Agent) Agent->SetDestination(transform().position());
  SetBool("Attack", true);
  SetBool("Walking", false);
}

// A rival without a controller still moves; it only shows nothing.
void Enemy_Script::SetBool(const char* name, bool value) {
  if (animator) animator->SetBool(name, value);
}

}  // namespace bb
