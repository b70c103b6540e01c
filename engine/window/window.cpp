#include "engine/window/window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <thread>
#include <optional>
#include <utility>

#include "engine/render/camera_view.h"
#include "engine/render/gl.h"
#include "engine/ui/ui_layout.h"
#include "engine/window/frame_signature.h"
#include "engine/window/renderer_choice.h"
#include "engine/window/window_fit.h"
#include "engine/window/window_memory.h"
#include "engine/window/window_state.h"
#include "platform/log.h"
#include "platform/render.h"

namespace bb {
namespace {

bool g_windowOpen = false;  // ImGui and the canvas size are global: one window at a time
/// Height of the developer tools' text, in pixels.
constexpr float kOverlayTextPixels = 15;

bool Fail(std::string* whyNot, const std::string& reason) {
  if (whyNot) *whyNot = reason;
  return false;
}

/// SDL quietly falls back to an off-screen driver when there is no display; that is no window
/// for a person, so it counts as "no display" unless someone asked for that driver.
bool HasDisplay(std::string* whyNot) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  if (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return Fail(whyNot, "no display (DISPLAY is not set)");
  return Fail(whyNot, std::string("no display (only the ") + (driver ? driver : "?") + " video driver is available)");
}

/// The major.minor of an "OpenGL ES X.Y ..." version string; 0 for desktop GL or garbage.
int EsVersion(const char* version) {
  int major = 0, minor = 0;
  if (!version || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}

SDL_Window* CreateGlWindow(const WindowOptions& o, int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // shadows darken each pixel once
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
  // Hidden until it is ready: "auto" multisampling may still swap it for another window.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
  return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
}

/// The frame SDL knows the desktop puts around `window` (zero where it says nothing, as on a
/// display without a window manager).
WindowBorders BordersOf(SDL_Window* window) {
  WindowBorders b;
  if (!window || SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
  return b;
}

/// The usable area of the first display (the desktop less its panels), or nothing.
std::optional<SDL_Rect> UsableBounds() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
  return r;
}

/// The asked size brought within the screen: on a laptop's 1280 x 800 the 540 x 960 window
/// would lose its bottom, and the buttons with it.
void FitToScreen(WindowOptions& o, WindowBorders borders) {
  auto usable = UsableBounds();
  if (!usable) return;
  WindowSize size = FitWindowSize({o.width > 0 ? o.width : 540, o.height > 0 ? o.height : 960},
                                  {usable->w, usable->h}, borders);
  o.width = size.width;
  o.height = size.height;
}

/// Once shown, the window's frame is known: a window that does not fit with it is made
/// smaller, and put in the middle of the usable area.
void RefitWithBorders(Window::State& s, const WindowOptions& o) {
  WindowBorders b = BordersOf(s.window);
  auto usable = UsableBounds();
  if (!usable || (b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0)) return;
  WindowSize size = FitWindowSize({o.width, o.height}, {usable->w, usable->h}, b);
  if (size == WindowSize{o.width, o.height}) return;
  SDL_SetWindowSize(s.window, size.width, size.height);
  int x = usable->x + b.left + (usable->w - b.left - b.right - size.width) / 2;
  int y = usable->y + b.top + (usable->h - b.top - b.bottom - size.height) / 2;
  SDL_SetWindowPosition(s.window, x, y);
}

/// Whether an event of `type` may change what the window shows, so the next frame is drawn:
/// input, window and display changes, the app coming back, a lost GL target. SDL's own poll
/// markers and device notices are not.
bool AsksForRedraw(Uint32 type) {
  if (type >= SDL_APP_TERMINATING && type <= SDL_APP_DIDENTERFOREGROUND) return true;
  if (type == SDL_DISPLAYEVENT || type == SDL_WINDOWEVENT || type == SDL_SYSWMEVENT) return true;
  if (type >= SDL_KEYDOWN && type < SDL_MOUSEMOTION) return true;  // keys and text
  if (type >= SDL_MOUSEMOTION && type < SDL_JOYAXISMOTION) return true;
  if (type >= SDL_JOYAXISMOTION && type < SDL_FINGERDOWN) return true;  // joysticks and gamepads
  if (type >= SDL_FINGERDOWN && type < SDL_CLIPBOARDUPDATE) return true;  // touches and gestures
  if (type >= SDL_RENDER_TARGETS_RESET && type < SDL_POLLSENTINEL) return true;
  return false;
}

int NoteEvent(void* flag, SDL_Event* e) {
  if (AsksForRedraw(e->type)) static_cast<std::atomic<bool>*>(flag)->store(true, std::memory_order_relaxed);
  return 0;
}

/// A window and its current context with `samples` per pixel; false (with nothing left open)
/// when the driver has no such pixel format.
bool OpenGlWindow(Window::State& s, const WindowOptions& o, int samples) {
  s.window = CreateGlWindow(o, samples);
  if (s.window) s.context = SDL_GL_CreateContext(s.window);
  if (s.context && SDL_GL_MakeCurrent(s.window, s.context) == 0) return true;
  if (s.context) SDL_GL_DeleteContext(s.context);
  if (s.window) SDL_DestroyWindow(s.window);
  s.context = nullptr;
  s.window = nullptr;
  return false;
}

/// The window with `samples` per pixel, else one without; false when neither can be made.
bool OpenWithSamples(Window::State& s, const WindowOptions& o, int samples) {
  if (OpenGlWindow(s, o, samples)) return true;
  if (samples <= 0) return false;
  Log::Error(std::to_string(samples) + "x multisampling is not available (" + SDL_GetError() + "); drawing without");
  return OpenGlWindow(s, o, 0);
}

/// "auto" multisampling: the window opened without samples, which is right for a CPU renderer;
/// on a GPU it is opened again with them. The new window comes before the old one goes: SDL
/// unloads the GL driver with its last window, and loading it again costs as much as the first time.
void ApplyAutoSamples(Window::State& s, const WindowOptions& o) {
  int samples = AutoSamples(s.video.renderer);
  if (samples == 0) return;
  SDL_Window* firstWindow = s.window;
  SDL_GLContext firstContext = s.context;
  if (!OpenGlWindow(s, o, samples)) {
    Log::Error(std::to_string(samples) + "x multisampling is not available (" + SDL_GetError() + "); drawing without");
    s.window = firstWindow;
    s.context = firstContext;
    SDL_GL_MakeCurrent(s.window, s.context);
    return;
  }
  SDL_GL_DeleteContext(firstContext);
  SDL_DestroyWindow(firstWindow);
  SDL_GL_MakeCurrent(s.window, s.context);
}

/// Vsync, adaptive first (a late frame shows at once instead of waiting a whole refresh), and
/// the display's refresh rate for the frames the driver does not pace.
void SetUpFrameRate(Window::State& s, const WindowOptions& o) {
  s.capped = o.vsync;
  if (o.vsync) s.video.vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);
  s.UpdateRefreshRate();
}

std::string Describe(const WindowVideo& v, bool capped) {
  std::string text = "Window: " + v.renderer + ", ";
  text += v.samples > 0 ? std::to_string(v.samples) + "x multisampling, " : "no multisampling, ";
  if (!capped) return text + "frames not capped";
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.0f Hz", v.refreshRate);
  return text + rate + (v.vsync ? " with vsync" : " paced (no vsync)");
}

#if defined(__linux__) && !defined(__ANDROID__)
/// Mesa's llvmpipe (the software renderer of machines without a graphics chip) starts one
/// drawing thread per core and wakes them all for every frame; for frames the size of ours the
/// hand-offs cost more than the extra threads give (the idle first screen took 1.12 cores with
/// 15 threads, 0.95 with 4, at the same time to the first frame). Only when nobody chose a count;
/// other drivers do not read it. Set before the driver loads; the window opens before the game
/// starts any thread of its own.
void LimitSoftwareRendererThreads() {
  unsigned cores = std::thread::hardware_concurrency();
  std::string threads = std::to_string(cores == 0 ? 4u : std::min(cores, 4u));
  setenv("LP_NUM_THREADS", threads.c_str(), 0);
}
#endif

/// Puts the atlas's pixels on the GPU as one byte of coverage each and points ImGui's draws at
/// them; the CPU copy goes once uploaded (a rebuild makes it anew).
void UploadFontAtlas(Window::State& s) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!s.fontTexture) glGenTextures(1, &s.fontTexture);
  glBindTexture(GL_TEXTURE_2D, s.fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // ImGui's shader multiplies the vertex colour by the texel: white with the coverage as alpha.
#if defined(__EMSCRIPTEN__)
  // WebGL 2 has no texture swizzle: two bytes a pixel instead, white and the coverage.
  std::vector<unsigned char> whiteAndCoverage(static_cast<std::size_t>(width) * height * 2, 255);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) whiteAndCoverage[2 * i + 1] = pixels[i];
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
               whiteAndCoverage.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#endif
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(s.fontTexture)));
  atlas.ClearTexData();
}

bool Setup(Window::State& s, WindowOptions o, std::string* whyNot) {
#if defined(__linux__) && !defined(__ANDROID__)
  // A Linux desktop without X11 or Wayland has no display to try; asking SDL anyway only
  // prints its drivers' complaints before the same answer.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return Fail(whyNot, "no display (DISPLAY is not set)");
  LimitSoftwareRendererThreads();
#endif
  // A display server that is busy (a loaded test machine, a session just starting) can refuse a
  // connection for a moment; SDL then falls back to its off-screen driver. Try a few times.
  for (int attempt = 0;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      return Fail(whyNot, std::string("no display (") + SDL_GetError() + ")");
    if (HasDisplay(whyNot) || attempt == 4 || !std::getenv("DISPLAY")) break;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Delay(200);
  }
  s.videoStarted = true;
  if (!HasDisplay(whyNot)) return false;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) s.padsStarted = true;
  else Log::Error(std::string("gamepads unavailable: ") + SDL_GetError());
  SDL_AddEventWatch(NoteEvent, &s.eventCame);
  s.eventWatched = true;
  // The frame is not known before the window is shown: first the usable area alone.
  FitToScreen(o, {});

  // "auto" starts without samples: the renderer is known only once there is a context, and a
  // CPU renderer, which wants none, is then ready without a second window.
  bool automatic = o.msaa == WindowOptions::kAutoSamples;
  if (!OpenWithSamples(s, o, automatic ? 0 : std::max(0, o.msaa)))
    return Fail(whyNot, std::string("cannot open an OpenGL ES 3 window: ") + SDL_GetError());
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (EsVersion(version) < 30)
    return Fail(whyNot, std::string("OpenGL ES 3.0 is not available (got ") + (version ? version : "nothing") + ")");
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  s.video.renderer = renderer ? renderer : "unknown renderer";
  if (automatic) ApplyAutoSamples(s, o);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  s.video.samples = samples;
  if (!automatic && o.msaa > 0 && samples != o.msaa)
    Log::Info(std::to_string(o.msaa) + "x multisampling asked for, the driver gave " + std::to_string(samples) + "x");
  SetUpFrameRate(s, o);

  std::string error;
  if (!s.scene.Init(&error)) return Fail(whyNot, "the renderer's shaders failed: " + error);
  s.sceneReady = true;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  s.imguiContext = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini: there are no ImGui windows to remember
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  s.fonts.Load();  // the game's bold face, found through fontconfig
  s.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(s.window, s.context);
  s.imguiGl = s.imguiSdl && ImGui_ImplOpenGL3_Init("#version 300 es") && ImGui_ImplOpenGL3_CreateDeviceObjects();
  if (!s.imguiGl) return Fail(whyNot, "Dear ImGui's SDL2/OpenGL3 backends could not start");
  // The backend has made its shaders and its own four-byte font texture: ours replaces it.
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  UploadFontAtlas(s);
  SDL_ShowWindow(s.window);
  if (!o.fullscreen) RefitWithBorders(s, o);
  s.UpdateCanvasHeight();
  Log::Info(Describe(s.video, s.capped));
  return true;
}

}  // namespace

void Window::State::Close() {
  if (eventWatched) SDL_DelEventWatch(NoteEvent, &eventCame);
  eventWatched = false;
  if (window && context) SDL_GL_MakeCurrent(window, context);
  if (fontTexture) glDeleteTextures(1, &fontTexture);
  fontTexture = 0;
  if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
  if (imguiSdl) ImGui_ImplSDL2_Shutdown();
  if (imguiContext) ImGui::DestroyContext();
  imguiGl = imguiSdl = imguiContext = false;
  if (sceneReady) scene.Release();
  sceneReady = false;
  CloseController();
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  context = nullptr;
  window = nullptr;
  if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  padsStarted = videoStarted = false;
}

Vec2 Window::State::WindowSize() const {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::State::ToCanvas(float x, float y) const {
  WindowArea area = PortraitArea(WindowSize());
  float k = area.size.x > 0 ? kCanvasWidth / area.size.x : 1.0f;
  return {(x - area.origin.x) * k, (y - area.origin.y) * k};
}

Vec2 Window::State::FingerToCanvas(float x, float y) const {
  Vec2 size = WindowSize();
  return ToCanvas(x * size.x, y * size.y);
}

void Window::State::UpdateCanvasHeight() const {
  WindowArea area = PortraitArea(WindowSize());
  if (area.size.x > 0 && area.size.y > 0) UiLayout::SetCanvasHeight(kCanvasWidth * area.size.y / area.size.x);
}

void Window::State::UpdateRefreshRate() {
  SDL_DisplayMode mode{};
  int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
  bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  video.refreshRate = known ? mode.refresh_rate : 60;
}

bool Window::State::Visible() const {
  if (appPaused || !window) return false;
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void Window::ShowError(const std::string& title, const std::string& text) {
  if (const char* skip = std::getenv("BB_NO_MESSAGE_BOX"); skip && *skip) return;
  (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* whyNot) {
  if (g_windowOpen) {
    Fail(whyNot, "a window is already open");
    return nullptr;
  }
  auto state = std::make_unique<State>();
  WindowOptions opening = options;
  bool remembered = false;
  if (!options.rememberFile.empty()) {
    std::string error;
    remembered = WindowMemory::ReadFullscreen(options.rememberFile, &error);
    if (!error.empty()) Log::Error("Window: " + error);
    state->rememberFile = options.rememberFile;
  }
  opening.fullscreen = options.fullscreen || remembered;
  if (!Setup(*state, opening, whyNot)) {
    state->Close();
    return nullptr;
  }
  g_windowOpen = true;
  if (options.fullscreen && !remembered && !options.rememberFile.empty())
    if (std::string why = WindowMemory::WriteFullscreen(options.rememberFile, true); !why.empty())
      Log::Error("Window: cannot remember fullscreen: " + why);
  return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

Window::~Window() {
  state_->Close();
  g_windowOpen = false;
}

bool Window::appPaused() const { return state_->appPaused; }

Vec2 Window::SizeInPixels() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::SetFullscreen(bool fullscreen) {
  const bool was = this->fullscreen();
  SDL_SetWindowFullscreen(state_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  state_->UpdateCanvasHeight();
  state_->redraw.Force();
  if (was == this->fullscreen() || state_->rememberFile.empty()) return;
  if (std::string why = WindowMemory::WriteFullscreen(state_->rememberFile, this->fullscreen()); !why.empty())
    Log::Error("Window: cannot remember fullscreen: " + why);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(state_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::PaintWidgets() {
  State& s = *state_;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (s.overlay && s.overlayPointer.x >= 0) io.MousePos = {s.overlayPointer.x, s.overlayPointer.y};
  if (io.DeltaTime <= 0) io.DeltaTime = 1e-4f;  // two draws in the same tick (a screenshot)
  ImGui::NewFrame();
  s.fonts.NewFrame();
  Vec2 size = s.WindowSize();
  if (Camera* camera = Camera::Main())
    s.painter.PaintWorld(*ImGui::GetBackgroundDrawList(), render::CameraView::Of(*camera, size));
  // The interface keeps to its portrait area; the 3D view and the health bars fill the window.
  WindowArea area = PortraitArea(size);
  // With the developer tools the interface goes on the background list, after the world's, so
  // that their ImGui windows (drawn between the two lists) show over it.
  ImDrawList& screen = s.overlay ? *ImGui::GetBackgroundDrawList() : *ImGui::GetForegroundDrawList();
  s.painter.PaintScreen(screen, area.size.x / kCanvasWidth, area.origin);
  if (s.overlay) {
    ImGui::PushFont(s.fonts.Pick(kOverlayTextPixels));
    s.overlay();
    ImGui::PopFont();
  }
}

void Window::SetOverlay(std::function<void()> paint) {
  state_->overlay = std::move(paint);
  state_->redraw.Force();
}

void Window::RebuildFonts() {
  state_->fonts.Rebuild();
  UploadFontAtlas(*state_);
}

void Window::PaintFrame() {
  State& s = *state_;
  PaintWidgets();
  if (s.fonts.need() == render::Fonts::Need::Now) {
    // A text with no size near its own in the atlas (the first frame, a new screen): the sizes
    // go in now and the frame is painted again, so the text never shows blurred or missing.
    ImGui::EndFrame();
    RebuildFonts();
    s.redraw.Force();
    PaintWidgets();
  }
  s.rebuildFontsAfter = s.fonts.need() == render::Fonts::Need::Soon;
  ImGui::Render();
}

void Window::SubmitFrame(Vec2 pixels) {
  State& s = *state_;
  s.scene.Draw(pixels);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::DrawFrame() {
  State& s = *state_;
  SDL_GL_MakeCurrent(s.window, s.context);
  Vec2 pixels = SizeInPixels();
  if (pixels.x < 1 || pixels.y < 1) return;  // minimised
  PaintFrame();
  SubmitFrame(pixels);
  if (s.rebuildFontsAfter) RebuildFonts();  // a text drew from a nearby size: its own one from the next frame
  s.rebuildFontsAfter = false;
}

void Window::Render() {
  State& s = *state_;
  if (!s.Visible()) {
    // Nothing to see: no drawing, and the loop slows to a beat that keeps events, the game's
    // clock and the outside services going.
    s.wasHidden = true;
    s.pacer.Wait(std::chrono::milliseconds(50));
    return;
  }
  // Shown again, or an event came (a touch, a key, a new size, an expose): the picture on
  // screen may be stale or gone, so this frame is drawn whatever it shows.
  if (std::exchange(s.wasHidden, false)) s.redraw.Force();
  if (s.eventCame.exchange(false, std::memory_order_relaxed)) s.redraw.Force();

  SDL_GL_MakeCurrent(s.window, s.context);
  Vec2 pixels = SizeInPixels();
  if (pixels.x < 1 || pixels.y < 1) {  // minimised
    s.pacer.Wait(std::chrono::milliseconds(50));
    return;
  }
  PaintFrame();
  // The game ran its frame already; only the drawing waits on whether it shows anything new.
  FrameHash signature;
  signature.Add(SceneSignature(pixels));
  signature.Add(DrawDataSignature(*ImGui::GetDrawData()));
  if (!s.redraw.ShouldDraw(signature.value())) {
    if (std::exchange(s.rebuildFontsAfter, false)) RebuildFonts();
    ++s.framesSkipped;
    // The same picture stays on screen; the loop keeps the display's rate on a sleep.
    if (s.capped) s.pacer.Wait(FramePeriod(s.video.refreshRate));
    return;
  }
  SubmitFrame(pixels);
  if (std::exchange(s.rebuildFontsAfter, false)) RebuildFonts();  // its own size from the next frame
  SDL_GL_SwapWindow(s.window);
  ++s.framesShown;
  if (!s.capped) return;
  // With vsync the swap itself waits for the display and this wait never comes; it is there for
  // drivers that accept vsync and then do not wait (a user's setting can make them), which
  // would otherwise draw as fast as the CPU allows. Without vsync it sets the pace.
  s.pacer.Wait(FramePeriod(s.video.vsync ? s.video.refreshRate * 1.1 : s.video.refreshRate));
}

const WindowVideo& Window::video() const { return state_->video; }

long Window::framesShown() const { return state_->framesShown; }

long Window::framesSkipped() const { return state_->framesSkipped; }

}  // namespace bb
