#include "engine/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>

namespace bb::render {
namespace {

// fontconfig's objects, each freed with its own call.
struct ConfigFree {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Config = std::unique_ptr<FcConfig, ConfigFree>;
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
using FontSet = std::unique_ptr<FcFontSet, FontSetFree>;

const FcChar8* Fc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

std::string Text(const FcPattern* p, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, n, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

bool SameFamily(const std::string& a, const std::string& b) {
  return FcStrCmpIgnoreCase(Fc(a.c_str()), Fc(b.c_str())) == 0;
}

/// A pattern for `family` in the game's weight, upright and of normal width, with the system's
/// rules applied (aliases, the families that stand in for a generic name).
Pattern Ask(FcConfig* config, const std::string& family, bool bold) {
  Pattern p(FcPatternCreate());
  if (!p) return p;
  FcPatternAddString(p.get(), FC_FAMILY, Fc(family.c_str()));
  FcPatternAddInteger(p.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(p.get(), FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, p.get(), FcMatchPattern);
  FcDefaultSubstitute(p.get());
  return p;
}

/// Every installed font, best match for `asked` first.
FontSet Sorted(FcConfig* config, FcPattern* asked) {
  FcResult result = FcResultNoMatch;
  return FontSet(FcFontSort(config, asked, FcFalse, nullptr, &result));
}

/// Whether the atlas can read the face: an outline font in a TrueType or OpenType (CFF) file,
/// and the face itself rather than a named instance of a variable font, which the atlas's
/// rasteriser would draw in the default weight anyway.
bool Readable(const FcPattern* font) {
  FcBool scalable = FcFalse;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return false;
  std::string format = Text(font, FC_FONTFORMAT);
  if (format != "TrueType" && format != "CFF") return false;
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return (index >> 16) == 0 && !Text(font, FC_FILE).empty();
}

Coverage CoverageOf(const FcPattern* font) {
  Coverage out;
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return Coverage::All();
  FcChar32 map[FC_CHARSET_MAP_SIZE], next = 0;
  for (FcChar32 base = FcCharSetFirstPage(chars, map, &next); base != FC_CHARSET_DONE && base < 0x10000;
       base = FcCharSetNextPage(chars, map, &next)) {
    for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word)
      for (int bit = 0; bit < 32; ++bit)
        if (map[word] >> bit & 1u) out.Add(base + static_cast<FcChar32>(word * 32 + bit));
  }
  return out;
}

bool HasAll(const FcPattern* font, const std::u32string& needs) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
  for (char32_t c : needs)
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

FontFace FaceOf(const FcPattern* font, bool standIn) {
  FontFace face;
  face.file = Text(font, FC_FILE);
  FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
  face.index &= 0xffff;
  face.family = Text(font, FC_FAMILY);
  face.style = Text(font, FC_STYLE);
  face.standIn = standIn;
  face.coverage = CoverageOf(font);
  return face;
}

std::nullopt_t NotFound(std::string* whyNot, std::string reason) {
  if (whyNot) *whyNot = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<FontFace> FindFont(const FontRequest& request, std::string* whyNot) {
  // A configuration of our own, gone once the face is found: the game asks once, at start-up,
  // and the font caches need not stay in memory for the rest of the run.
  Config config(FcInitLoadConfigAndFonts());
  if (!config) return NotFound(whyNot, "fontconfig could not load its configuration");

  // The asked family first, in whatever weight it is installed: fontconfig's sort puts the
  // nearest weight first, and a family that is not installed is skipped here, as fontconfig
  // otherwise offers its nearest font in its place.
  Pattern asked = Ask(config.get(), request.family, request.bold);
  FontSet byFamily = asked ? Sorted(config.get(), asked.get()) : nullptr;
  for (int i = 0; byFamily && i < byFamily->nfont; ++i) {
    const FcPattern* font = byFamily->fonts[i];
    if (SameFamily(Text(font, FC_FAMILY), request.family) && Readable(font)) return FaceOf(font, false);
  }

  // Failing that, a sans font of another family, which keeps the look near enough, but only
  // one that has every character of the game's texts: a font that draws some of them as boxes
  // is no better than the built-in one. The system's rules say which families are sans-serif.
  Pattern sans = Ask(config.get(), "sans-serif", request.bold);
  FontSet bySans = sans ? Sorted(config.get(), sans.get()) : nullptr;
  for (int i = 0; bySans && i < bySans->nfont; ++i) {
    const FcPattern* font = bySans->fonts[i];
    std::string family = Text(font, FC_FAMILY);
    bool isSans = false;
    for (int n = 0; !isSans; ++n) {
      std::string alias = Text(sans.get(), FC_FAMILY, n);
      if (alias.empty()) break;
      isSans = SameFamily(alias, family);
    }
    if (isSans && Readable(font) && HasAll(font, request.needs)) return FaceOf(font, true);
  }
  return NotFound(whyNot, "fontconfig has no font of the family \"" + request.family +
                              "\" and no scalable sans-serif font with every character the game's texts use");
}

std::optional<FontFace> DescribeFontFile(const std::string& file, int index) {
  int count = 0;
  Pattern font(FcFreeTypeQuery(Fc(file.c_str()), static_cast<unsigned>(index), nullptr, &count));
  if (!font) return std::nullopt;
  FontFace face = FaceOf(font.get(), false);
  face.file = file;
  return face;
}

}  // namespace bb::render
