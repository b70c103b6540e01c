#pragma once
/// The physics world of one engine, on Bullet: the enabled bodies and colliders, the fixed
/// step, the trigger contacts each step finds, and the queries.
///
/// Contacts come from Bullet's own narrowphase: after a step, every contact manifold of a pair
/// with a trigger in it that has a point at or inside touching distance is a pair overlapping
/// now; the pairs not overlapping at the previous step are the new ones, reported in the
/// Contacts phase. (Ghost objects would find the same pairs, at the price of a second pair
/// cache per trigger; the manifolds are there anyway.)
///
/// Bullet stays inside physics_world.cpp: this header is what tests and the other engine parts
/// see.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"
#include "platform/physics.h"

namespace bb {
class Engine;
}

namespace bb::physics {

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  const char* name() const override { return "physics"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::FixedStep) | PhaseBit(Phase::Contacts); }
  void Run(Phase phase, float step) override;
  void Shutdown() override;

  /// The world of `engine`, installed on first use when the engine was made without one.
  static PhysicsWorld& Of(Engine& engine);
  /// The world of the current engine, or nullptr when no engine runs.
  static PhysicsWorld* Current();

  // --- Membership: components join while enabled ---------------------------------------
  void Join(Collider& collider);
  void Leave(Collider& collider);
  void Join(Rigidbody& body);
  void Leave(Rigidbody& body);
  void Join(PhysicsLayers& layers);
  void Leave(PhysicsLayers& layers);

  // --- Stepping ---------------------------------------------------------------------------
  /// Takes the transforms in, advances `seconds`, writes dynamic bodies back, finds new pairs.
  void Step(float seconds);
  /// Reports the new pairs the last step found.
  void DispatchContacts();
  /// Steps taken since the world was made.
  std::uint64_t stepCount() const { return steps_; }

  // --- Queries ----------------------------------------------------------------------------
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit* hit);
  Vec3 gravity() const;
  void SetGravity(Vec3 g);

  /// The layer a name stands for in the enabled PhysicsLayers, or -1.
  int NameToLayer(std::string_view name) const;

  /// How many Bullet collision objects there are now (for tests and benchmarks).
  std::size_t objectCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<PhysicsLayers*> layers_;
  std::uint64_t steps_ = 0;
};

}  // namespace bb::physics
