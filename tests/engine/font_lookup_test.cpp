// The font lookup through fontconfig: the game's DejaVu Sans in the weight asked, a sans-serif
// stand-in for a family that is not installed, nothing (and a reason) when no font has what a
// stand-in needs, and the characters a font file has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/render/font_lookup.h"
#include "engine/render/fonts.h"

namespace bb {
namespace {

constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool DejaVuInstalled() { return std::filesystem::exists(kDejaVuBold); }

TEST(FontLookup, FindsDejaVuSansInTheWeightAsked) {
  if (!DejaVuInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::pair<bool, const char*> cases[] = {{true, "DejaVuSans-Bold.ttf"}, {false, "DejaVuSans.ttf"}};
  for (auto [bold, file] : cases) {
    SCOPED_TRACE(file);
    render::FontRequest request = render::Fonts::GameFont();
    request.bold = bold;
    std::string whyNot;
    std::optional<render::FontFace> face = render::FindFont(request, &whyNot);
    ASSERT_TRUE(face) << whyNot;
    EXPECT_EQ(face->family, "DejaVu Sans");
    EXPECT_EQ(std::filesystem::path(face->file).filename(), file);
    EXPECT_FALSE(face->standIn);
    EXPECT_EQ(face->index, 0);
    EXPECT_TRUE(face->coverage.Has(U'A'));
    EXPECT_TRUE(face->coverage.Has(U'\u0141'));   // Ł
    EXPECT_FALSE(face->coverage.Has(U'\u4E2D'));  // an ideograph: not in DejaVu
  }
}

TEST(FontLookup, TheGameAsksForBoldDejaVuSans) {
  render::FontRequest game = render::Fonts::GameFont();
  EXPECT_EQ(game.family, "DejaVu Sans");
  EXPECT_TRUE(game.bold);
  EXPECT_EQ(game.needs.size(), 95u);  // printable ASCII, in which every shipped text is written
}

TEST(FontLookup, AFamilyThatIsNotInstalledGetsASansStandIn) {
  if (!DejaVuInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";  // a sans font that is surely there
  render::FontRequest request = render::Fonts::GameFont();
  request.family = "No Such Family Anywhere";
  std::optional<render::FontFace> face = render::FindFont(request);
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->standIn);
  EXPECT_NE(face->family, request.family);  // never fontconfig's nearest font under the asked name
  for (char32_t c : request.needs) EXPECT_TRUE(face->coverage.Has(c)) << static_cast<unsigned>(c);
}

TEST(FontLookup, NoFontWithTheNeededCharactersIsNothingFoundWithAReason) {
  render::FontRequest request{.family = "No Such Family Anywhere", .bold = true, .needs = U"A\U0010FFFD"};
  std::string whyNot;
  EXPECT_FALSE(render::FindFont(request, &whyNot));
  EXPECT_NE(whyNot.find("No Such Family Anywhere"), std::string::npos) << whyNot;
}

TEST(FontLookup, DescribesAFontFileAndRefusesWhatIsNone) {
  auto notAFont = std::filesystem::temp_directory_path() / ("bb_lookup_not_a_font_" + std::to_string(getpid()) + ".ttf");
  std::ofstream(notAFont) << "hello";
  EXPECT_FALSE(render::DescribeFontFile(notAFont.string()));
  EXPECT_FALSE(render::DescribeFontFile("/nonexistent/font.ttf"));
  std::filesystem::remove(notAFont);
  if (!DejaVuInstalled()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  std::optional<render::FontFace> face = render::DescribeFontFile(kDejaVuBold);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->family, "DejaVu Sans");
  EXPECT_EQ(face->style, "Bold");
  EXPECT_TRUE(face->coverage.Has(U'\u2026'));  // …
  EXPECT_FALSE(face->coverage.Has(U'\u4E2D'));
}

}  // namespace
}  // namespace bb
