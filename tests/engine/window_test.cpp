// The window and the renderer: no display gives a reason, SDL events reach the input state and
// the widgets, screenshots show what was drawn at every multisampling choice, nothing is drawn
// out of sight, frames keep their cadence, the font atlas holds the sizes the text asks for, and
// the meshes and camera projection that the drawing relies on are right. Tests that need a
// display skip without one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine_types.h"
#include "engine/scenes/scene_manager.h"
#include "engine/render/camera_view.h"
#include "engine/render/fonts.h"
#include "engine/render/meshes.h"
#include "engine/render/pattern_textures.h"
#include "engine/ui/ui_layout.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/renderer_choice.h"
#include "engine/window/window.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/screenshots.h"
#include "support/window_fixture.h"

namespace bb {
namespace {

/// Sets (or, with nullptr, removes) an environment variable for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST(WindowOpen, WithoutDisplayGivesOneLineReason) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  std::string why;
  auto window = Window::Open({}, &why);
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(why.find("no display"), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos);
}

// --- Frame pacing, renderer choice and fonts: no display needed ------------------------------

TEST(FramePacer, WaitsOutEachFrameAndKeepsTheCadence) {
  struct Step {
    int atMs, periodMs, waitMs;
    const char* what;
  };
  const Step steps[] = {
      {0, 16, 0, "the first frame starts the cadence"},
      {4, 16, 12, "a quick frame waits out the rest of its period"},
      {24, 16, 8, "the deadline follows the last one, not the end of the wait"},
      {52, 16, 0, "a slow frame is not made slower"},
      {56, 16, 8, "and the next one makes up for it"},
      {104, 16, 0, "a frame late by more than a period..."},
      {108, 16, 12, "...starts a new cadence instead of a burst"},
      {110, 50, 26, "a longer period first finishes the current frame"},
      {140, 50, 46, "then beats at its own pace"},
      {150, 16, 16, "a shorter one waits one new period at most"},
      {170, 16, 12, "and goes on from there"},
  };
  FramePacer pacer;
  const auto start = FramePacer::Clock::time_point{} + std::chrono::hours(1);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    auto wait = pacer.Next(start + std::chrono::milliseconds(s.atMs), std::chrono::milliseconds(s.periodMs));
    EXPECT_EQ(wait, std::chrono::milliseconds(s.waitMs));
  }
  pacer.Reset();
  EXPECT_EQ(pacer.Next(start + std::chrono::milliseconds(175), std::chrono::milliseconds(16)),
            FramePacer::Clock::duration::zero());
}

TEST(FramePacer, PeriodOfARefreshRate) {
  using std::chrono::microseconds;
  EXPECT_EQ(std::chrono::duration_cast<microseconds>(FramePeriod(60)), microseconds(16666));
  EXPECT_EQ(std::chrono::duration_cast<microseconds>(FramePeriod(144)), microseconds(6944));
  EXPECT_EQ(FramePeriod(0), FramePeriod(60));  // a display that does not say
  EXPECT_EQ(FramePeriod(-1), FramePeriod(60));
}

TEST(RendererChoice, CpuRenderersGetNoMultisampling) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"LLVMPIPE", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM, but a GPU
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"Mali-G78", false},
      {"Adreno (TM) 650", false},
      {"", false},
  };
  for (auto [renderer, software] : cases) {
    SCOPED_TRACE(renderer);
    EXPECT_EQ(IsSoftwareRenderer(renderer), software);
    EXPECT_EQ(AutoSamples(renderer), software ? 0 : 4);
  }
}

TEST(FontSizes, WholePixelsInCoarserStepsForLargeText) {
  const std::pair<float, int> cases[] = {
      {24, 24}, {23.6f, 24}, {27.2f, 27}, {47.4f, 47}, {48.9f, 48}, {49.2f, 50},
      {97, 96},  {99, 100},   {500, 128},  {3, 8},       {0, 8},       {-5, 8},
  };
  for (auto [pixels, size] : cases) EXPECT_EQ(render::Fonts::SizeFor(pixels), size) << pixels;
}

/// Fonts in an ImGui context of their own; the atlas is built on the CPU, no window needed.
class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFontFile)) GTEST_SKIP() << kFontFile << " is not installed";
    context_ = ImGui::CreateContext();
    fonts_.Load(kFontFile);
    ASSERT_TRUE(fonts_.usingGameFont());
  }
  void TearDown() override {
    if (context_) ImGui::DestroyContext(context_);
  }
  /// `count` frames that each draw text `pixels` tall; the last frame's pick.
  ImFont* Frames(int count, float pixels) {
    ImFont* font = nullptr;
    for (int i = 0; i < count; ++i) {
      fonts_.NewFrame();
      font = fonts_.Pick(pixels);
    }
    return font;
  }
  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  ImGuiContext* context_ = nullptr;
  render::Fonts fonts_;
};

TEST_F(FontsTest, ATextFindsItsOwnSizeOnTheFrameItAsks) {
  EXPECT_EQ(fonts_.builtSizes(), (std::vector<int>{16}));  // ImGui needs one before its first frame
  ImFont* standIn = Frames(1, 24);
  ASSERT_NE(standIn, nullptr);  // something to paint with until the rebuild
  EXPECT_EQ(fonts_.need(), render::Fonts::Need::Now);
  fonts_.Rebuild();
  EXPECT_EQ(fonts_.builtSizes(), (std::vector<int>{24}));  // the unasked starting size went
  EXPECT_EQ(fonts_.Pick(24)->FontSize, 24);
  EXPECT_EQ(fonts_.Pick(23.8f), fonts_.Pick(24));
  EXPECT_EQ(fonts_.need(), render::Fonts::Need::Nothing);
}

TEST_F(FontsTest, ANearbySizeDrawsUntilTheNextRebuild) {
  Frames(1, 24);
  fonts_.Rebuild();
  ImFont* near = Frames(1, 27);
  EXPECT_EQ(near->FontSize, 24);  // within a quarter: drawn from 24 px for now
  EXPECT_EQ(fonts_.need(), render::Fonts::Need::Nothing);  // the atlas was built a moment ago
  Frames(30, 27);
  EXPECT_EQ(fonts_.need(), render::Fonts::Need::Soon);
  fonts_.Rebuild();
  EXPECT_EQ(fonts_.builtSizes(), (std::vector<int>{24, 27}));
  EXPECT_EQ(Frames(1, 27)->FontSize, 27);
}

TEST_F(FontsTest, SizesNoTextDrawsGoAtTheNextRebuild) {
  Frames(1, 24);
  fonts_.Rebuild();
  Frames(40, 36);
  fonts_.Rebuild();
  EXPECT_EQ(fonts_.builtSizes(), (std::vector<int>{24, 36}));
  Frames(150, 36);  // 24 px not drawn for longer than the keep time
  EXPECT_EQ(fonts_.need(), render::Fonts::Need::Nothing);  // nothing is rebuilt just to forget
  Frames(1, 80);
  EXPECT_EQ(fonts_.need(), render::Fonts::Need::Now);
  fonts_.Rebuild();
  EXPECT_EQ(fonts_.builtSizes(), (std::vector<int>{36, 80}));
}

TEST(Fonts, AFileThatIsNoFontFallsBackToTheBuiltInOne) {
  auto notAFont = std::filesystem::temp_directory_path() / ("bb_not_a_font_" + std::to_string(getpid()) + ".ttf");
  std::ofstream(notAFont) << "hello";
  // A family that is not installed, and no font that could stand in for it: a character that
  // no font has (the last private-use character of the last plane).
  render::FontRequest nowhere{.family = "No Such Family Anywhere", .bold = true, .needs = U"\U0010FFFD"};
  const std::pair<std::string, std::function<void(render::Fonts&)>> cases[] = {
      {"a missing file", [](render::Fonts& f) { f.Load("/nonexistent/font.ttf"); }},
      {"a file that is no font", [&](render::Fonts& f) { f.Load(notAFont.string()); }},
      {"nothing found through fontconfig", [&](render::Fonts& f) { f.Load(nowhere); }},
  };
  for (const auto& [what, load] : cases) {
    SCOPED_TRACE(what);
    ImGuiContext* context = ImGui::CreateContext();
    render::Fonts fonts;
    testing::internal::CaptureStderr();
    load(fonts);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;  // one error line
    EXPECT_NE(said.find("using the built-in font"), std::string::npos) << said;
    EXPECT_FALSE(fonts.usingGameFont());
    fonts.NewFrame();
    ImFont* small = fonts.Pick(10, "Cr\u00E8me");
    EXPECT_NE(small, nullptr);
    EXPECT_EQ(fonts.Pick(100), small);  // one font, scaled
    EXPECT_EQ(fonts.need(), render::Fonts::Need::Nothing);
    ImGui::DestroyContext(context);
  }
  std::filesystem::remove(notAFont);
}

// --- Meshes and camera: no display needed ---------------------------------------------------

struct ShapeCase {
  Shape shape;
  float halfWidth, halfHeight;
  float coreHalfHeight;  // half the axis segment the surface is round about, inside any cap (-1: flat faces)
};

TEST(Meshes, ShapesHaveDocumentedSizeAndOutwardFaces) {
  const ShapeCase cases[] = {
      {Shape::Cube, 0.5f, 0.5f, -1},     {Shape::Sphere, 0.5f, 0.5f, 0.0f}, {Shape::Capsule, 0.5f, 1.0f, 0.5f},
      {Shape::Cylinder, 0.5f, 1.0f, 0.9f}, {Shape::Plane, 0.5f, 0.0f, -1},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    render::MeshData mesh = render::BuildMesh(c.shape);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.vertices.size() % 3, 0u);
    float maxX = 0, maxY = 0, maxZ = 0;
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
      Vec3 p[3];
      for (int k = 0; k < 3; ++k) {
        const auto& v = mesh.vertices[i + k];
        p[k] = {v.position[0], v.position[1], v.position[2]};
        maxX = std::max(maxX, std::fabs(p[k].x));
        maxY = std::max(maxY, std::fabs(p[k].y));
        maxZ = std::max(maxZ, std::fabs(p[k].z));
      }
      const auto& nv = mesh.vertices[i].normal;
      Vec3 n{nv[0], nv[1], nv[2]};
      EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
      // Counter-clockwise from outside: the winding agrees with the stored normal...
      Vec3 wound = Vec3::Cross(p[1] - p[0], p[2] - p[0]).Normalized();
      EXPECT_GT(Vec3::Dot(wound, n), 0.99f);
      // ...and the normal points away from the shape's middle.
      Vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
      Vec3 inside{0, c.coreHalfHeight < 0 ? 0 : std::clamp(centre.y, -c.coreHalfHeight, c.coreHalfHeight), 0};
      if (c.shape == Shape::Plane) EXPECT_GT(n.y, 0.99f);
      else EXPECT_GT(Vec3::Dot(n, centre - inside), 0.0f);
    }
    EXPECT_NEAR(maxX, c.halfWidth, 1e-4f);
    EXPECT_NEAR(maxZ, c.halfWidth, 1e-4f);
    EXPECT_NEAR(maxY, c.halfHeight, 1e-4f);
  }
}

class CameraViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    engine_ = CreateEngine({});
    camera_ = engine_->CreateObject("Cam", nullptr, true)->AddComponent<Camera>();
    camera_->fieldOfView = 90;
  }
  std::unique_ptr<Engine> engine_;
  Camera* camera_ = nullptr;
};

TEST_F(CameraViewTest, ProjectsLikeTheCameraSees) {
  camera_->transform().SetPosition({0, 0, 0});
  auto view = render::CameraView::Of(*camera_, {200, 100});
  auto centre = view.Project({0, 0, 5});
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->position.x, 100, 1e-3f);
  EXPECT_NEAR(centre->position.y, 50, 1e-3f);
  EXPECT_NEAR(centre->depth, 5, 1e-3f);
  // At 90 degrees vertical, a point one unit up at depth 1 sits on the top edge; +X is right.
  auto up = view.Project({0, 1, 1});
  ASSERT_TRUE(up);
  EXPECT_NEAR(up->position.y, 0, 1e-3f);
  auto right = view.Project({0.5f, 0, 1});
  ASSERT_TRUE(right);
  EXPECT_GT(right->position.x, 100);
  EXPECT_FALSE(view.Project({0, 0, -1}));
  EXPECT_NEAR(view.UnitsPerWorldUnit(2), 25, 1e-3f);  // 100 units span 2 * tan(45) * 2 = 4 world units
}

TEST_F(CameraViewTest, FollowsTheCameraPose) {
  // Looking down from above: a point on the ground ahead lands below the screen centre's row
  // when it is nearer than the look-at point.
  camera_->transform().SetPosition({0, 10, 0});
  camera_->transform().LookAt({0, 0, 10});
  auto view = render::CameraView::Of(*camera_, {100, 100});
  auto target = view.Project({0, 0, 10});
  auto nearer = view.Project({0, 0, 5});
  ASSERT_TRUE(target && nearer);
  EXPECT_NEAR(target->position.x, 50, 1e-3f);
  EXPECT_NEAR(target->position.y, 50, 1e-3f);
  EXPECT_GT(nearer->position.y, 50);
}

// --- With a display ----------------------------------------------------------------------

class WindowTest : public bbtest::WindowFixture {
 protected:
  void SetUp() override {
    OpenWindow(options_);
    if (IsSkipped()) return;
    // Let the display's own events (mapping, the pointer entering) pass before synthetic ones.
    for (int i = 0; i < 3; ++i) {
      window_->PumpEvents();
      SDL_Delay(20);
    }
  }
  void Build(const std::string& json) { SceneManager::Of(engine_.get())->BuildObjects(nlohmann::json::parse(json), "window_test"); }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    Push(e);
  }
  static void KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    Push(e);
  }

  WindowOptions options_ = Portrait(360, 640, "test");
};

TEST_F(WindowTest, CanvasIs720WideWithTheWindowsAspect) {
  EXPECT_EQ(window_->SizeInPixels(), (Vec2{360, 640}));
  EXPECT_NEAR(UiLayout::CanvasHeight(), 1280, 0.5f);
  std::string why;
  EXPECT_EQ(Window::Open(options_, &why), nullptr);
  EXPECT_EQ(why, "a window is already open");
}

TEST_F(WindowTest, MouseActsAsAFingerOnWidgets) {
  Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
       "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [200, 100]}},
       {"type": "Image"}, {"type": "Button"}]}]}]})");
  auto* button = GameObject::Find("UI/Go")->GetComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // Window (360 wide) to canvas (720 wide) doubles: window (100, 125) is canvas (200, 250).
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 125);
  EXPECT_TRUE(window_->PumpEvents());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), (Vec2{200, 250}));
  EXPECT_TRUE(button->pressed);
  Mouse(SDL_MOUSEMOTION, 110, 130);
  Mouse(SDL_MOUSEBUTTONUP, 110, 130);
  EXPECT_TRUE(window_->PumpEvents());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_FALSE(button->pressed);
  EXPECT_EQ(clicks, 1);

  // Released away from the button: no click.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 125);
  Mouse(SDL_MOUSEBUTTONUP, 300, 600);
  window_->PumpEvents();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, AThumbHoldsTheJoystickWhileAnotherFingerTapsAButton) {
  // The joystick on the left of the canvas (0..300 across, 900..1200 down), the button on the
  // right (500..700 across, 1000..1200 down).
  Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
       "pivot": [0, 0], "anchoredPosition": [0, 900], "sizeDelta": [300, 300]}},
       {"type": "Image"}, {"type": "Joystick", "fields": {"deadZone": 0}}]},
    {"name": "Punch", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
       "pivot": [0, 0], "anchoredPosition": [500, 1000], "sizeDelta": [200, 200]}},
       {"type": "Image"}, {"type": "Button"}]}]}]})");
  auto* stick = GameObject::Find("UI/Stick")->GetComponent<Joystick>();
  auto* punch = GameObject::Find("UI/Punch")->GetComponent<Button>();
  int punches = 0;
  punch->onClick.AddListener([&] { ++punches; });
  // Fingers in the window's share of its width and height: the canvas is 720 x 1280.
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 720, e.tfinger.y = y / 1280;
    Push(e);
  };
  auto frame = [&] {
    window_->PumpEvents();
    engine_->Frame(1 / 60.0);
  };

  finger(SDL_FINGERDOWN, 7, 150, 1050);
  finger(SDL_FINGERMOTION, 7, 290, 1050);  // pushed right, all the way
  frame();
  EXPECT_GT(stick->Horizontal(), 0.9f);
  for (int tap = 1; tap <= 3; ++tap) {
    SCOPED_TRACE(tap);
    finger(SDL_FINGERDOWN, 8, 600, 1100);
    frame();
    EXPECT_TRUE(punch->pressed);
    finger(SDL_FINGERUP, 8, 600, 1100);
    frame();
    EXPECT_EQ(punches, tap);
    EXPECT_GT(stick->Horizontal(), 0.9f) << "the thumb still steers";
    EXPECT_EQ(Input::PointerPosition(), (Vec2{290, 1050})) << "the game's pointer is the first finger";
  }
  // The thumb lets go while the other finger is down: each lets go of its own widget.
  finger(SDL_FINGERDOWN, 8, 600, 1100);
  finger(SDL_FINGERUP, 7, 290, 1050);
  frame();
  EXPECT_FALSE(stick->held());
  EXPECT_NEAR(stick->Horizontal(), 0, 1e-6);
  EXPECT_TRUE(punch->pressed);
  finger(SDL_FINGERUP, 8, 600, 1100);
  frame();
  EXPECT_EQ(punches, 4);
}

TEST_F(WindowTest, KeysAreHeldAndPressedOnce) {
  const std::pair<SDL_Scancode, Key> keys[] = {
      {SDL_SCANCODE_W, Key::W},         {SDL_SCANCODE_A, Key::A},     {SDL_SCANCODE_S, Key::S},
      {SDL_SCANCODE_D, Key::D},         {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right},
      {SDL_SCANCODE_UP, Key::Up},       {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_J, Key::J},
      {SDL_SCANCODE_K, Key::K},         {SDL_SCANCODE_L, Key::L},     {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_SPACE, Key::Space},
  };
  // The events are pushed straight into the queue, so no keyboard focus is needed. But the
  // window tests share one X server and run side by side, and a focus change it reports lets go
  // of every key, as it should: a try that saw one is made again, so only clean tries count.
  int focusLosses = 0;
  auto countFocusLoss = [](void* count, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) ++*static_cast<int*>(count);
    return 0;
  };
  SDL_AddEventWatch(countFocusLoss, &focusLosses);
  for (auto [code, key] : keys) {
    SCOPED_TRACE(SDL_GetScancodeName(code));
    bool clean = false;
    for (int attempt = 0; attempt < 5 && !clean; ++attempt) {
      int lossesBefore = focusLosses;
      KeyEvent(code, true);
      window_->PumpEvents();
      bool heldAtPress = Input::GetKey(key), pressed = Input::GetKeyDown(key);
      window_->PumpEvents();
      bool heldNextFrame = Input::GetKey(key), pressedAgain = Input::GetKeyDown(key);
      KeyEvent(code, false);
      window_->PumpEvents();
      bool heldAfterRelease = Input::GetKey(key);
      clean = focusLosses == lossesBefore;
      if (!clean) continue;
      EXPECT_TRUE(heldAtPress);
      EXPECT_TRUE(pressed);
      EXPECT_TRUE(heldNextFrame);
      EXPECT_FALSE(pressedAgain);
      EXPECT_FALSE(heldAfterRelease);
    }
    EXPECT_TRUE(clean) << "every try saw the focus go";
  }
  SDL_DelEventWatch(countFocusLoss, &focusLosses);
}

TEST_F(WindowTest, AKeyLetGoBeforeTheNextFrameIsStillPressedOnce) {
  // A quick tap, or a slow frame on a software renderer: the key goes down and up again
  // between two frames. Its button is pressed all the same, once, and the key is not held;
  // a held key let go and pressed again between two frames is a new press. The events are
  // pushed straight into the queue, so no keyboard focus is asked for (a window test that takes
  // it from a parallel one would break that one's presses).
  Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Punch", "components": [{"type": "Rect"}, {"type": "Image"}, {"type": "Button", "fields": {"key": "j"}}]}]}]})");
  int presses = 0;
  // What the engine's frame does with the keys the window gathered.
  auto frame = [&] {
    window_->PumpEvents();
    UiLayout::HandleKeys();
  };
  GameObject::Find("UI/Punch")->GetComponent<Button>()->onClick.AddListener([&] { ++presses; });
  for (bool heldBefore : {false, true}) {
    SCOPED_TRACE(heldBefore ? "let go and pressed again" : "tapped");
    if (heldBefore) {
      KeyEvent(SDL_SCANCODE_J, true);
      frame();
      frame();
      KeyEvent(SDL_SCANCODE_J, false);
    }
    presses = 0;
    KeyEvent(SDL_SCANCODE_J, true);
    if (!heldBefore) KeyEvent(SDL_SCANCODE_J, false);
    frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::J));
    if (!heldBefore) {
      EXPECT_FALSE(Input::GetKey(Key::J));
    }
    EXPECT_EQ(presses, 1);
    frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::J));
    EXPECT_EQ(presses, 1) << "one press, not one per frame";
    KeyEvent(SDL_SCANCODE_J, false);
    frame();
  }
}

TEST_F(WindowTest, QuitEndsThePump) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  EXPECT_FALSE(window_->PumpEvents());
}

TEST_F(WindowTest, AMinimisedWindowOrAHiddenPageIsTheAppInTheBackground) {
  // In the order a player meets them: the page goes hidden and comes back, the window is
  // minimised and restored, and the app's own background events.
  struct Case {
    Uint32 type;
    SDL_WindowEventID event;
    bool paused;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true},   {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
      {SDL_APP_WILLENTERBACKGROUND, {}, true},            {SDL_APP_DIDENTERFOREGROUND, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type == SDL_WINDOWEVENT ? int(c.event) : int(c.type));
    SDL_Event e{};
    e.type = c.type;
    e.window.event = static_cast<Uint8>(c.event);
    Push(e);
    window_->PumpEvents();
    EXPECT_EQ(window_->appPaused(), c.paused);
  }
}

TEST_F(WindowTest, ScreenshotShowsSceneAndWidgets) {
  // A red panel over the top half, a white cube below the camera's axis lit from behind the
  // camera, and the camera's blue background elsewhere.
  Build(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "fields": {"background": "#0000ff"}}]},
    {"name": "Sun", "rotation": [30, 0, 0], "components": [{"type": "Light"}]},
    {"name": "Box", "position": [0, -1, 0], "components": [{"type": "MeshRenderer", "fields": {"color": "#ffffff"}}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5],
         "sizeDelta": [0, 0]}}, {"type": "Image", "fields": {"color": "#ff0000", "cornerRadius": 0}}]}]}]})");
  engine_->Frame(1 / 60.0);
  window_->Render();
  auto file = std::filesystem::temp_directory_path() / ("bb_window_test_" + std::to_string(getpid())) / "shot.png";
  std::string error;
  ASSERT_TRUE(window_->SaveScreenshot(file, &error)) << error;

  const bbtest::Picture shot(file);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width(), 360);
  EXPECT_EQ(shot.height(), 640);
  EXPECT_EQ(shot.Pixel(180, 100), (bbtest::Rgb{255, 0, 0}));  // the panel, top half
  EXPECT_EQ(shot.Pixel(10, 630), (bbtest::Rgb{0, 0, 255}));   // background, bottom corner
  auto cube = shot.Pixel(180, 440);  // the cube's front face, facing the light
  for (int channel : {cube.r, cube.g, cube.b}) EXPECT_GT(channel, 200);
  std::filesystem::remove_all(file.parent_path());

  EXPECT_FALSE(window_->SaveScreenshot("/dev/null/shot.png", &error));
  EXPECT_NE(error.find("/dev/null/shot.png"), std::string::npos) << error;
}

TEST_F(WindowTest, NothingIsDrawnOutOfSight) {
  auto appEvent = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    Push(e);
  };
  SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdlWindow, nullptr);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool drawn;
  };
  const Step steps[] = {
      {"in sight", [] {}, true},
      {"app in the background", [&] { appEvent(SDL_APP_WILLENTERBACKGROUND); }, false},
      {"back in the foreground", [&] { appEvent(SDL_APP_DIDENTERFOREGROUND); }, true},
      {"window hidden", [&] { SDL_HideWindow(sdlWindow); }, false},
      {"window shown again", [&] { SDL_ShowWindow(sdlWindow); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    window_->PumpEvents();
    long before = window_->framesShown();
    window_->Render();
    EXPECT_EQ(window_->framesShown() - before, step.drawn ? 1 : 0);
  }
}

TEST_F(WindowTest, EveryMultisamplingChoiceDrawsThePicture) {
  Build(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "fields": {"background": "#0000ff"}}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "Rect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5],
         "sizeDelta": [0, 0]}}, {"type": "Image", "fields": {"color": "#ff0000", "cornerRadius": 0}}]}]}]})");
  engine_->Frame(1 / 60.0);
  auto dir = std::filesystem::temp_directory_path() / ("bb_window_msaa_" + std::to_string(getpid()));
  for (int msaa : {0, 2, 4, WindowOptions::kAutoSamples}) {
    SCOPED_TRACE(msaa);
    window_.reset();
    WindowOptions options = options_;
    options.msaa = msaa;
    std::string why;
    window_ = Window::Open(options, &why);
    ASSERT_NE(window_, nullptr) << why;
    const WindowVideo& video = window_->video();
    EXPECT_FALSE(video.renderer.empty());
    if (msaa == WindowOptions::kAutoSamples) {
      if (IsSoftwareRenderer(video.renderer)) {
        EXPECT_EQ(video.samples, 0);
      }
    } else if (video.samples != 0) {
      EXPECT_GE(video.samples, msaa);  // at least what was asked (llvmpipe has only 4x), else none
    }
    EXPECT_GT(video.refreshRate, 0);

    std::string error;
    auto file = dir / ("shot" + std::to_string(msaa) + ".png");
    ASSERT_TRUE(window_->SaveScreenshot(file, &error)) << error;
    const bbtest::Picture shot(file);
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.width(), 360);
    EXPECT_EQ(shot.height(), 640);
    EXPECT_EQ(shot.Pixel(180, 100), (bbtest::Rgb{255, 0, 0}));
    EXPECT_EQ(shot.Pixel(10, 630), (bbtest::Rgb{0, 0, 255}));
  }
  std::filesystem::remove_all(dir);
}


TEST_F(WindowTest, EachPatternBakesOnceIntoATextureThatRepeatsWithoutASeam) {
  render::PatternTextures patterns;
  std::string error;
  ASSERT_TRUE(patterns.Init(&error)) << error;
  EXPECT_EQ(patterns.Texture(0), 0u);  // no pattern
  EXPECT_EQ(patterns.Texture(render::PatternTextures::kCount + 1), 0u);
  GLuint target = 0;
  glGenFramebuffers(1, &target);
  for (int pattern = 1; pattern <= render::PatternTextures::kCount; ++pattern) {
    SCOPED_TRACE(pattern);
    const GLuint texture = patterns.Texture(pattern);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(patterns.Texture(pattern), texture);  // drawn once, then kept
    const int side = render::PatternTextures::SideOf(pattern);
    std::vector<unsigned char> texels(static_cast<std::size_t>(side) * side * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto at = [&](int x, int y, int channel) {
      return static_cast<int>(texels[(static_cast<std::size_t>(y) * side + x) * 4 + channel]);
    };
    // The step from the last column over to the first, as a neighbour on the floor sees it,
    // is no larger than the steps inside the texture; likewise rows. A pattern that did not
    // repeat with period 1 would show a line at every tile's edge.
    auto step = [&](int x0, int y0, int x1, int y1) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(at(x0, y0, c) - at(x1, y1, c)));
      return d;
    };
    int inside = 0, across = 0;
    long sum = 0;
    for (int i = 0; i < side; ++i) {
      for (int j = 0; j + 1 < side; ++j) inside = std::max({inside, step(j, i, j + 1, i), step(i, j, i, j + 1)});
      across = std::max({across, step(side - 1, i, 0, i), step(i, side - 1, i, 0)});
      for (int j = 0; j < side; ++j) sum += at(j, i, 0) + at(j, i, 1) + at(j, i, 2);
    }
    EXPECT_LE(across, inside);
    EXPECT_GT(sum, 0) << "nothing was drawn";
  }
  glDeleteFramebuffers(1, &target);
  patterns.Release();
}

}  // namespace
}  // namespace bb
