#pragma once
/// The fighters' feedback: copies of effect templates shown where a fighter stands, and the
/// effect sounds that play only while the stored sound setting is on.
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace bb::fighters {

/// A copy of `effect` at `at` with no rotation; nullptr when the scene gave no template.
GameObject* CopyEffect(const Ref<GameObject>& effect, Vec3 at);
/// Removes `copy` once its bursts have died out: after the longest particle lifetime among its
/// particle systems (a copy without any goes after a second), so no copy outlives its show.
void RemoveOncePlayed(GameObject* copy);
/// Plays `source` when the stored "Sound" is exactly 1 and the scene gave one.
void PlayEffectSound(const Ref<AudioSource>& source);

}  // namespace bb::fighters
