/*
 * Keeps one music source running across scenes, with each scene's cue handing its clip to the
 * surviving player.
 */
#include "frontend/music_manager.h"

#include "platform/log.h"
#include "state/pref_keys.h"

namespace bb {

Ref<MusicManager> MusicManager::Instance;

void MusicManager::Awake() {
  if (Instance && Instance.get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  Instance = this;
  GameObject::DontDestroyOnLoad(&gameObject());
}

AudioSource* MusicManager::source() const { return gameObject().GetComponent<AudioSource>(); }

void MusicManager::PlayMusic(const std::string& clip) {
  AudioSource* audio = source();
  if (!audio) {
    Log::Error("MusicManager: no audio source to play \"" + clip + "\" on");
    return;
  }
  // Only the clip is compared, so a stopped source that already holds it stays stopped.
  if (audio->clip == clip) return;
  audio->clip = clip;
  audio->Play();
}

void MusicCue::Start() {
  if (!MusicManager::Instance) {
    Log::Error("MusicCue: no music player for \"" + clip + "\"");
    return;
  }
  // A player the settings switched off stays silent; the cue only picks what it will play.
  AudioSource* audio = MusicManager::Instance->source();
  // A silent player gets the clip without Play, so switching the music on later starts this
  // scene's clip.
  if (audio && !audio->isPlaying() && Keys::Music.Get() == 0) {
    audio->clip = clip;
    return;
  }
  MusicManager::Instance->PlayMusic(clip);
}

}  // namespace bb
