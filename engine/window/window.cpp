#include "engine/window/window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/render/camera_view.h"
#include "engine/render/gl.h"
#include "engine/ui/ui_layout.h"
#include "engine/window/window_state.h"
#include "platform/log.h"
#include "platform/render.h"

#ifndef BB_DEFAULT_FONT
#define BB_DEFAULT_FONT ""
#endif

namespace bb {
namespace {

bool g_windowOpen = false;  // ImGui and the canvas size are global: one window at a time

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

/// The game's text is bold, which reads better on small screens: the bold face beside the
/// default font when it is installed, else the default font itself.
std::string GameFontFile() {
  std::filesystem::path regular(BB_DEFAULT_FONT);
  if (regular.extension() == ".ttf") {
    std::filesystem::path bold = regular.parent_path() / (regular.stem().string() + "-Bold.ttf");
    std::error_code ec;
    if (std::filesystem::is_regular_file(bold, ec)) return bold.string();
  }
  return regular.string();
}

/// The major.minor of an "OpenGL ES X.Y ..." version string; 0 for desktop GL or garbage.
int EsVersion(const char* version) {
  int major = 0, minor = 0;
  if (!version || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}

SDL_Window* CreateGlWindow(const WindowOptions& o, bool multisample) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // shadows darken each pixel once
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
  return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
}

bool Setup(Window::State& s, const WindowOptions& o, std::string* whyNot) {
#if defined(__linux__) && !defined(__ANDROID__)
  // A Linux desktop without X11 or Wayland has no display to try; asking SDL anyway only
  // prints its drivers' complaints before the same answer.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return Fail(whyNot, "no display (DISPLAY is not set)");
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

  for (bool multisample : {true, false}) {
    s.window = CreateGlWindow(o, multisample);
    if (s.window) s.context = SDL_GL_CreateContext(s.window);
    if (s.context) break;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
  }
  if (!s.window || !s.context) return Fail(whyNot, std::string("cannot open an OpenGL ES 3 window: ") + SDL_GetError());
  SDL_GL_MakeCurrent(s.window, s.context);
  if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (EsVersion(version) < 30)
    return Fail(whyNot, std::string("OpenGL ES 3.0 is not available (got ") + (version ? version : "nothing") + ")");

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
  s.fonts.Load(GameFontFile());
  s.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(s.window, s.context);
  s.imguiGl = s.imguiSdl && ImGui_ImplOpenGL3_Init("#version 300 es");
  if (!s.imguiGl) return Fail(whyNot, "Dear ImGui's SDL2/OpenGL3 backends could not start");
  s.UpdateCanvasHeight();
  return true;
}

}  // namespace

void Window::State::Close() {
  if (window && context) SDL_GL_MakeCurrent(window, context);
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
  Vec2 size = WindowSize();
  float k = size.x > 0 ? kCanvasWidth / size.x : 1.0f;
  return {x * k, y * k};
}

void Window::State::UpdateCanvasHeight() const {
  Vec2 size = WindowSize();
  if (size.x > 0 && size.y > 0) UiLayout::SetCanvasHeight(kCanvasWidth * size.y / size.x);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* whyNot) {
  if (g_windowOpen) {
    Fail(whyNot, "a window is already open");
    return nullptr;
  }
  auto state = std::make_unique<State>();
  if (!Setup(*state, options, whyNot)) {
    state->Close();
    return nullptr;
  }
  g_windowOpen = true;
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
  SDL_SetWindowFullscreen(state_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  state_->UpdateCanvasHeight();
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(state_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::DrawFrame() {
  State& s = *state_;
  SDL_GL_MakeCurrent(s.window, s.context);
  Vec2 pixels = SizeInPixels();
  if (pixels.x < 1 || pixels.y < 1) return;  // minimised
  s.scene.Draw(pixels);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (io.DeltaTime <= 0) io.DeltaTime = 1e-4f;  // two draws in the same tick (a screenshot)
  ImGui::NewFrame();
  Vec2 size = s.WindowSize();
  if (Camera* camera = Camera::Main())
    s.painter.PaintWorld(*ImGui::GetBackgroundDrawList(), render::CameraView::Of(*camera, size));
  s.painter.PaintScreen(*ImGui::GetForegroundDrawList(), size.x / kCanvasWidth);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Render() {
  DrawFrame();
  SDL_GL_SwapWindow(state_->window);
}

}  // namespace bb
