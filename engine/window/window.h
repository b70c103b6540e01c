#pragma once
/// The game's window: an SDL2 window with an OpenGL ES 3 context, its input, and the drawing
/// of each frame (3D view, then widgets through Dear ImGui draw lists).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

namespace bb {

/// How the window opens.
struct WindowOptions {
  /// The msaa value that leaves the choice to the renderer.
  static constexpr int kAutoSamples = -1;
  /// The size asked for; a screen too small for it gets the largest window of its shape that
  /// fits the screen's usable area with the window's frame.
  int width = 540;
  int height = 960;
  std::string title = "Banana Brawl";
  bool resizable = true;
  /// Opens fullscreen (also when the remembered state says windowed; it then says fullscreen).
  bool fullscreen = false;
  /// Draws at most one frame per refresh of the display (vsync where the driver has it, else
  /// frames paced to the refresh rate, 60 Hz when it is unknown); false draws as fast as it can
  /// (tests and screenshots, which run on a fixed clock and want to be done).
  bool vsync = true;
  /// Multisampling: samples per pixel (0 none, 2 or 4), or kAutoSamples for what suits the
  /// renderer found (none on a CPU renderer, 4 on a GPU). Falls back to none when the driver
  /// cannot make a context with samples.
  int msaa = kAutoSamples;
  /// The file where the window remembers whether it was fullscreen (WindowMemory): read when
  /// it opens, written when fullscreen is switched. Empty: nothing is remembered.
  std::filesystem::path rememberFile;
};

/// What a window ended up with, once open.
struct WindowVideo {
  std::string renderer;  ///< GL_RENDERER
  int samples = 0;       ///< samples per pixel of the window's framebuffer (0: none)
  bool vsync = false;    ///< whether the driver accepted vsync
  double refreshRate = 60;  ///< frames per second the window keeps to when capped
};

/// One window at a time. Per frame the app calls PumpEvents(), advances the engine, then
/// Render(); SaveScreenshot() may follow. Render() also keeps the loop to the frame rate, so the
/// engine runs once per shown frame; in the background it draws nothing and only waits a little.
class Window {
 public:
  /// Opens the window; nullptr with a one-line reason when there is no display (the app then
  /// runs headless) or the GL ES 3 context cannot be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* whyNot);
  /// Tells a player who started the game from a desktop menu, with no terminal to read, why it
  /// cannot run: SDL's message box, which needs no window of the game's. Not shown when
  /// $BB_NO_MESSAGE_BOX is set (tests and scripts: on an X server without a window manager the
  /// box waits for a click that never comes). A box that cannot be shown is passed over; the
  /// caller says the same on standard error.
  static void ShowError(const std::string& title, const std::string& text);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Reads pending events into the input state and the widgets; false once the window is
  /// asked to close.
  bool PumpEvents();
  /// Draws the 3D view and the widgets, shows the frame, and waits for the next frame's turn
  /// when the driver's vsync does not. A frame that would show the same picture as the one on
  /// screen, with no event since, is not drawn again (a still menu costs next to nothing); it
  /// waits out its frame instead. While the app is in the background or the window is
  /// minimised or hidden, draws nothing and waits a twentieth of a second instead.
  void Render();
  /// Draws the current frame again and writes it as a PNG; false with `error` on failure.
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error);
  /// Whether the app is in the background (minimised on a desktop) after the last PumpEvents.
  bool appPaused() const;
  /// The drawable size in pixels.
  Vec2 SizeInPixels() const;
  /// Switches fullscreen (on the desktop's own resolution), and remembers it when the window
  /// was opened with a rememberFile.
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  /// The renderer, samples, vsync and frame rate the window got.
  const WindowVideo& video() const;
  /// Frames drawn and shown by Render() so far.
  long framesShown() const;
  /// Frames Render() let pass undrawn because nothing on them had changed.
  long framesSkipped() const;
  /// Dear ImGui widgets of the developer tools, painted over the game inside each frame's
  /// ImGui frame, in ImGui's own style at a small size of the game's font. While one is set,
  /// ImGui sees the window's events too, and the mouse or keys it wants (the pointer over one
  /// of its windows, a field being typed in) are kept from the game. Empty: none, and ImGui
  /// sees no events.
  void SetOverlay(std::function<void()> paint);

  /// The SDL, GL and ImGui objects behind the window (defined in window_state.h).
  struct State;

 private:
  explicit Window(std::unique_ptr<State> state);
  /// Draws a whole frame into the back buffer without showing it.
  void DrawFrame();
  /// Paints the widgets into ImGui's draw data for this frame (no GL drawing yet).
  void PaintFrame();
  /// Draws the 3D view and the painted widgets into the back buffer of `pixels` size.
  void SubmitFrame(Vec2 pixels);
  /// Starts an ImGui frame and paints the widgets into it.
  void PaintWidgets();
  /// Builds the font atlas again with the sizes the text asked for, and uploads it.
  void RebuildFonts();

  std::unique_ptr<State> state_;
};

}  // namespace bb
