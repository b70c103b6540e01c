/*
 * Turns a scene file into a PreparedScene in fixed stages: read, parse, resolve, then the added
 * steps. Progress is stored after each stage for the frame loop to read. Failures leave as
 * exceptions; for a background load the future holds them until Advance calls get.
 */
#include "engine/scenes/scene_prepare.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/file_read.h"
#include "engine/core/json_limits.h"
#include "engine/scenes/scene_reader.h"

namespace bb {
namespace {
void CheckCancelled(const std::atomic<bool>& cancelled) {
  // Relaxed order is enough, as no other data is read on the strength of this flag.
  if (cancelled.load(std::memory_order_relaxed)) throw std::runtime_error("the load was cancelled");
}
}  // namespace

std::shared_ptr<PreparedScene> PrepareScene(const SceneEntry& entry, const std::filesystem::path& prefabsDir,
                                            const std::vector<std::shared_ptr<const PrepareStep>>& steps,
                                            std::atomic<float>& progress, const std::atomic<bool>& cancelled) {
  const std::string source = entry.file.string();
  std::string text;
  try {
    text = ReadRegularFile(entry.file, kMaxSceneFileBytes);
  } catch (const FileReadError& e) {
    throw std::runtime_error("Scene file " + source + " " + e.what());
  }
  progress = LoadProgress::kRead;
  CheckCancelled(cancelled);

  nlohmann::json document;
  try {
    document = ParseJsonNested(text, kMaxSceneNesting);
  } catch (const NestingError& e) {
    throw std::runtime_error("Scene file " + source + " is " + e.what());
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("Scene file " + source + " is not valid JSON: " + e.what());
  }
  text.clear();
  progress = LoadProgress::kParsed;
  CheckCancelled(cancelled);

  auto scene = std::make_shared<PreparedScene>();
  scene->entry = entry;
  scene->source = source;
  SceneReader(source, prefabsDir).Read(document, *scene);
  // Frees the parsed tree before the steps run, so the scene must not point into it.
  document = nullptr;
  progress = LoadProgress::kResolved;

  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A step already running is not interrupted; cancelling takes effect before the next one.
    CheckCancelled(cancelled);
    try {
      steps[i]->prepare(*scene);
    } catch (const std::exception& e) {
      throw std::runtime_error(source + ": prepare step '" + steps[i]->name + "': " + e.what());
    }
    // With two steps, progress goes from 0.5 to 0.55 and then 0.6.
    progress = LoadProgress::kResolved + (LoadProgress::kStepsDone - LoadProgress::kResolved) *
                                             static_cast<float>(i + 1) / static_cast<float>(steps.size());
  }
  // Needed when there are no steps, since the loop then leaves progress at kResolved.
  progress = LoadProgress::kStepsDone;
  return scene;
}

}  // namespace bb
