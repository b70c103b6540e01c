#pragma once
/// What a Window holds, shared by its files (opening and drawing, events, screenshots).
#include <SDL.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/ui_painter.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/frame_signature.h"
#include "engine/window/window.h"
#include "platform/input.h"

namespace bb {

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  /// Which SDL subsystems this window started (and so must stop).
  bool videoStarted = false, padsStarted = false;
  /// Whether the event watch that sets `eventCame` is installed.
  bool eventWatched = false;
  /// Which parts of Dear ImGui are up (and so must be shut down).
  bool imguiContext = false, imguiSdl = false, imguiGl = false;
  /// The game's font at a few sizes.
  render::Fonts fonts;
  /// The font atlas on the GPU: one byte of coverage per pixel (GL_R8), read as white with
  /// that alpha. A quarter of the four-byte atlas ImGui's own upload makes.
  unsigned fontTexture = 0;
  /// Draws the widgets with the fonts.
  render::UiPainter painter{fonts};
  /// Draws the 3D view.
  render::SceneRenderer scene;
  bool sceneReady = false;

  /// Keys held on the keyboard and on the gamepad, kept apart so that releasing one does not
  /// cancel the same key still held on the other.
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyboard{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> gamepad{};
  /// Keys and pad buttons that went down since the last frame, also those already let go:
  /// a tap shorter than a frame is still a press.
  std::array<bool, static_cast<std::size_t>(Key::Count)> wentDown{};
  /// The first gamepad, read for its left stick and buttons.
  SDL_GameController* controller = nullptr;
  SDL_JoystickID controllerId = -1;
  /// Whether the pointer is held by the mouse or by a finger (`finger`), whichever came first.
  bool mouseHeld = false;
  SDL_FingerID finger = 0;
  bool fingerHeld = false;
  /// The fingers down beside the first, each with the interface's pointer slot it holds
  /// (1 and up; the first finger is slot 0).
  std::vector<std::pair<SDL_FingerID, int>> otherFingers;
  /// Whether the app is in the background (minimised), as the last events said.
  bool appPaused = false;

  /// What the window got (renderer, samples, vsync, refresh rate).
  WindowVideo video;
  /// Whether frames are held to the refresh rate (WindowOptions::vsync).
  bool capped = true;
  /// Ends each frame on time when vsync does not, and beats slowly in the background.
  FramePacer pacer;
  /// Frames drawn and shown by Render(), and frames left undrawn as unchanged.
  long framesShown = 0;
  long framesSkipped = 0;
  /// Whether the next frame must be drawn whatever it shows.
  RedrawGate redraw;
  /// Set by SDL, from whichever thread, when an event that may change the picture (input, a
  /// window or display change, the app coming back) is queued: the next frame is drawn.
  std::atomic<bool> eventCame{true};
  /// Whether the last Render() found nothing to see (the next visible one draws).
  bool wasHidden = false;
  /// A font rebuild the last painting asked for once the frame is drawn (or let pass).
  bool rebuildFontsAfter = false;
  /// Where fullscreen is remembered (WindowOptions::rememberFile).
  std::filesystem::path rememberFile;
  /// The developer tools' widgets (Window::SetOverlay); empty without them.
  std::function<void()> overlay;
  /// Where the last mouse event put the pointer, in window coordinates, for ImGui: SDL's
  /// global pointer state, which ImGui's backend reads, stands still during a drag on some X
  /// servers. Below zero until the mouse moves.
  Vec2 overlayPointer{-1, -1};

  /// Window size in screen coordinates (what mouse events and ImGui use).
  Vec2 WindowSize() const;
  /// A window point in canvas units (720 wide), the canvas being the window's portrait area.
  Vec2 ToCanvas(float x, float y) const;
  /// A touch's point (0..1 across the whole window, as SDL gives fingers) in canvas units.
  Vec2 FingerToCanvas(float x, float y) const;
  /// Sets the canvas height from the shape of the window's portrait area.
  void UpdateCanvasHeight() const;
  /// Reads the refresh rate of the display the window is on (60 when it says nothing).
  void UpdateRefreshRate();
  /// Whether a drawn frame could be seen: the app in the foreground, the window neither
  /// minimised nor hidden.
  bool Visible() const;
  /// Opens the gamepad at `deviceIndex` when none is open yet.
  void OpenController(int deviceIndex);
  void CloseController();
  /// Releases whatever has been set up so far, in reverse order (safe on a half-open window).
  void Close();
};

}  // namespace bb
