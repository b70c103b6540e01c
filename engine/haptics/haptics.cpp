// Haptics: records every pop and pattern for the scenario runner, and plays them on the first
// SDL haptic device when a window run has one. Devices that only rumble feel a pattern as one
// buzz as long as its "on" parts together.
#include <SDL.h>

#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bb::Haptics {
namespace {

constexpr int kLongestMillis = 10000;

/// The device, opened on first use in a window run; nullptr when there is none.
SDL_Haptic* Device() {
  static std::once_flag once;
  static SDL_Haptic* device = nullptr;
  Engine* e = Engine::Current();
  if (!e || e->headless()) return nullptr;
  std::call_once(once, [] {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return;
    device = SDL_HapticOpen(0);
    if (device && SDL_HapticRumbleInit(device) != 0) {
      SDL_HapticClose(device);
      device = nullptr;
    }
  });
  return device;
}

void Buzz(float strength, int millis) {
  if (SDL_Haptic* d = Device()) SDL_HapticRumblePlay(d, strength, static_cast<Uint32>(millis));
}

}  // namespace

void Pop() {
  if (Prefs::GetInt("Vibration", 1) == 0) return;
  Recorder::Emit({{"kind", "haptic"}, {"pattern", "pop"}});
  Buzz(0.6f, 40);
}

void Pattern(const std::vector<int>& onOffMillis) {
  if (onOffMillis.empty()) {
    Log::Error("Haptics pattern: empty (give on and off lengths in milliseconds)");
    return;
  }
  int on = 0;
  for (std::size_t i = 0; i < onOffMillis.size(); ++i) {
    int ms = onOffMillis[i];
    if (ms < 0 || ms > kLongestMillis) {
      Log::Error("Haptics pattern: length " + std::to_string(i + 1) + " is " + std::to_string(ms) +
                 " ms, outside 0.." + std::to_string(kLongestMillis));
      return;
    }
    if (i % 2 == 0) on += ms;
  }
  Recorder::Emit({{"kind", "haptic"}, {"pattern", "nope"}});
  if (on > 0) Buzz(0.8f, on);
}

}  // namespace bb::Haptics
