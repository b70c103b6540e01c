#include "engine/render/font_glyphs.h"

#include <imgui_internal.h>  // ImTextCharFromUtf8: the characters read exactly as ImGui draws them

#include <string>
#include <utility>

#include "platform/log.h"

namespace bb::render {
namespace {

/// The blocks baked at every size: Western and Central European languages, and typography.
constexpr ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1: Western European languages, and ×, «», ©, °
    0x0100, 0x017F,  // Latin Extended-A: Central European languages (Łódź, Čapek), Turkish, Welsh
    0x2010, 0x2027,  // dashes, quotes, daggers, bullet, ellipsis
    0x2030, 0x203A,  // per mille, primes, single guillemets
    0x20AC, 0x20AC,  // euro sign
    0x2122, 0x2122,  // trade mark sign
    0xFFFD, 0xFFFD,  // the replacement character: ImGui's fallback glyph when the font has one
    0,
};

/// Signs a screen may show beyond those blocks, one each rather than their whole blocks: arrows,
/// minus, infinity, stars, check mark, heart. The texts the game ships (scene and prefab files
/// with the fighters' names, texts made in code) are all within the blocks, and a test holds
/// every scene and prefab file to that.
constexpr const char* kSigns = "\u2190\u2191\u2192\u2193\u2212\u221E\u2605\u2606\u2713\u2665";

}  // namespace

GlyphSet::GlyphSet() {
  builder_.AddRanges(kRanges);
  builder_.AddText(kSigns);
}

bool GlyphSet::Note(std::string_view text, const Coverage& font) {
  bool came = false;
  for (const char *s = text.data(), *end = s + text.size(); s < end;) {
    unsigned int c = static_cast<unsigned char>(*s);
    if (c < 0x80) ++s;  // ASCII, all of it in the set: the common case, decoded in one step
    else s += ImTextCharFromUtf8(&c, s, end);
    if (c == 0) break;  // ImGui stops drawing there too
    if (c < 0x20) continue;  // a line break or a tab: laid out, never drawn
    if (c > IM_UNICODE_CODEPOINT_MAX || builder_.GetBit(c) || seen_.Has(c)) continue;
    seen_.Add(c);
    if (!font.Has(c)) continue;  // drawn as the fallback glyph: there is nothing better to draw
    if (added_ == kMaxAdded) {
      if (!std::exchange(refused_, true))  // once: later ones are refused without a word
        Log::Error("font atlas: " + std::to_string(kMaxAdded) +
                   " characters beyond the built-in set came in already; further ones draw as the fallback glyph");
      continue;
    }
    builder_.AddChar(static_cast<ImWchar>(c));
    ++added_;
    came = dirty_ = true;
  }
  return came;
}

const ImWchar* GlyphSet::Ranges() {
  if (dirty_) {
    ImVector<ImWchar> built;
    builder_.BuildRanges(&built);
    ranges_.assign(built.begin(), built.end());
    dirty_ = false;
  }
  return ranges_.data();
}

}  // namespace bb::render
