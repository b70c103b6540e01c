#pragma once
/// The characters the font atlas bakes at every size.
#include <imgui/imgui.h>  // by its folder, which every target sees (tests include this too)

#include <string_view>
#include <vector>

#include "engine/render/font_lookup.h"

namespace bb::render {

/// A fixed set for the languages and signs the game's texts use, plus the characters met in
/// text at run time that the set lacks (a translation, a name), up to a cap.
///
/// The fixed set is in the atlas from the start, so the game's own texts never wait for a
/// rebuild. A character met later goes in at the next rebuild of the atlas; one the font itself
/// lacks never goes in and draws as ImGui's fallback glyph, and so does one met once the cap is
/// reached: the atlas is baked again at every size, so it may not grow with every text.
class GlyphSet {
 public:
  /// Characters beyond the fixed set that may come in at run time: a whole further alphabet
  /// (Greek and Cyrillic together are about 200), not a whole script of ideographs.
  static constexpr int kMaxAdded = 256;

  GlyphSet();
  /// Takes in the characters of the UTF-8 `text` that the set lacks and `font` has, while there
  /// is room; true when any came in (the atlas draws them from its next build). A character
  /// is looked at once: one that did not come in costs nothing the next time it is drawn.
  bool Note(std::string_view text, const Coverage& font);
  /// Whether `c` is in the set.
  bool Has(char32_t c) const { return c <= IM_UNICODE_CODEPOINT_MAX && builder_.GetBit(c); }
  /// The set as ImGui's glyph ranges (kept here, as the atlas reads them while it builds).
  const ImWchar* Ranges();
  /// How many characters came in at run time.
  int added() const { return added_; }

 private:
  ImFontGlyphRangesBuilder builder_;
  // A std::vector, not ImVector: ImGui 1.86's ImVector copies an empty one through memcpy
  // from a null pointer, which the sanitizer build rightly refuses when a GlyphSet is moved.
  std::vector<ImWchar> ranges_;
  Coverage seen_;  // characters looked at once already, in the set or not
  int added_ = 0;
  bool dirty_ = true;    // ranges_ is behind builder_
  bool refused_ = false;  // the cap was met and said so
};

}  // namespace bb::render
