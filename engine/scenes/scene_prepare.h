#pragma once
/// Preparing a scene load: read the file, parse it, resolve its prefabs and placements into a
/// ready document, then run the prepare steps other subsystems added. A background load runs
/// this on a worker thread while frames go on; a load at once runs it on the frame loop.
#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/scenes/prepared_scene.h"

namespace bb {

/// The progress a load has reached once each stage is over (0 when it is asked for, 1 once it
/// has switched). Steps share the span from kResolved to kStepsDone; building the objects on
/// the frame loop the span from kStepsDone to kBuilt; the switch happens on a later frame.
namespace LoadProgress {
constexpr float kRead = 0.1f;
constexpr float kParsed = 0.3f;
constexpr float kResolved = 0.5f;
constexpr float kStepsDone = 0.6f;
constexpr float kBuilt = 0.9f;
}  // namespace LoadProgress

/// Prepares the scene of `entry`, with prefabs from `prefabsDir`, reporting each stage in
/// `progress`. Raises std::runtime_error naming the file, object and field (or the step) on
/// bad data, and stops early, raising, once `cancelled` is set.
std::shared_ptr<PreparedScene> PrepareScene(const SceneEntry& entry, const std::filesystem::path& prefabsDir,
                                            const std::vector<std::shared_ptr<const PrepareStep>>& steps,
                                            std::atomic<float>& progress, const std::atomic<bool>& cancelled);

}  // namespace bb
