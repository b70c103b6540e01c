// Particle bursts: emitting, dying, freezing at time scale 0, presets, and cleaning up.
#include "engine/particles/particle_world.h"
#include "support/engine_fixture.h"
#include "platform/particles.h"

namespace bb::test {
namespace {

class ParticlesTest : public EngineTest {
 protected:
  // The object is created inactive so that the preset and destroyWhenDone are in place before
  // activation starts the burst. An empty preset name keeps the component's default settings.
  ParticleSystem* MakeBurst(const std::string& preset, bool destroyWhenDone = false) {
    engine();
    GameObject* o = GameObject::Create("Burst", nullptr, false);
    auto* p = o->AddComponent<ParticleSystem>();
    if (!preset.empty()) {
      EXPECT_TRUE(p->ApplyPreset(preset));
    }
    p->destroyWhenDone = destroyWhenDone;
    o->SetActive(true);
    return p;
  }
};

TEST_F(ParticlesTest, EveryPresetBurstsOnAwakeAndDiesWithinItsLifetime) {
  EXPECT_EQ(ParticleSystem::PresetNames(), (Strings{"hit", "eat", "knockout", "confetti"}));
  for (const std::string& name : ParticleSystem::PresetNames()) {
    SCOPED_TRACE(name);
    ParticleSystem* p = MakeBurst(name);
    EXPECT_EQ(p->particleCount(), p->count);
    EXPECT_GT(p->count, 0);
    Frames(2);
    EXPECT_TRUE(p->isPlaying());
    for (const auto& q : p->particles()) EXPECT_GT(q.age, 0.0f);
    // Frames run at 60 a second, so a lifetime of 0.5 would give 30 + 2 = 32 frames. The two extra
    // cover the fraction lost in the cast and the last frame's edge.
    Frames(static_cast<int>(p->lifetime * 60) + 2);
    EXPECT_FALSE(p->isPlaying());
    GameObject::Destroy(&p->gameObject());
    Frames(1);
  }
}

TEST_F(ParticlesTest, ParticlesLeaveAroundTheObjectsUpAndGravityPullsThemDown) {
  ParticleSystem* p = MakeBurst("");
  // Activation has already started a burst with the default settings. It is stopped so that the
  // particles measured below all leave with the values set next.
  p->Stop();
  // With a lifetime of 10 seconds the particles outlast the 60 frames of this test. At speed 5,
  // the first half second carries them about 2.5 units.
  p->spread = 0, p->gravity = 0, p->speed = 5, p->lifetime = 10;
  p->gameObject().transform().SetRotation(Quat::Euler(0, 0, 90));  // up turns to -X
  p->Play();
  Frames(30);
  for (const auto& q : p->particles()) {
    EXPECT_LT(q.position.x, -0.5f);
    EXPECT_NEAR(q.position.y, 0.0f, 1e-3f);
  }
  // Gravity is changed while the particles are in flight and must act on them. Half a second at 20
  // drops them roughly 20 * 0.25 / 2 = 2.5, well past the 1.0 asked for.
  p->gravity = 20;
  float before = p->particles().front().position.y;
  Frames(30);
  EXPECT_LT(p->particles().front().position.y, before - 1.0f);
}

TEST_F(ParticlesTest, TimeScaleZeroFreezesThem) {
  ParticleSystem* p = MakeBurst("hit");
  Frames(3);
  // Plain auto takes a copy, so the later frames can't change what is compared against.
  auto before = p->particles();
  engine().SetTimeScale(0);
  Frames(120);
  ASSERT_EQ(p->particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(p->particles()[i].age, before[i].age);
    EXPECT_EQ(p->particles()[i].position, before[i].position);
  }
  engine().SetTimeScale(1);
  Frames(60);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticlesTest, ABurstThatDestroysItselfLeavesNothingBehind) {
  engine();
  auto* world = engine().GetSubsystem<particles::ParticleWorld>();
  ASSERT_NE(world, nullptr);
  ParticleSystem* p = MakeBurst("confetti", true);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> object = &p->gameObject();
  Frames(60);
  EXPECT_TRUE(object);
  Frames(200);
  EXPECT_FALSE(object);
  EXPECT_EQ(world->systems.size(), 0u);
  EXPECT_EQ(world->aliveCount(), 0u);
  EXPECT_EQ(GameObject::Find("Burst"), nullptr);
}

TEST_F(ParticlesTest, DisablingClearsAndPlayWhileInactiveIsAnError) {
  ParticleSystem* p = MakeBurst("eat");
  p->gameObject().SetActive(false);
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(HasError({"Burst", "inactive"})) << ErrorText();
}

TEST_F(ParticlesTest, SceneFilesNamePresetsAndTheirOwnSettingsWin) {
  WriteScene("fx.json", nlohmann::json::parse(R"({"index": 0, "name": "Fx", "objects": [
    {"name": "Party", "components": [{"type": "ParticleSystem",
      "fields": {"count": 7, "preset": "confetti", "playOnAwake": false}}]}]})"));
  ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  Frames(1);
  GameObject* o = GameObject::Find("Party");
  ASSERT_NE(o, nullptr) << ErrorText();
  auto* p = o->GetComponent<ParticleSystem>();
  EXPECT_EQ(p->preset(), "confetti");
  EXPECT_EQ(p->count, 7);           // set by name: the preset leaves it
  EXPECT_TRUE(p->multicolor);        // from the preset
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(CallOperation(*p, "Play"));
  EXPECT_EQ(p->particleCount(), 7);
}

TEST_F(ParticlesTest, AnUnknownPresetRefusesTheSceneNamingIt) {
  WriteScene("fx.json", nlohmann::json::parse(R"({"index": 0, "name": "Fx", "objects": [
    {"name": "Party", "components": [{"type": "ParticleSystem", "fields": {"preset": "fireworks"}}]}]})"));
  EXPECT_FALSE(scenes().LoadSceneNow(0));
  // One bad field refuses the scene as a whole: not even the object that carries it is left. The
  // error must also name a valid preset.
  EXPECT_EQ(GameObject::Find("Party"), nullptr);
  EXPECT_TRUE(HasError({"fireworks", "confetti"})) << ErrorText();
}

}  // namespace
}  // namespace bb::test
