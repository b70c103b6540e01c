// Cost of one physics step (transforms in, Bullet's step, poses out, trigger pairs found and
// reported) in an arena: a static ground, capsule fighters on dynamic bodies, each with two
// fists (kinematic triggers swung every step as animation would), and banana triggers lying
// about. Fighters walk in circles so pairs keep starting and ending.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/objects.h"
#include "platform/physics.h"

namespace {

/// Counts its trigger contacts, so reporting them is part of the price.
class Counter : public bb::Component {
 public:
  int touches = 0;
  void OnTriggerEnter(bb::Collider&) override { ++touches; }
};

struct Arena {
  std::unique_ptr<bb::Engine> engine;
  std::vector<bb::Rigidbody*> bodies;
  std::vector<bb::GameObject*> fists;
};

Arena Build(int fighters, int bananas) {
  Arena a;
  a.engine = bb::CreateEngine({{}, true});
  bb::GameObject* ground = bb::GameObject::Create("Ground");
  ground->AddComponent<bb::MeshCollider>()->size = {60, 0, 60};
  for (int i = 0; i < fighters; ++i) {
    float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(fighters);
    float ring = 5.0f + static_cast<float>(i % 5) * 4.0f;
    bb::GameObject* f = bb::GameObject::Create("Fighter" + std::to_string(i));
    f->transform().SetPosition({ring * std::cos(angle), 1.0f, ring * std::sin(angle)});
    auto* capsule = f->AddComponent<bb::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    auto* body = f->AddComponent<bb::Rigidbody>();
    body->freezeRotationX = body->freezeRotationZ = true;
    f->AddComponent<Counter>();
    a.bodies.push_back(body);
    for (float side : {-0.35f, 0.35f}) {
      bb::GameObject* fist = bb::GameObject::Create("Fist", f);
      fist->transform().SetLocalPosition({side, 0.2f, 0.5f});
      fist->AddComponent<bb::Rigidbody>()->isKinematic = true;
      auto* s = fist->AddComponent<bb::SphereCollider>();
      s->isTrigger = true;
      s->radius = 0.15f;
      fist->AddComponent<Counter>();
      a.fists.push_back(fist);
    }
  }
  for (int i = 0; i < bananas; ++i) {
    bb::GameObject* b = bb::GameObject::Create("Banana" + std::to_string(i));
    // A grid 2.4 m apart over the ground, each one a little off its point.
    float x = static_cast<float>(i % 23) * 2.4f - 26.4f + 0.3f * static_cast<float>(i % 3);
    float z = static_cast<float>(i / 23) * 2.4f - 26.4f;
    b->transform().SetPosition({x, 0.3f, z});
    auto* s = b->AddComponent<bb::SphereCollider>();
    s->isTrigger = true;
    s->radius = 0.3f;
    b->AddComponent<Counter>();
  }
  a.engine->Frame(1.0 / 50);
  return a;
}

void BM_PhysicsStep(benchmark::State& state) {
  Arena a = Build(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& world = *a.engine->GetSubsystem<bb::physics::PhysicsWorld>();
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (std::size_t i = 0; i < a.bodies.size(); ++i) {
      // Walk in a circle: the velocity turns a little each step.
      float heading = 0.02f * static_cast<float>(tick) + static_cast<float>(i);
      bb::Vec3 v = a.bodies[i]->velocity();
      a.bodies[i]->SetVelocity({3.0f * std::cos(heading), v.y, 3.0f * std::sin(heading)});
    }
    for (std::size_t i = 0; i < a.fists.size(); ++i) {
      // The punch animation swings each fist forward and back.
      float reach = 0.5f + 0.3f * std::sin(0.3f * static_cast<float>(tick + static_cast<int>(i)));
      bb::Vec3 p = a.fists[i]->transform().localPosition();
      a.fists[i]->transform().SetLocalPosition({p.x, p.y, reach});
    }
    world.Step(1.0f / 50);
    world.DispatchContacts();
  }
  state.counters["fighters"] = static_cast<double>(state.range(0));
  state.counters["bananas"] = static_cast<double>(state.range(1));
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_PhysicsStep)->Args({6, 500})->Args({100, 500})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
