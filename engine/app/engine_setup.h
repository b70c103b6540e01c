#pragma once
/// Makes an engine with every subsystem a run of the game needs, in the order they run.
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"

namespace bb {

struct EngineSetup {
  /// Folder of the scene files; may be empty or missing (then only empty scenes exist).
  std::filesystem::path scenesDir;
  bool headless = true;
};

/// A new engine (current from now on) with its subsystems installed.
std::unique_ptr<Engine> CreateEngine(const EngineSetup& setup);

}  // namespace bb
