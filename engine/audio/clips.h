#pragma once
/// The game's sounds, made from a few lines of arithmetic each: a recipe gives a clip's length
/// and its sample at any time, so headless runs know lengths without making any samples.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bb::audio {

/// One synthesized clip.
struct ClipRecipe {
  /// Its name as scenes write it ("arena music").
  const char* name;
  /// Length in seconds (a loop's period).
  double seconds;
  /// The mono sample in -1..1 at `t` seconds from the start.
  float (*sample)(double t);
};

/// Every clip, in a stable order.
const std::vector<ClipRecipe>& Clips();
/// The clip called `name` (case, spaces, '_' and '-' ignored), or nullptr.
const ClipRecipe* FindClip(std::string_view name);

/// The clip as interleaved signed 16-bit stereo at `rate` samples per second.
std::vector<std::int16_t> Synthesize(const ClipRecipe& clip, int rate);

}  // namespace bb::audio
