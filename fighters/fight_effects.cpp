#include "fighters/fight_effects.h"

#include <algorithm>

#include "platform/particles.h"
#include "platform/prefs.h"

namespace bb::fighters {

namespace {
/// How long a copy with no particle system of its own (a mesh flash) stays, seconds of game time.
constexpr float kPlainEffectSeconds = 1.0f;

/// The longest particle lifetime in `object`'s tree, or 0 when it has no particle system.
float LongestLifetime(const GameObject& object) {
  float longest = 0.0f;
  for (const ParticleSystem* p : object.GetComponents<ParticleSystem>()) longest = std::max(longest, p->lifetime);
  for (const GameObject* child : object.transform().children()) longest = std::max(longest, LongestLifetime(*child));
  return longest;
}
}  // namespace

GameObject* CopyEffect(const Ref<GameObject>& effect, Vec3 at) {
  const GameObject* original = effect.get();
  return original ? GameObject::Instantiate(*original, at, Quat::Identity()) : nullptr;
}

// A burst is emitted when the copy becomes active and every particle is dead within its
// system's lifetime, on the same scaled clock as a delayed removal, so the removal never cuts
// a burst short and never waits on a paused game.
void RemoveOncePlayed(GameObject* copy) {
  if (!copy) return;
  const float lifetime = LongestLifetime(*copy);
  GameObject::Destroy(copy, lifetime > 0.0f ? lifetime : kPlainEffectSeconds);
}

void PlayEffectSound(const Ref<AudioSource>& source) {
  if (Prefs::GetInt("Sound") != 1) return;
  if (AudioSource* s = source.get()) s->Play();
}

void ShowBlowLanded(GameObject& fighter, float shake) {
  MeshRenderer::Flash(fighter, kHitFlashSeconds);
  Camera::Shake(shake);
}

}  // namespace bb::fighters
