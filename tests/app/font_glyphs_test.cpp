// The characters of the font atlas: every character of a text is drawn from the game's font
// (the fixed set at once, others met at run time after one rebuild), a character the font lacks
// draws as the fallback without asking for rebuilds, the characters met at run time and the
// atlas itself keep to their caps, and every text the game ships is in the fixed set.
#include <gtest/gtest.h>
#include <imgui/imgui.h>
#include <imgui/imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/font_glyphs.h"
#include "engine/render/fonts.h"

namespace bb {
namespace {

/// `c` in UTF-8.
std::string Utf8(unsigned c) {
  char buffer[5];
  return ImTextCharToUtf8(buffer, c);
}

/// The characters of a UTF-8 text, as ImGui reads them to draw it.
std::vector<unsigned> Characters(const std::string& text) {
  std::vector<unsigned> out;
  for (const char *s = text.data(), *end = s + text.size(); s < end;) {
    unsigned c = 0;
    s += ImTextCharFromUtf8(&c, s, end);
    out.push_back(c);
  }
  return out;
}

/// The game's font, found as the window finds it, in an ImGui context of its own.
class FontGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
      GTEST_SKIP() << "fonts-dejavu-core is not installed";
    context_ = ImGui::CreateContext();
    fonts_.Load();
    ASSERT_TRUE(fonts_.usingGameFont());
    ASSERT_EQ(fonts_.face().family, "DejaVu Sans");
    Paint(24, "");
    fonts_.Rebuild();  // the size in, as the first frame has it
  }
  void TearDown() override {
    if (context_) ImGui::DestroyContext(context_);
  }
  /// One frame that draws `text` at `pixels`; whether it asked for the atlas at once.
  bool Paint(float pixels, const std::string& text) {
    fonts_.NewFrame();
    fonts_.Pick(pixels, text);
    return fonts_.need() == render::Fonts::Need::Now;
  }
  /// Paints `text` as the window does, again after a rebuild when the frame asked for one;
  /// whether it asked.
  bool Show(float pixels, const std::string& text) {
    if (!Paint(pixels, text)) return false;
    fonts_.Rebuild();
    EXPECT_FALSE(Paint(pixels, text)) << "a second rebuild asked for " << text;
    return true;
  }
  ImGuiContext* context_ = nullptr;
  render::Fonts fonts_;
};

TEST_F(FontGlyphs, EveryCharacterOfATextIsDrawnFromTheFont) {
  struct Case {
    const char* text;
    bool rebuilds;  // met at run time: not in the fixed set, so the frame asks for the atlas
  };
  const Case cases[] = {
      {"Level Complete! +50 coins (x2)", false},
      {"Cr\u00E8me br\u00FBl\u00E9e", false},
      {"Stra\u00DFe", false},
      {"\u0141\u00F3d\u017A", false},
      {"\u2013 \u2026 \u201C \u201D \u2022", false},
      {"\u00D72 \u2192 \u2605", false},
      {"\u03A9\u03BC\u03AD\u03B3\u03B1 \u041F\u0440\u0438\u0432\u0435\u0442", true},  // Greek and Cyrillic
      {"\u0390\u0490 \u041F\u0440\u0438", true},  // some new, some in since the row above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Show(24, c.text), c.rebuilds);
    ImFont* font = fonts_.Pick(24, c.text);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FontSize, 24);
    for (unsigned ch : Characters(c.text)) EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(ch)), nullptr) << ch;
  }
  // A size built later holds the characters met before it.
  Show(60, "");
  ImFont* large = fonts_.Pick(60);
  for (unsigned ch : Characters("\u03A9\u041F\u0490\u0141"))
    EXPECT_NE(large->FindGlyphNoFallback(static_cast<ImWchar>(ch)), nullptr) << ch;
  EXPECT_EQ(fonts_.glyphs().added(), 13);  // the distinct Greek and Cyrillic letters, nothing else
}

TEST_F(FontGlyphs, ACharacterTheFontLacksDrawsTheFallbackAndAsksForNothing) {
  // A banana (beyond the plane ImGui's characters reach, so read as U+FFFD), an ideograph and
  // a Devanagari letter: none is in DejaVu Sans Bold.
  for (const char* text : {"\U0001F34C", "\u4E2D", "\u0915", "Go \U0001F34C go"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Paint(24, text));
    EXPECT_FALSE(Paint(24, text));
    ImFont* font = fonts_.Pick(24, text);
    EXPECT_EQ(font->FallbackChar, 0xFFFD);  // the replacement glyph, not a '?' that reads as text
    EXPECT_NE(font->FindGlyphNoFallback(0xFFFD), nullptr);
    for (unsigned ch : Characters(text)) {
      if (!font->FindGlyphNoFallback(static_cast<ImWchar>(ch))) {
        EXPECT_EQ(font->FindGlyph(static_cast<ImWchar>(ch)), font->FallbackGlyph);
      }
    }
    EXPECT_GT(font->CalcTextSizeA(24, FLT_MAX, 0, text).x, 0);
  }
  EXPECT_EQ(fonts_.glyphs().added(), 0);
}

TEST_F(FontGlyphs, CharactersMetAtRunTimeStopAtTheCapWithOneErrorLine) {
  std::string many;  // Cyrillic, Greek and Armenian: more letters than the cap, all in the font
  for (unsigned c = 0x0400; c <= 0x04FF; ++c) many += Utf8(c);
  for (unsigned c = 0x0391; c <= 0x03C9; ++c) many += Utf8(c);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Paint(24, many));
  EXPECT_FALSE(Paint(24, many + "\u0531\u0532"));  // no room left: nothing more to build
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(fonts_.glyphs().added(), render::GlyphSet::kMaxAdded);
  // The largest size with the fixed set and a full run-time set still fits the atlas.
  Show(128, many);
  EXPECT_EQ(fonts_.builtSizes().back(), 128);
  EXPECT_LE(ImGui::GetIO().Fonts->TexHeight, render::Fonts::kAtlasSide);
  EXPECT_LE(ImGui::GetIO().Fonts->TexWidth, render::Fonts::kAtlasSide);
}

TEST_F(FontGlyphs, TheAtlasKeepsToItsSideWhenMoreSizesAreAskedThanFit) {
  std::vector<float> asked;
  for (float pixels = 40; pixels <= 128; pixels += 2) asked.push_back(pixels);
  auto frame = [&] {
    fonts_.NewFrame();
    for (float pixels : asked) ASSERT_NE(fonts_.Pick(pixels, "Banana Brawl"), nullptr) << pixels;
  };
  frame();
  ASSERT_EQ(fonts_.need(), render::Fonts::Need::Now);
  fonts_.Rebuild();
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  EXPECT_LE(atlas.TexWidth, render::Fonts::kAtlasSide);
  EXPECT_LE(atlas.TexHeight, render::Fonts::kAtlasSide);
  std::size_t built = fonts_.builtSizes().size();
  EXPECT_GT(built, 1u);
  EXPECT_LT(built, asked.size());
  // The sizes left out draw from a size that is in, and ask for no rebuild that would only
  // leave them out again.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_EQ(fonts_.need(), render::Fonts::Need::Nothing);
  // Once the screen changes, the sizes it no longer draws make room for those it does.
  asked = {30, 36};
  for (int i = 0; i < 130; ++i) frame();
  fonts_.NewFrame();
  fonts_.Pick(32);
  fonts_.Rebuild();
  EXPECT_EQ(fonts_.builtSizes(), (std::vector<int>{30, 32, 36}));
}

/// Every string of a scene or prefab file: the texts whatever field holds them (a label's
/// "text", the fighters' names, a level title), and paths and colours, which are ASCII anyway.
void CollectTexts(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j);
  } else if (j.is_object()) {
    for (const auto& [key, value] : j.items()) CollectTexts(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) CollectTexts(value, out);
  }
}

TEST(ShippedTexts, EveryCharacterIsInTheFixedSet) {
  std::filesystem::path assets = std::filesystem::path(BB_TESTS_DIR) / ".." / "assets";
  std::vector<std::string> texts;
  for (const char* folder : {"scenes", "prefabs"})
    for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      CollectTexts(nlohmann::json::parse(in), texts);
    }
  ASSERT_GT(texts.size(), 100u);
  render::GlyphSet fixed;
  for (const std::string& text : texts)
    for (unsigned c : Characters(text)) {
      if (c == '\n') continue;  // a line break is no glyph
      EXPECT_TRUE(fixed.Has(c)) << text << ": U+" << std::hex << c;
    }
}

}  // namespace
}  // namespace bb
