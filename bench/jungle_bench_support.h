#pragma once
// What the jungle arena benchmarks share: a headless engine over the shipped assets with the
// game's types, the player's stick steered round in a circle, and min and max over repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game_types.h"
#include "app/settings_file.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log_setup.h"
#include "engine/input/input_state.h"
#include "engine/scenes/scene_manager.h"

namespace bb::jungle {

/// The build index of the jungle arena.
/// A build index with no file: loading it leaves an empty world, so the arena's teardown can
/// be kept out of a timed load.
constexpr int kEmptyScene = 99;

/// The shipped assets folder (scenes and prefabs).
inline std::filesystem::path AssetsDir() { return BB_ASSETS_DIR; }

/// A headless engine over the shipped scenes, every component type registered, the log cut to
/// errors (a hundred rivals each saying who the player is would drown the figures).
inline std::unique_ptr<Engine> MakeEngine() {
  LogSetup::Configure({}, "error");
  RegisterAllTypes();
  // The scenes take the store page and the ad keys from the shipped settings, as a launch does.
  PublishSceneSettings(LoadSettings(DefaultSettingsFile()));
  InputState::Current() = InputState{};
  return CreateEngine({AssetsDir() / "scenes", true});
}

/// Holds the player's stick fully over, turning once every `period` seconds, so the player walks
/// a circle through the arena instead of standing against a wall.
inline void SteerStick(long frame, double period = 12.0) {
  const double angle = 2.0 * 3.14159265358979 * static_cast<double>(frame) / (60.0 * period);
  InputState::Current().gamepadStick = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

/// Adds min and max to the aggregates of repeated runs.
template <class B>
B* WithMinMax(B* b, int repetitions = 7) {
  return b->Repetitions(repetitions)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace bb::jungle
