/*
 * Accepts whole-number formats from 1 up to kSceneFormat and raises for the rest; a missing number
 * passes only when the caller does not require one.
 */
#include "engine/scenes/scene_format.h"

#include <stdexcept>
#include <string>

namespace bb {

void CheckSceneFormat(const nlohmann::json* format, bool required) {
  const std::string expected = "(this game reads format " + std::to_string(kSceneFormat) + ")";
  if (!format) {
    if (required) throw std::runtime_error("no \"format\" member " + expected);
    return;
  }
  // Checked before the conversion, which would cut 1.5 down to 1 and let it pass.
  if (!format->is_number_integer()) throw std::runtime_error("\"format\" must be a whole number, got " + format->dump());
  const auto version = format->get<std::int64_t>();
  if (version > kSceneFormat)
    throw std::runtime_error("\"format\" " + std::to_string(version) + " is newer than this game reads " + expected);
  if (version < 1) throw std::runtime_error("\"format\" " + std::to_string(version) + " is unknown " + expected);
}

}  // namespace bb
