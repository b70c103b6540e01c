// Particle systems: presets, bursts and their simulation.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/particles/particle_world.h"
#include "platform/log.h"
#include "platform/particles.h"

namespace bb {
namespace {

/// The settings a preset fills, each with the bit `MarkSet` uses for it.
enum SettingBit : unsigned {
  kCount = 1u << 0,
  kLifetime = 1u << 1,
  kSpeed = 1u << 2,
  kSpread = 1u << 3,
  kGravity = 1u << 4,
  kStartSize = 1u << 5,
  kEndSize = 1u << 6,
  kStartColor = 1u << 7,
  kEndColor = 1u << 8,
  kMulticolor = 1u << 9,
};

struct Preset {
  const char* name;
  int count;
  float lifetime, speed, spread, gravity, startSize, endSize;
  Color startColor, endColor;
  bool multicolor;
};

const Preset kPresets[] = {
    // A quick white-yellow spark where a punch lands, big enough to read from the follow
    // camera on a phone (a fighter is three units tall there, twenty units away).
    {"hit", 26, 0.35f, 9.0f, 80.0f, 4.0f, 0.55f, 0.12f, {1, 0.97f, 0.7f, 1}, {1, 0.55f, 0.1f, 0}, false},
    // Banana crumbs that pop up and fall.
    {"eat", 12, 0.6f, 4.0f, 40.0f, 12.0f, 0.22f, 0.08f, {1, 0.86f, 0.23f, 1}, {0.95f, 0.75f, 0.2f, 0}, false},
    // A big ring of dust and stars when a fighter goes down.
    {"knockout", 48, 0.9f, 7.5f, 100.0f, 2.0f, 0.8f, 0.18f, {1, 1, 0.8f, 1}, {0.7f, 0.6f, 0.5f, 0}, false},
    // The win's party: many bright pieces thrown high that flutter down.
    {"confetti", 120, 2.6f, 11.0f, 35.0f, 6.0f, 0.3f, 0.22f, {1, 1, 1, 1}, {1, 1, 1, 0.6f}, true},
};

const Color kParty[] = {{0.98f, 0.27f, 0.35f, 1}, {1.0f, 0.82f, 0.2f, 1}, {0.26f, 0.8f, 0.45f, 1},
                        {0.25f, 0.6f, 1.0f, 1},   {0.8f, 0.4f, 0.95f, 1}, {1.0f, 0.55f, 0.15f, 1}};

/// Two unit vectors at right angles to `axis` (itself a unit vector).
void Basis(Vec3 axis, Vec3& a, Vec3& b) {
  Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  a = Vec3::Cross(axis, helper).Normalized();
  b = Vec3::Cross(axis, a);
}

}  // namespace

std::vector<std::string> ParticleSystem::PresetNames() {
  std::vector<std::string> out;
  for (const Preset& p : kPresets) out.emplace_back(p.name);
  return out;
}

bool ParticleSystem::ApplyPreset(const std::string& name) {
  const Preset* p = nullptr;
  for (const Preset& candidate : kPresets)
    if (name == candidate.name) p = &candidate;
  if (!p) return false;
  preset_ = name;
  auto fill = [this](unsigned bit, auto& field, auto value) {
    if (!(setByName_ & bit)) field = value;
  };
  fill(kCount, count, p->count);
  fill(kLifetime, lifetime, p->lifetime);
  fill(kSpeed, speed, p->speed);
  fill(kSpread, spread, p->spread);
  fill(kGravity, gravity, p->gravity);
  fill(kStartSize, startSize, p->startSize);
  fill(kEndSize, endSize, p->endSize);
  fill(kStartColor, startColor, p->startColor);
  fill(kEndColor, endColor, p->endColor);
  fill(kMulticolor, multicolor, p->multicolor);
  return true;
}

void ParticleSystem::Play() {
  auto* world = particles::ParticleWorld::Current();
  if (!world) return;
  if (!world->systems.Contains(*this)) {
    Log::Error("ParticleSystem on '" + gameObject().name() + "' cannot play while its object is inactive");
    return;
  }
  int n = std::clamp(count, 0, 2000);
  Vec3 origin = transform().position();
  Vec3 axis = transform().up().Normalized();
  Vec3 a, b;
  Basis(axis, a, b);
  float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * 3.14159265f / 180.0f);
  particles_.reserve(particles_.size() + static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Uniform over the cone's cap: cos(theta) uniform between cos(spread) and 1.
    float cosT = 1.0f - world->Random01() * (1.0f - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = world->Random01() * 6.2831853f;
    Vec3 dir = axis * cosT + a * (sinT * std::cos(phi)) + b * (sinT * std::sin(phi));
    Particle p;
    p.position = origin;
    p.velocity = dir * (std::max(speed, 0.0f) * (1.0f - 0.4f * world->Random01()));
    p.lifetime = std::max(lifetime, 0.01f) * (1.0f - 0.3f * world->Random01());
    p.spin = (world->Random01() - 0.5f) * 720.0f;
    p.tint = multicolor ? kParty[static_cast<int>(world->Random01() * 6) % 6] : Color{1, 1, 1, 1};
    particles_.push_back(p);
  }
}

void ParticleSystem::Stop() { particles_.clear(); }

bool ParticleSystem::Simulate(float seconds) {
  if (particles_.empty() || !(seconds > 0)) return false;
  // Confetti is slowed by the air: a drag that grows with the piece's flatness.
  float drag = multicolor ? 2.2f : 0.6f;
  float keep = std::exp(-drag * seconds);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y -= gravity * seconds;
    p.velocity = p.velocity * keep;
    p.position = p.position + p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  return particles_.empty();
}

void ParticleSystem::OnEnable() {
  auto* world = particles::ParticleWorld::Current();
  if (!world) return;
  world->systems.Insert(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  particles_.clear();
  if (auto* world = particles::ParticleWorld::Current()) world->systems.Remove(*this);
}

}  // namespace bb

namespace bb::particles {

ParticleWorld& ParticleWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSubsystem<ParticleWorld>()) return *w;
  return engine.AddSubsystem(std::make_unique<ParticleWorld>());
}

ParticleWorld* ParticleWorld::Current() {
  Engine* e = Engine::Current();
  return e ? &Of(*e) : nullptr;
}

float ParticleWorld::Random01() {
  // splitmix64: tiny, fast and good enough for where sparks fly.
  std::uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

std::size_t ParticleWorld::aliveCount() const {
  std::size_t n = 0;
  for (const auto& e : systems.entries()) n += e.item->particles().size();
  return n;
}

void ParticleWorld::Run(Phase, float step) {
  // Destroying only marks the object (it goes at the end of the frame), so the list holds.
  for (auto& entry : systems.entries()) {
    ParticleSystem& s = *entry.item;
    if (s.Simulate(step) && s.destroyWhenDone) GameObject::Destroy(&s.gameObject());
  }
}

}  // namespace bb::particles
