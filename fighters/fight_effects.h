#pragma once
/// The fighters' feedback: copies of effect templates shown where a fighter stands, and the
/// effect sounds that play only while the stored sound setting is on.
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/render.h"

namespace bb::fighters {

/// A copy of `effect` at `at` with no rotation; nullptr when the scene gave no template.
GameObject* CopyEffect(const Ref<GameObject>& effect, Vec3 at);
/// Removes `copy` once its bursts have died out: after the longest particle lifetime among its
/// particle systems (a copy without any goes after a second), so no copy outlives its show.
void RemoveOncePlayed(GameObject* copy);
/// Plays `source` when the stored "Sound" is exactly 1 and the scene gave one.
void PlayEffectSound(const Ref<AudioSource>& source);

/// How hard a landed blow shakes the view, in world units: the upper punch and a knock-out are
/// felt more than a plain punch; a blow the player takes, a little less.
constexpr float kPunchShake = 0.22f;
constexpr float kUpperPunchShake = 0.4f;
constexpr float kKnockOutShake = 0.6f;
constexpr float kBlowTakenShake = 0.16f;
/// How long a fighter that is hit flashes, seconds of real time.
constexpr float kHitFlashSeconds = 0.13f;
/// Shows on screen that a blow landed on `fighter`: it flashes and the view shakes by `shake`.
/// Drawn only, and nothing at all in a headless run.
void ShowBlowLanded(GameObject& fighter, float shake);

}  // namespace bb::fighters
