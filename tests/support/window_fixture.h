#pragma once
/// A test with the engine and a real window on the test display (Xvfb in the test command),
/// for the engine's windowed suites. Where no window can be had the test is skipped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/engine_types.h"
#include "engine/window/window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace bbtest {

class WindowFixture : public ::testing::Test {
 protected:
  /// A portrait window of the phone's shape, resizable, drawn as fast as asked.
  static bb::WindowOptions Portrait(int width, int height, const char* title) {
    return {.width = width, .height = height, .title = title, .resizable = true, .fullscreen = false,
            .vsync = false, .rememberFile = {}};
  }

  /// Makes the engine and opens the window; the test is skipped (check IsSkipped) where no
  /// window can be had.
  void OpenWindow(const bb::WindowOptions& options) {
    bb::RegisterEngineTypes();
    engine_ = bb::CreateEngine({{}, false});
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver (Mesa) and the desktop bus keep allocations past their own shutdown; they
    // are not ours to check.
    __lsan_disable();
    leakCheckOff_ = true;
#endif
    std::string why;
    window_ = bb::Window::Open(options, &why);
    if (!window_) GTEST_SKIP() << "no window here: " << why;
    // The windowed tests share one X server, whose pointer sits still while the others' windows
    // come and go under it, each time sending this one the pointer's spot. The tests' own mouse
    // events are pushed with no window; the server's, which name this window, are dropped.
    SDL_SetEventFilter(
        [](void*, SDL_Event* e) {
          const bool fromTheServer = (e->type == SDL_MOUSEMOTION && e->motion.windowID != 0) ||
                                     ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) &&
                                      e->button.windowID != 0);
          return fromTheServer ? 0 : 1;
        },
        nullptr);
  }

  void TearDown() override {
    SDL_SetEventFilter(nullptr, nullptr);
    window_.reset();
    engine_.reset();
#if defined(__SANITIZE_ADDRESS__)
    if (leakCheckOff_) __lsan_enable();
    leakCheckOff_ = false;
#endif
  }

  std::unique_ptr<bb::Engine> engine_;
  std::unique_ptr<bb::Window> window_;

 private:
  bool leakCheckOff_ = false;
};

}  // namespace bbtest
