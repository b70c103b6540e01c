// The developer tools in a real window: their ImGui widgets take the pointer only while it is
// over them, the game gets it everywhere else (and everywhere without them), and F12 opens
// the inspector even as a tap shorter than a frame. Skips without a display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine_types.h"
#include "engine/core/engine.h"
#include "engine/dev/object_browser.h"
#include "engine/window/window.h"
#include "platform/input.h"
#include "support/window_fixture.h"

namespace bb {
namespace {

class DevToolsOnScreen : public bbtest::WindowFixture {
 protected:
  void SetUp() override {
    OpenWindow(Portrait(360, 640, "dev tools test"));
    if (IsSkipped()) return;
    Frames(3);
  }
  void TearDown() override {
    if (window_) window_->SetOverlay(nullptr);
    WindowFixture::TearDown();
  }
  /// Events read and a frame drawn, as the session's loop does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->PumpEvents();
      window_->Render();
    }
  }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  /// Moves the pointer to (x, y), lets ImGui see it there, and presses: whether the game got it.
  bool GameGetsAPressAt(int x, int y) {
    Mouse(SDL_MOUSEMOTION, x, y);
    Frames(2);
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    window_->PumpEvents();
    const bool got = Input::PointerHeld();
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    Frames(1);
    EXPECT_FALSE(Input::PointerHeld()) << "a release always reaches the game";
    return got;
  }
};

TEST_F(DevToolsOnScreen, TheDevToolsTakeThePointerOnlyOverTheirOwnWindow) {
  window_->SetOverlay([] {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({150, 150});
    ImGui::Begin("probe");
    ImGui::TextUnformatted("over the game");
    ImGui::End();
  });
  struct Case {
    const char* where;
    int x, y;
    bool game;
  };
  const Case cases[] = {
      {"over the tools' window", 60, 60, false},
      {"beside it", 250, 60, true},
      {"below it", 60, 400, true},
      {"over it again", 100, 120, false},
  };
  for (const Case& c : cases) EXPECT_EQ(GameGetsAPressAt(c.x, c.y), c.game) << c.where;

  window_->SetOverlay(nullptr);
  EXPECT_TRUE(GameGetsAPressAt(60, 60)) << "without the tools the game has the whole window";
}

TEST_F(DevToolsOnScreen, F12OpensAndClosesTheInspectorEvenAsAQuickTap) {
  dev::Inspector inspector(*engine_);
  window_->SetOverlay([&] { inspector.Paint(); });
  auto tapF12 = [&] {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_SCANCODE_F12;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    Frames(1);  // down and up before the frame reads them
  };
  EXPECT_FALSE(inspector.open());
  EXPECT_TRUE(GameGetsAPressAt(100, 300)) << "closed, it takes nothing";
  tapF12();
  EXPECT_TRUE(inspector.open());
  EXPECT_FALSE(GameGetsAPressAt(100, 300)) << "open, the pointer over it is its own";
  tapF12();
  EXPECT_FALSE(inspector.open());
  EXPECT_TRUE(GameGetsAPressAt(100, 300));
}

}  // namespace
}  // namespace bb
