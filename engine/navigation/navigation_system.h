#pragma once
/// The navigation subsystem: the surfaces, obstacles and agents that are enabled, the baked
/// mesh, and the DetourCrowd that moves the agents in the navigation phase.
///
/// A scene's mesh is baked on the loading worker (a prepare step) and installed in the
/// switch. Every navigation phase first checks that the enabled surfaces and obstacles are
/// still what the mesh was baked from (an obstacle enabled, disabled or moved, objects made by
/// code) and bakes again on the frame loop when they are not; agents then keep their
/// destinations on the new mesh.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/navigation/nav_bake.h"
#include "platform/navigation.h"

class dtCrowd;
class dtNavMeshQuery;

namespace bb {

class Engine;

class NavigationSystem : public Subsystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  /// Adds the subsystem to `engine`, with its bake as a prepare step of the engine's scene
  /// loads (when the engine has scenes).
  static NavigationSystem& Install(Engine& engine);
  /// The subsystem of the current engine (added on first use), or nullptr when no engine runs.
  static NavigationSystem* Current();

  const char* name() const override { return "navigation"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::Navigation); }
  void Run(Phase phase, float step) override;
  void Shutdown() override;

  void Join(NavMeshSurface& surface);
  void Leave(NavMeshSurface& surface);
  void Join(NavMeshObstacle& obstacle);
  void Leave(NavMeshObstacle& obstacle);
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);

  /// Bakes now from the enabled surfaces and obstacles and puts the agents on the new mesh.
  void Rebake();
  /// Installs a mesh baked elsewhere (the loading worker); agents are placed on it.
  void Install(std::shared_ptr<nav::BakedMesh> baked);
  /// Moves `agent` to `position` and places it on the mesh there (see NavMeshAgent::Warp).
  bool Warp(NavMeshAgent& agent, Vec3 position);
  /// Drops the agent's path: it slows down and stands.
  void ResetPath(NavMeshAgent& agent);

  bool SamplePosition(Vec3 point, float maxDistance, Vec3& hit) const;
  std::vector<Vec3> CalculatePath(Vec3 from, Vec3 to) const;

  /// The bake's resolution and agent; a change shows at the next bake.
  nav::BakeSettings settings;
  /// The mesh in use (null mesh inside when nothing is baked), and how many bakes were made.
  const nav::BakedMesh* baked() const { return baked_.get(); }
  int bakeCount() const { return bakeCount_; }

 private:
  template <class T>
  struct Entry {
    T* item;
    std::uint64_t seenChange;
  };

  /// The enabled surfaces and obstacles, placed where they are now.
  nav::BakeInput GatherLive() const;
  /// True when a surface or obstacle joined, left or moved since the last look.
  bool InputsMoved();
  void BakeNow(nav::BakeInput input);
  /// Frees the crowd and makes a new one on the current mesh; every agent is to be placed again.
  void ResetCrowd();
  /// From a point on the mesh to where the agent's object stands.
  Vec3 Lift(const NavMeshAgent& agent) const;
  /// Puts `agent` on the mesh where its object stands; logs once when nothing is within reach.
  void Place(NavMeshAgent& agent);
  void Unplace(NavMeshAgent& agent);
  /// Hands the agent's asked destination (moved onto the mesh) to the crowd.
  void RequestPath(NavMeshAgent& agent);
  void PushParams(NavMeshAgent& agent);
  /// Reads the crowd's result back into the agent and moves its object.
  void Follow(NavMeshAgent& agent, float step);
  /// The nearest polygon to `point` within `half` extents; 0 when none.
  std::uint64_t Nearest(Vec3 point, Vec3 half, Vec3& onMesh) const;

  std::vector<Entry<NavMeshSurface>> surfaces_;
  std::vector<Entry<NavMeshObstacle>> obstacles_;
  std::vector<NavMeshAgent*> agents_;
  bool inputsChanged_ = true;

  std::shared_ptr<nav::BakedMesh> baked_;
  int bakeCount_ = 0;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int crowdCapacity_ = 32;
  float crowdRadius_ = 1.0f;
  bool crowdStale_ = true;
};

}  // namespace bb
