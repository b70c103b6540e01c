#pragma once
/// The game's window: an SDL2 window with an OpenGL ES 3 context, its input, and the drawing
/// of each frame (3D view, then widgets through Dear ImGui draw lists).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/math.h"

namespace bb {

/// How the window opens.
struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Banana Brawl";
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
};

/// One window at a time. Per frame the app calls PumpEvents(), advances the engine, then
/// Render(); SaveScreenshot() may follow.
class Window {
 public:
  /// Opens the window; nullptr with a one-line reason when there is no display (the app then
  /// runs headless) or the GL ES 3 context cannot be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* whyNot);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Reads pending events into the input state and the widgets; false once the window is
  /// asked to close.
  bool PumpEvents();
  /// Draws the 3D view and the widgets, then shows the frame.
  void Render();
  /// Draws the current frame again and writes it as a PNG; false with `error` on failure.
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error);
  /// Whether the app is in the background (minimised on a desktop) after the last PumpEvents.
  bool appPaused() const;
  /// The drawable size in pixels.
  Vec2 SizeInPixels() const;
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;

  /// The SDL, GL and ImGui objects behind the window (defined in window_state.h).
  struct State;

 private:
  explicit Window(std::unique_ptr<State> state);
  /// Draws a whole frame into the back buffer without showing it.
  void DrawFrame();

  std::unique_ptr<State> state_;
};

}  // namespace bb
