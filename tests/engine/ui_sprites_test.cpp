// Built-in UI sprites: which name draws which shape, and the control icons drawn into a draw
// list stay inside the box of their image, fill it, and take the image's colour and fade.
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ui_shapes.h"

namespace bb::render {
namespace {

TEST(SpriteNames, EachNameDrawsItsShape) {
  const std::pair<std::string, Sprite> cases[] = {
      {"fist", Sprite::Fist},     {"uppercut", Sprite::Uppercut}, {"bolt", Sprite::Bolt},
      {"video", Sprite::Video},   {"lock", Sprite::Lock},         {"circle", Sprite::Circle},
      {"knob", Sprite::Circle},   {"joystick_base", Sprite::Circle}, {"star", Sprite::Star},
      {"banana", Sprite::Banana}, {"coin", Sprite::Coin},         {"heart", Sprite::Heart},
      {"Fist", Sprite::Rounded},  {"fists", Sprite::Rounded},     {"lock ", Sprite::Rounded},  // unknown: rounded
  };
  for (const auto& [name, sprite] : cases) EXPECT_EQ(SpriteOf(name, 12), sprite) << '"' << name << '"';
  EXPECT_EQ(SpriteOf("", 0), Sprite::Plain);
  for (Sprite icon : {Sprite::Fist, Sprite::Uppercut, Sprite::Bolt, Sprite::Video, Sprite::Lock})
    EXPECT_FALSE(IsBox(icon));  // a partial fill cuts an icon rather than squeezing it
}

/// A Dear ImGui frame to draw into; the draw list's vertices are what the GPU would be given.
class IconDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no settings file left behind
    io.DisplaySize = {1000, 1000};
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
  }
  void TearDown() override {
    ImGui::EndFrame();
    ImGui::DestroyContext(context_);
  }

  /// The vertices `sprite` adds when drawn over [min, max] in `color`.
  std::vector<ImDrawVert> Draw(Sprite sprite, ImVec2 min, ImVec2 max, ImVec4 color) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    int from = list.VtxBuffer.Size;
    DrawSprite(list, sprite, min, max, 0, color);
    return {list.VtxBuffer.Data + from, list.VtxBuffer.Data + list.VtxBuffer.Size};
  }

  static constexpr Sprite kIcons[] = {Sprite::Fist, Sprite::Uppercut, Sprite::Bolt, Sprite::Video, Sprite::Lock};
  static constexpr const char* kNames[] = {"fist", "uppercut", "bolt", "video", "lock"};

 private:
  ImGuiContext* context_ = nullptr;
};

TEST_F(IconDrawing, EachIconFillsTheSquareInTheMiddleOfItsBoxAndStaysInside) {
  struct Box {
    const char* what;
    ImVec2 min, max;
  };
  std::vector<Box> boxes = {
      {"wide", {10, 400}, {350, 560}},  // keeps its shape in the middle, no stretching
      {"tall", {600, 50}, {700, 250}},
  };
  // Square buttons of every size a button popping up passes through: outlines of at least a
  // pixel take a larger share of small icons, and the tiniest show as a dot.
  for (float size : {0.5f, 2.0f, 6.0f, 11.0f, 12.0f, 16.0f, 24.0f, 48.0f, 100.0f, 160.0f, 320.0f})
    boxes.push_back({"square", {100.25f, 120.5f}, {100.25f + size, 120.5f + size}});
  // A pixel of slack for the anti-aliased fringe; outlines themselves must stay inside.
  const float fringe = 1.0f;
  for (int i = 0; i < 5; ++i) {
    for (const Box& b : boxes) {
      std::ostringstream what;
      what << kNames[i] << " in the " << b.what << " box " << b.max.x - b.min.x << " x " << b.max.y - b.min.y;
      SCOPED_TRACE(what.str());
      auto verts = Draw(kIcons[i], b.min, b.max, {1, 1, 1, 1});
      ASSERT_FALSE(verts.empty());
      float r = 0.5f * std::min(b.max.x - b.min.x, b.max.y - b.min.y);
      ImVec2 c{0.5f * (b.min.x + b.max.x), 0.5f * (b.min.y + b.max.y)};
      ImVec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
      for (const ImDrawVert& v : verts) {
        lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
        hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
      }
      EXPECT_GE(lo.x, c.x - r - fringe);
      EXPECT_GE(lo.y, c.y - r - fringe);
      EXPECT_LE(hi.x, c.x + r + fringe);
      EXPECT_LE(hi.y, c.y + r + fringe);
      // It fills the square along its longer side and sits in its middle.
      EXPECT_GE(std::max(hi.x - lo.x, hi.y - lo.y), 1.8f * r);
      EXPECT_NEAR(0.5f * (lo.x + hi.x), c.x, 0.15f * r + fringe);
      EXPECT_NEAR(0.5f * (lo.y + hi.y), c.y, 0.15f * r + fringe);
    }
  }
}

TEST_F(IconDrawing, AnIconHasColoursOfItsOwnUnderWhiteAndTakesATintAndItsFade) {
  const ImVec2 min{100, 100}, max{260, 260};
  const ImU32 tint = ImGui::ColorConvertFloat4ToU32({0.2f, 0.4f, 0.9f, 1});
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kNames[i]);
    // Under white: some part in a colour of its own, not only white and greys.
    bool coloured = false;
    for (const ImDrawVert& v : Draw(kIcons[i], min, max, {1, 1, 1, 1})) {
      int r = v.col >> IM_COL32_R_SHIFT & 0xff, g = v.col >> IM_COL32_G_SHIFT & 0xff, b = v.col >> IM_COL32_B_SHIFT & 0xff;
      coloured = coloured || std::max({r, g, b}) - std::min({r, g, b}) > 40;
    }
    EXPECT_TRUE(coloured);
    // Under a tint: the tint is its main colour.
    std::set<ImU32> colours;
    for (const ImDrawVert& v : Draw(kIcons[i], min, max, {0.2f, 0.4f, 0.9f, 1})) colours.insert(v.col);
    EXPECT_TRUE(colours.count(tint)) << "the tint is not among its colours";
    // A faded image fades every part, white details and outlines too.
    int opaque = 0;
    for (const ImDrawVert& v : Draw(kIcons[i], min, max, {1, 1, 1, 0.5f}))
      if ((v.col >> IM_COL32_A_SHIFT & 0xff) > 128) ++opaque;
    EXPECT_EQ(opaque, 0);
    EXPECT_TRUE(Draw(kIcons[i], min, max, {1, 1, 1, 0}).empty());  // invisible: nothing drawn
    EXPECT_TRUE(Draw(kIcons[i], min, {min.x, max.y}, {1, 1, 1, 1}).empty());  // no width: nothing drawn
  }
}

}  // namespace
}  // namespace bb::render
