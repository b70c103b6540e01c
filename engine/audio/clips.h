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
  /// How far apart the pitches of its takes lie (0: one take). A sound heard over and over in a
  /// fight (a blow) comes in a few takes a little higher and lower, played in turn, so a run of
  /// blows does not sound like one sample looping.
  float pitchSpread = 0;
};

/// The number of takes of `clip`: kTakes when its pitch is spread, else 1.
constexpr int kTakes = 4;
int TakesOf(const ClipRecipe& clip);
/// The pitch of take `take` of `clip` (1: as written), for takes 0 .. TakesOf - 1; the first take
/// is the clip as written.
double TakePitch(const ClipRecipe& clip, int take);

/// Every clip, in a stable order.
const std::vector<ClipRecipe>& Clips();
/// The clip called `name` (case, spaces, '_' and '-' ignored), or nullptr.
const ClipRecipe* FindClip(std::string_view name);

/// The clip as interleaved signed 16-bit stereo at `rate` samples per second, played `pitch`
/// times as fast (higher and shorter above 1).
std::vector<std::int16_t> Synthesize(const ClipRecipe& clip, int rate, double pitch = 1.0);

}  // namespace bb::audio
