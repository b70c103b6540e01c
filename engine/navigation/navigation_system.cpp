#include "engine/navigation/navigation_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/scenes/scene_manager.h"
#include "platform/log.h"

namespace bb {
namespace {

/// How far from an agent's object the mesh is looked for when it is placed (beyond its own
/// radius and height): far enough to find the ground beside a building it was knocked into.
constexpr float kPlaceReach = 4.0f;
/// Destinations: first near, then anywhere (the nearest point of the whole mesh).
constexpr Vec3 kNearHalf{2.0f, 4.0f, 2.0f};
constexpr Vec3 kFarHalf{1000.0f, 1000.0f, 1000.0f};
/// An agent closer than this to the end of its path has arrived, whatever its stopping distance.
constexpr float kArrived = 0.05f;
/// The avoidance quality agents use (of the four set up below, 0 cheapest).
constexpr unsigned char kAvoidance = 1;
constexpr int kMaxPathPolys = 256;

const float* F(const Vec3& v) { return &v.x; }
Vec3 V(const float* f) { return {f[0], f[1], f[2]}; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The crowd's parameters of `agent`, its values kept in range.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
  dtCrowdAgentParams p{};
  p.radius = std::max(agent.radius, 0.01f);
  p.height = std::max(agent.height, 0.01f);
  p.maxAcceleration = std::max(agent.acceleration, 0.0f);
  p.maxSpeed = std::max(agent.speed, 0.0f);
  p.collisionQueryRange = p.radius * 8.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = kAvoidance;
  p.queryFilterType = 0;
  return p;
}

std::string Describe(Vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return buf;
}

float Yaw(Vec3 dir) { return std::atan2(dir.x, dir.z) * 57.2957795f; }

/// A destination this close to the one an agent walks to moves the end of its path there
/// instead of asking for a new path; how long a path may be kept that way before it is
/// planned afresh (so a target that wanders round an obstacle still gets the shortest way).
constexpr float kFollowReach = 1.0f;
constexpr float kReplanSeconds = 0.5f;

/// Moves the end of a walking agent's path to `target` (on the mesh) when it is a small step
/// from the end it has, and the step leads there along the mesh; false (nothing changed)
/// otherwise. A chaser asks for the player's position every frame: a new path each time would
/// also throw away the walls the crowd keeps round the agent and gather them again.
bool FollowTarget(dtCrowd& crowd, dtNavMeshQuery& query, int index, Vec3 target) {
  dtCrowdAgent* ag = crowd.getEditableAgent(index);
  if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial || ag->targetReplanTime > kReplanSeconds)
    return false;
  if (Vec3::Distance(V(ag->targetPos), target) > kFollowReach) return false;
  const dtQueryFilter* filter = crowd.getFilter(ag->params.queryFilterType);
  if (!ag->corridor.moveTargetPosition(F(target), &query, filter)) return false;
  const float* end = ag->corridor.getTarget();
  if (Vec3::Distance(V(end), target) > 0.01f) {
    // Held back on the way (an edge of the mesh between the old end and the new): a new path
    // is asked for, which replaces the corridor just moved.
    return false;
  }
  std::copy(end, end + 3, ag->targetPos);
  ag->targetRef = ag->corridor.getLastPoly();
  return true;
}

}  // namespace

NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() { Shutdown(); }

NavigationSystem& NavigationSystem::Install(Engine& engine) {
  NavigationSystem* system = engine.GetSubsystem<NavigationSystem>();
  if (!system) system = &engine.AddSubsystem(std::make_unique<NavigationSystem>());
  if (SceneManager* scenes = SceneManager::Of(&engine)) {
    PrepareStep step;
    step.name = "navigation";
    // On the loading worker: only the prepared objects and the settings are read.
    step.prepare = [system](PreparedScene& scene) {
      scene.results["navigation"] = nav::Bake(nav::GatherPrepared(scene), system->settings);
    };
    step.apply = [system](const PreparedScene& scene) {
      auto it = scene.results.find("navigation");
      if (it != scene.results.end()) system->Install(std::any_cast<std::shared_ptr<nav::BakedMesh>>(it->second));
    };
    scenes->AddPrepareStep(std::move(step));
  }
  return *system;
}

NavigationSystem* NavigationSystem::Current() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetSubsystem<NavigationSystem>()) return s;
  return &e->AddSubsystem(std::make_unique<NavigationSystem>());
}

void NavigationSystem::Shutdown() {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  baked_.reset();
  crowdStale_ = true;
}

// --- Members ------------------------------------------------------------------------------

void NavigationSystem::Join(NavMeshSurface& surface) {
  surfaces_.push_back({&surface, surface.transform().changeCount()});
  inputsChanged_ = true;
}
void NavigationSystem::Leave(NavMeshSurface& surface) {
  std::erase_if(surfaces_, [&](const auto& e) { return e.item == &surface; });
  inputsChanged_ = true;
}
void NavigationSystem::Join(NavMeshObstacle& obstacle) {
  obstacles_.push_back({&obstacle, obstacle.transform().changeCount()});
  inputsChanged_ = true;
}
void NavigationSystem::Leave(NavMeshObstacle& obstacle) {
  std::erase_if(obstacles_, [&](const auto& e) { return e.item == &obstacle; });
  inputsChanged_ = true;
}

void NavigationSystem::Join(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  agents_.push_back(&agent);
  agent.crowdIndex_ = -1;
  agent.seenChange_ = ~std::uint64_t{0};
  if (static_cast<int>(agents_.size()) > crowdCapacity_) {
    while (static_cast<int>(agents_.size()) > crowdCapacity_) crowdCapacity_ *= 2;
    crowdStale_ = true;
  }
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
  Unplace(agent);
  std::erase(agents_, &agent);
  agent.velocity_ = {};
  agent.hasPath_ = agent.wantsPath_ = agent.onMesh_ = false;
  agent.remainingDistance_ = 0;
}

// --- Bakes --------------------------------------------------------------------------------

nav::BakeInput NavigationSystem::GatherLive() const {
  nav::BakeInput input;
  for (const auto& s : surfaces_) input.ground.push_back(nav::PlaceSurface(*s.item, nav::PoseOf(s.item->transform())));
  for (const auto& o : obstacles_)
    input.obstacles.push_back(nav::PlaceObstacle(*o.item, nav::PoseOf(o.item->transform())));
  input.Sort();
  return input;
}

bool NavigationSystem::InputsMoved() {
  bool moved = inputsChanged_;
  inputsChanged_ = false;
  auto look = [&](auto& list) {
    for (auto& e : list) {
      std::uint64_t now = e.item->transform().changeCount();
      if (now != e.seenChange) moved = true;
      e.seenChange = now;
    }
  };
  look(surfaces_);
  look(obstacles_);
  return moved;
}

void NavigationSystem::BakeNow(nav::BakeInput input) {
  try {
    Install(nav::Bake(std::move(input), settings));
  } catch (const std::exception& e) {
    Log::Error(std::string("Navigation: ") + e.what() + "; agents stand until the next bake");
    // What failed counts as baked, so the same ground is not tried again every frame.
    auto failed = std::make_shared<nav::BakedMesh>();
    failed->input = GatherLive();
    Install(std::move(failed));
  }
}

void NavigationSystem::Rebake() {
  InputsMoved();  // what is baked now is what is there now
  BakeNow(GatherLive());
  ResetCrowd();
  for (NavMeshAgent* a : agents_) Place(*a);
}

void NavigationSystem::Install(std::shared_ptr<nav::BakedMesh> baked) {
  // The crowd and the query point into the old mesh: they go first.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  dtFreeNavMeshQuery(query_);
  query_ = nullptr;
  baked_ = std::move(baked);
  ++bakeCount_;
  inputsChanged_ = true;  // the next phase checks the enabled set against what was baked
  crowdStale_ = true;
  if (baked_ && baked_->mesh) {
    query_ = dtAllocNavMeshQuery();
    if (query_ && dtStatusFailed(query_->init(baked_->mesh.get(), 2048))) {
      dtFreeNavMeshQuery(query_);
      query_ = nullptr;
    }
  }
}

// --- The crowd ----------------------------------------------------------------------------

void NavigationSystem::ResetCrowd() {
  crowdStale_ = false;
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->seenChange_ = ~std::uint64_t{0};  // placed again this phase
    if (a->hasPath_) a->wantsPath_ = true;
  }
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  if (!baked_ || !baked_->mesh) return;
  for (NavMeshAgent* a : agents_) crowdRadius_ = std::max(crowdRadius_, a->radius);
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(crowdCapacity_, crowdRadius_, baked_->mesh.get())) {
    Log::Error("Navigation: the crowd could not be set up; agents stand");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  // Four avoidance qualities, cheapest first (Detour's own suggested settings).
  const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = divs[i];
    p.adaptiveRings = rings[i];
    p.adaptiveDepth = depth[i];
    crowd_->setObstacleAvoidanceParams(i, &p);
  }
}

std::uint64_t NavigationSystem::Nearest(Vec3 point, Vec3 half, Vec3& onMesh) const {
  if (!query_ || !Finite(point)) return 0;
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(F(point), F(half), &filter, &ref, nearest)) || !ref) return 0;
  onMesh = V(nearest);
  return ref;
}

Vec3 NavigationSystem::Lift(const NavMeshAgent& agent) const {
  // The baked surface lies a cell above the ground it came from (the solid spans end on the
  // next whole cell), so agents stand that much lower: on the ground, not hovering over it.
  return {0, agent.baseOffset - settings.cellHeight, 0};
}

void NavigationSystem::Place(NavMeshAgent& agent) {
  Transform& t = agent.transform();
  Vec3 feet = t.position() - Lift(agent);
  Vec3 on;
  float r = std::max(agent.radius, 0.0f);
  std::uint64_t ref = crowd_ ? Nearest(feet, {kPlaceReach + r, kPlaceReach + agent.height, kPlaceReach + r}, on) : 0;
  int index = -1;
  if (ref) {
    dtCrowdAgentParams params = ParamsOf(agent);
    index = crowd_->addAgent(F(on), &params);
  }
  if (index < 0) {
    agent.onMesh_ = false;
    agent.velocity_ = {};
    agent.seenChange_ = t.changeCount();  // tried here; again once it is moved or a bake comes
    if (!agent.reportedOff_) {
      Log::Error("NavMeshAgent on '" + agent.gameObject().Path() + "': no navigation mesh within reach of " +
                 Describe(feet) + "; it stands");
      agent.reportedOff_ = true;
    }
    return;
  }
  agent.crowdIndex_ = index;
  agent.onMesh_ = true;
  agent.reportedOff_ = false;
  Vec3 placed = on + Lift(agent);
  if (!(t.position() == placed)) t.SetPosition(placed);
  agent.seenChange_ = t.changeCount();
  if (agent.hasPath_) agent.wantsPath_ = true;
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

void NavigationSystem::PushParams(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  if (agent.radius > crowdRadius_) {
    crowdRadius_ = agent.radius;
    crowdStale_ = true;  // the crowd's neighbour grid is sized for its largest agent
  }
  dtCrowdAgentParams p = ParamsOf(agent);
  crowd_->updateAgentParameters(agent.crowdIndex_, &p);
}

void NavigationSystem::RequestPath(NavMeshAgent& agent) {
  agent.wantsPath_ = false;
  Vec3 on;
  std::uint64_t ref = Nearest(agent.destination_, kNearHalf, on);
  if (!ref) ref = Nearest(agent.destination_, kFarHalf, on);
  if (ref && query_ && agent.hasPath_ && FollowTarget(*crowd_, *query_, agent.crowdIndex_, on)) {
    agent.destination_ = on;
    return;
  }
  if (!ref || !crowd_->requestMoveTarget(agent.crowdIndex_, static_cast<dtPolyRef>(ref), F(on))) {
    agent.hasPath_ = false;
    return;
  }
  agent.destination_ = on;
  agent.hasPath_ = true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  agent.hasPath_ = agent.wantsPath_ = false;
  agent.remainingDistance_ = 0;
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vec3 position) {
  if (!Finite(position)) return false;
  agent.transform().SetPosition(position);
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) return false;
  if (crowdStale_) return false;  // placed where it now is in the next navigation phase
  Unplace(agent);
  agent.reportedOff_ = false;  // a new place: say so again if it is off the mesh
  Place(agent);
  return agent.onMesh_;
}

void NavigationSystem::Follow(NavMeshAgent& agent, float step) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  if (!ag || !ag->active) return;
  Transform& t = agent.transform();
  if (step <= 0) {
    agent.velocity_ = {};
    return;
  }
  Vec3 pos = V(ag->npos);
  agent.velocity_ = V(ag->vel);
  Vec3 placed = pos + Lift(agent);
  if (!(t.position() == placed)) t.SetPosition(placed);

  Vec3 flat{agent.velocity_.x, 0, agent.velocity_.z};
  if (flat.Length() > 0.05f && agent.angularSpeed > 0) {
    float current = Yaw(t.forward());
    float delta = std::remainder(Yaw(flat) - current, 360.0f);
    float turn = std::clamp(delta, -agent.angularSpeed * step, agent.angularSpeed * step);
    if (std::fabs(turn) > 1e-3f) t.SetRotation(Quat::AngleAxis(current + turn, Vec3::Up()));
  }

  if (agent.hasPath_) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      agent.hasPath_ = false;
      agent.remainingDistance_ = 0;
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !agent.isStopped_) {
      // Along the corners the corridor shows, then on to the corridor's end (the destination,
      // or the nearest point to it that can be reached).
      Vec3 end = V(ag->corridor.getTarget());
      float left = 0;
      Vec3 from = pos;
      for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c = V(&ag->cornerVerts[i * 3]);
        left += Vec3::Distance(from, c);
        from = c;
      }
      left += Vec3::Distance(from, end);
      agent.remainingDistance_ = left;
      if (left <= std::max(agent.stoppingDistance, kArrived)) {
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.hasPath_ = false;
      }
    } else {
      agent.remainingDistance_ = Vec3::Distance(pos, agent.destination_);
    }
  }
  agent.seenChange_ = t.changeCount();
}

void NavigationSystem::Run(Phase, float step) {
  if (InputsMoved()) {
    nav::BakeInput live = GatherLive();
    if (!baked_ || !live.SameAs(baked_->input)) BakeNow(std::move(live));
  }
  if (crowdStale_) ResetCrowd();
  for (NavMeshAgent* a : agents_) {
    std::uint64_t now = a->transform().changeCount();
    if (a->crowdIndex_ < 0) {
      if (now != a->seenChange_) Place(*a);
    } else if (now != a->seenChange_) {
      // Something else moved the object (a knockback, a teleport): it goes on from there.
      Unplace(*a);
      Place(*a);
    }
    if (a->crowdIndex_ < 0) continue;
    PushParams(*a);
    if (a->isStopped_) {
      if (crowd_->getAgent(a->crowdIndex_)->targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(a->crowdIndex_, zero);
      }
    } else if (a->wantsPath_) {
      RequestPath(*a);
    }
  }
  if (!crowd_) return;
  if (step > 0) crowd_->update(step, nullptr);
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) Follow(*a, step);
}

// --- Queries ------------------------------------------------------------------------------

bool NavigationSystem::SamplePosition(Vec3 point, float maxDistance, Vec3& hit) const {
  if (!(maxDistance >= 0) || !Finite(point)) return false;
  float d = std::min(maxDistance, kFarHalf.x);
  Vec3 on;
  if (!Nearest(point, {d, d, d}, on) || Vec3::Distance(on, point) > maxDistance) return false;
  hit = on;
  return true;
}

std::vector<Vec3> NavigationSystem::CalculatePath(Vec3 from, Vec3 to) const {
  Vec3 start, end;
  dtPolyRef startRef = static_cast<dtPolyRef>(Nearest(from, kNearHalf, start));
  dtPolyRef endRef = static_cast<dtPolyRef>(Nearest(to, kNearHalf, end));
  if (!endRef) endRef = static_cast<dtPolyRef>(Nearest(to, kFarHalf, end));
  if (!startRef || !endRef) return {};
  dtQueryFilter filter;
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, F(start), F(end), &filter, polys, &npolys, kMaxPathPolys)) ||
      npolys == 0)
    return {};
  // A partial path ends on its last polygon, as near to the end as that polygon comes.
  if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], F(end), &end.x, nullptr);
  float corners[kMaxPathPolys * 3];
  int ncorners = 0;
  if (dtStatusFailed(query_->findStraightPath(F(start), F(end), polys, npolys, corners, nullptr, nullptr, &ncorners,
                                              kMaxPathPolys)))
    return {};
  std::vector<Vec3> out;
  for (int i = 0; i < ncorners; ++i) out.push_back(V(&corners[i * 3]));
  return out;
}

}  // namespace bb
