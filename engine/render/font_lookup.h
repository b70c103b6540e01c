#pragma once
/// Finding the game's font through fontconfig, and which characters a font file has.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bb::render {

/// The characters of the Basic Multilingual Plane a face has, one bit each. Dear ImGui's atlas
/// holds nothing beyond that plane, so nothing beyond it is worth knowing.
class Coverage {
 public:
  /// A coverage that claims every character: for a file whose character map could not be read,
  /// so the atlas still tries (a glyph the file lacks then simply draws as the fallback).
  static Coverage All() {
    Coverage all;
    for (std::uint32_t& word : all.bits_) word = ~0u;
    return all;
  }
  bool Has(char32_t c) const { return c < 0x10000 && (bits_[c >> 5] >> (c & 31) & 1u) != 0; }
  void Add(char32_t c) {
    if (c < 0x10000) bits_[c >> 5] |= 1u << (c & 31);
  }

 private:
  std::vector<std::uint32_t> bits_ = std::vector<std::uint32_t>(0x10000 / 32, 0);
};

/// One face of a font file.
struct FontFace {
  std::string file;
  int index = 0;       ///< the face within a collection file (.ttc); 0 for a single font
  std::string family;  ///< its first family name, as the file gives it
  std::string style;   ///< "Bold", "Book", ...
  bool standIn = false;  ///< another sans font, as the family asked for is not installed
  Coverage coverage;
};

/// What the game asks for.
struct FontRequest {
  std::string family = "DejaVu Sans";  ///< the game's look
  bool bold = true;                    ///< the game's text is bold: it reads better on small screens
  /// What a stand-in of another family must have to be taken (the asked family is taken as it
  /// is): the characters of the game's own texts.
  std::u32string needs;
};

/// Asks fontconfig for `request`. A face of the asked family is taken first (the nearest weight
/// fontconfig has); else the first scalable font of the system's sans-serif families that holds
/// every character of `needs`. Only TrueType and OpenType files, which the atlas can read.
/// Nothing found: nullopt, and `whyNot` says what was missing.
std::optional<FontFace> FindFont(const FontRequest& request, std::string* whyNot = nullptr);

/// The face `index` of `file` as fontconfig reads it (family, style, characters); nullopt when
/// fontconfig cannot read it as a font.
std::optional<FontFace> DescribeFontFile(const std::string& file, int index = 0);

}  // namespace bb::render
