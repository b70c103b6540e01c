#pragma once
/// The version of the scene and prefab file format. Every file says which format it is
/// written in (`"format": 1`), so a file made for a newer game is refused with a clear error
/// instead of being half understood.
#include <nlohmann/json.hpp>

namespace bb {

/// The format this game reads and writes.
constexpr int kSceneFormat = 1;

/// Checks a file's "format" member (nullptr when the file has none). A missing one reads as
/// format 1 unless `required` (scene files written before the version existed have none;
/// prefab files always carry one). Raises std::runtime_error saying what is wrong.
void CheckSceneFormat(const nlohmann::json* format, bool required);

}  // namespace bb
