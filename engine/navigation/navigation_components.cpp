// The navigation components' parts that reach the engine: joining the navigation subsystem
// while enabled, the agent's requests, and the queries of platform/navigation.h.
#include <cmath>

#include "engine/navigation/navigation_system.h"
#include "platform/navigation.h"

namespace bb {

void NavMeshSurface::OnEnable() {
  if (auto* n = NavigationSystem::Current()) n->Join(*this);
}
void NavMeshSurface::OnDisable() {
  if (auto* n = NavigationSystem::Current()) n->Leave(*this);
}
void NavMeshObstacle::OnEnable() {
  if (auto* n = NavigationSystem::Current()) n->Join(*this);
}
void NavMeshObstacle::OnDisable() {
  if (auto* n = NavigationSystem::Current()) n->Leave(*this);
}
void NavMeshAgent::OnEnable() {
  if (auto* n = NavigationSystem::Current()) n->Join(*this);
}
void NavMeshAgent::OnDisable() {
  if (auto* n = NavigationSystem::Current()) n->Leave(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
  destination_ = target;
  wantsPath_ = true;  // found in the next navigation phase
  return true;
}

void NavMeshAgent::ResetPath() {
  if (auto* n = NavigationSystem::Current())
    n->ResetPath(*this);
  else
    hasPath_ = wantsPath_ = false;
}

bool NavMeshAgent::Warp(Vec3 position) {
  auto* n = NavigationSystem::Current();
  return n && n->Warp(*this, position);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (isStopped_ && !stopped && hasPath_) wantsPath_ = true;  // walks on to its destination
  isStopped_ = stopped;
}

namespace Navigation {
void Rebake() {
  if (auto* n = NavigationSystem::Current()) n->Rebake();
}
bool SamplePosition(Vec3 point, float maxDistance, Vec3& hit) {
  auto* n = NavigationSystem::Current();
  return n && n->SamplePosition(point, maxDistance, hit);
}
std::vector<Vec3> CalculatePath(Vec3 from, Vec3 to) {
  auto* n = NavigationSystem::Current();
  return n ? n->CalculatePath(from, to) : std::vector<Vec3>{};
}
}  // namespace Navigation

}  // namespace bb
