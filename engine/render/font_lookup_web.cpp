// The web build's font lookup: a page has no fontconfig and no fonts of its own to look
// through, so the game's font is a file packaged with the game data (cmake/web.cmake puts
// Debian's DejaVu Sans Bold at kPackagedFont), and a face is read with stb_truetype.
#include "engine/render/font_lookup.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace bb::render {
namespace {

/// Where the web build's file system holds the game's font.
constexpr const char* kPackagedFont = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* kPackagedFamily = "DejaVu Sans";

/// A name of the face from its name table, in the English Unicode or Windows record fonts carry.
std::string NameOf(const stbtt_fontinfo& font, int nameId) {
  struct Record {
    int platform, encoding, language;
  };
  constexpr Record kRecords[] = {{STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH},
                                 {STBTT_PLATFORM_ID_UNICODE, STBTT_UNICODE_EID_UNICODE_2_0_BMP, 0}};
  for (const Record& r : kRecords) {
    int length = 0;
    const char* utf16 = stbtt_GetFontNameString(&font, &length, r.platform, r.encoding, r.language, nameId);
    if (!utf16 || length <= 0) continue;
    // Big-endian UTF-16; the family and style names of a Latin font keep to ASCII.
    std::string name;
    for (int i = 0; i + 1 < length; i += 2) {
      const unsigned c = static_cast<unsigned char>(utf16[i]) << 8 | static_cast<unsigned char>(utf16[i + 1]);
      name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return name;
  }
  return {};
}

}  // namespace

std::optional<FontFace> FindFont(const FontRequest& request, std::string* whyNot) {
  std::optional<FontFace> face = DescribeFontFile(kPackagedFont);
  if (!face) {
    if (whyNot) *whyNot = std::string("the packaged font ") + kPackagedFont + " is missing or unreadable";
    return std::nullopt;
  }
  // The one font there is: of the asked family when the game asks for its own, else a stand-in,
  // as the desktop says when fontconfig offers another family.
  face->standIn = request.family != kPackagedFamily;
  return face;
}

std::optional<FontFace> DescribeFontFile(const std::string& file, int index) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const int offset = stbtt_GetFontOffsetForIndex(data, index);
  stbtt_fontinfo font;
  if (offset < 0 || !stbtt_InitFont(&font, data, offset)) return std::nullopt;
  FontFace face;
  face.file = file;
  face.index = index;
  face.family = NameOf(font, 1);
  face.style = NameOf(font, 2);
  for (char32_t c = 0; c < 0x10000; ++c)
    if (stbtt_FindGlyphIndex(&font, static_cast<int>(c)) != 0) face.coverage.Add(c);
  return face;
}

}  // namespace bb::render
