// Drawing only what changed: a frame that would show the picture already on screen is not drawn
// again, while a moved object, a changed text or colour, an input event or a new window size
// draws. And a window of another shape than 9:16 keeps the interface in a portrait area, where
// clicks land too. Needs a display (skips without one).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>


#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine_types.h"
#include "engine/core/engine.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/ui_layout.h"
#include "engine/window/frame_signature.h"
#include "engine/window/window.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/screenshots.h"
#include "support/window_fixture.h"

namespace bb {
namespace {

TEST(RedrawGate, DrawsTheFirstFrameChangesAndWhatIsForced) {
  struct Step {
    const char* what;
    std::uint64_t signature;
    bool force;
    bool drawn;
  };
  const Step steps[] = {
      {"the first frame", 1, false, true},  {"the same again", 1, false, false},
      {"still the same", 1, false, false},  {"something changed", 2, false, true},
      {"forced (an event)", 2, true, true}, {"after the forced one", 2, false, false},
      {"back to the old picture", 1, false, true},
  };
  RedrawGate gate;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.force) gate.Force();
    EXPECT_EQ(gate.ShouldDraw(s.signature), s.drawn);
  }
}

TEST(FrameHash, EveryByteCounts) {
  std::array<unsigned char, 19> bytes{};  // a tail shorter than a word too
  FrameHash base;
  base.Add(bytes.data(), bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto changed = bytes;
    changed[i] = 1;
    FrameHash h;
    h.Add(changed.data(), changed.size());
    EXPECT_NE(h.value(), base.value()) << "byte " << i;
  }
}

class RedrawTest : public bbtest::WindowFixture {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_THREAD__)
    // Mesa's software renderer draws on threads of its own, built without the thread sanitizer,
    // which then reports their locking as races; what these tests check is the drawing.
    GTEST_SKIP() << "a real window under the thread sanitizer";
#endif
  }
  /// Opens the window; the test is skipped (check IsSkipped) where no window can be had.
  void Open(int width, int height) { OpenWindow(Portrait(width, height, "redraw test")); }
  void Build(const std::string& json) {
    SceneManager::Of(engine_.get())->BuildObjects(nlohmann::json::parse(json), "redraw_test");
  }
  /// Runs frames until the display's own events (mapping, exposing) are over and a frame is
  /// let pass; false when none ever is.
  bool Settle() {
    for (int i = 0; i < 100; ++i) {
      window_->PumpEvents();
      engine_->Frame(1 / 60.0);
      long shown = window_->framesShown();
      window_->Render();
      if (window_->framesShown() == shown) return true;
      SDL_Delay(10);
    }
    return false;
  }
  /// Whether one frame after `act` is drawn.
  bool DrawsAfter(const std::function<void()>& act) {
    act();
    window_->PumpEvents();
    engine_->Frame(1 / 60.0);
    long shown = window_->framesShown();
    window_->Render();
    return window_->framesShown() > shown;
  }
};

constexpr const char* kScene = R"({"objects": [
  {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "fields": {"background": "#0000ff"}}]},
  {"name": "Sun", "rotation": [30, 0, 0], "components": [{"type": "Light"}]},
  {"name": "Box", "position": [0, -1, 0], "components": [{"type": "MeshRenderer", "fields": {"color": "#ffffff"}}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.2],
       "sizeDelta": [0, 0]}}, {"type": "Text", "fields": {"text": "Hello", "fontSize": 40}}]}]}]})";

TEST_F(RedrawTest, AStillFrameIsNotDrawnAndAnyChangeIs) {
  Open(360, 640);
  if (IsSkipped()) return;
  Build(kScene);
  ASSERT_TRUE(Settle()) << "a still frame was drawn again and again";
  GameObject* box = GameObject::Find("Box");
  ASSERT_NE(box, nullptr);
  Text* label = GameObject::Find("UI/Label")->GetComponent<Text>();
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool drawn;
  };
  const Step steps[] = {
      {"nothing happens", [] {}, false},
      {"nothing still", [] {}, false},
      {"the box moves", [&] { box->transform().SetPosition({0.2f, -1, 0}); }, true},
      {"the box stays", [] {}, false},
      {"its colour changes", [&] { box->GetComponent<MeshRenderer>()->material.color = {1, 0, 0, 1}; }, true},
      {"a text changes", [&] { label->text = "Hello!"; }, true},
      {"the text stays", [] {}, false},
      {"a key is pressed",
       [] {
         SDL_Event e{};
         e.type = SDL_KEYDOWN;
         e.key.keysym.scancode = SDL_SCANCODE_J;
         SDL_PushEvent(&e);
       },
       true},
      {"the key is let go",
       [] {
         SDL_Event e{};
         e.type = SDL_KEYUP;
         e.key.keysym.scancode = SDL_SCANCODE_J;
         SDL_PushEvent(&e);
       },
       true},
      {"quiet again", [] {}, false},
      {"the window is exposed",
       [&] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_EXPOSED;
         e.window.windowID = SDL_GetWindowID(sdl);
         SDL_PushEvent(&e);
       },
       true},
      {"the window gets a new size", [&] { SDL_SetWindowSize(sdl, 300, 600); SDL_Delay(50); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.drawn) {
      EXPECT_TRUE(DrawsAfter(s.act));
    } else {
      // The shared X server may send this window events of its own at any moment (other tests'
      // windows come and go), and each rightly draws a frame; a still screen must then stop
      // drawing within a few frames.
      s.act();
      bool letPass = false;
      for (int i = 0; i < 5 && !letPass; ++i) letPass = !DrawsAfter([] {});
      EXPECT_TRUE(letPass) << "a still frame was drawn again and again";
    }
  }
}

TEST_F(RedrawTest, AScreenshotDrawsEvenWhenTheFrameWasLetPass) {
  Open(360, 640);
  if (IsSkipped()) return;
  Build(kScene);
  ASSERT_TRUE(Settle());
  auto file = std::filesystem::temp_directory_path() / ("bb_redraw_" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(window_->SaveScreenshot(file, &error)) << error;
  const bbtest::Picture shot(file);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.Pixel(0, 0).b, 255) << "the camera's blue background";
  std::filesystem::remove(file);
}

TEST_F(RedrawTest, AWideWindowKeepsTheInterfaceInAPortraitStrip) {
  // 640 x 360: the 9:16 strip is 202.5 wide in the middle (from x 219), the canvas 720 x 1280.
  Open(640, 360);
  if (IsSkipped()) return;
  Build(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "fields": {"background": "#0000ff"}}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}}, {"type": "Image", "fields": {"color": "#ff0000", "cornerRadius": 0}}]},
      {"name": "Go", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
         "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [200, 200]}},
         {"type": "Image"}, {"type": "Button"}]}]}]})");
  if (window_->SizeInPixels() != Vec2{640, 360}) GTEST_SKIP() << "the display gave another size";
  EXPECT_NEAR(UiLayout::CanvasHeight(), 1280, 0.5f);

  int clicks = 0;
  GameObject::Find("UI/Go")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Canvas (200, 300), inside the button, is window (219 + 200 * 202.5 / 720, 300 * 360 / 1280).
  const int x = 219 + 56, y = 84;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
    SDL_PushEvent(&e);
  }
  window_->PumpEvents();
  EXPECT_NEAR(Input::PointerPosition().x, 200, 2);
  EXPECT_NEAR(Input::PointerPosition().y, 300, 2);
  EXPECT_EQ(clicks, 1);

  auto file = std::filesystem::temp_directory_path() / ("bb_pillarbox_" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(window_->SaveScreenshot(file, &error)) << error;
  const bbtest::Picture shot(file);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.Pixel(100, 180), (bbtest::Rgb{0, 0, 255})) << "left of the strip: the 3D view";
  EXPECT_EQ(shot.Pixel(320, 20), (bbtest::Rgb{255, 0, 0})) << "the strip: the canvas";
  EXPECT_EQ(shot.Pixel(540, 180), (bbtest::Rgb{0, 0, 255})) << "right of the strip";
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace bb
