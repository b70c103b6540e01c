/*
 * Searches the lowercased GL renderer name for known CPU renderers; a match means 0 samples per
 * pixel, anything else 4.
 */
#include "engine/window/renderer_choice.h"

#include <cctype>
#include <string>

namespace bb {

bool IsSoftwareRenderer(std::string_view renderer) {
  std::string lower(renderer);
  // The unsigned char cast is needed because tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

int AutoSamples(std::string_view renderer) { return IsSoftwareRenderer(renderer) ? 0 : 4; }

}  // namespace bb
