// Events: SDL's mouse, touch, keyboard and gamepad turned into the engine's input state and
// the widgets' pointer events.
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <optional>

#include "engine/input/input_state.h"
#include "engine/ui/ui_layout.h"
#include "engine/window/window_state.h"

namespace bb {
namespace {

std::optional<Key> KeyOf(SDL_Scancode code) {
  // Scancodes: the keys' places, so WASD stays under the left hand on any layout.
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_J: return Key::J;
    case SDL_SCANCODE_K: return Key::K;
    case SDL_SCANCODE_L: return Key::L;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;  // a phone's back button
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_F11: return Key::F11;
    default: return std::nullopt;
  }
}

/// Pad buttons as the keys they stand for: A punch (and, on a screen or panel, Enter: the
/// punch button is beneath every panel, so it never answers both), X upper punch, Y power-up,
/// B back, Start Space, the d-pad the arrows.
std::optional<Key> KeyOf(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::J;
    case SDL_CONTROLLER_BUTTON_X: return Key::K;
    case SDL_CONTROLLER_BUTTON_Y: return Key::L;
    case SDL_CONTROLLER_BUTTON_B: return Key::Back;
    case SDL_CONTROLLER_BUTTON_START: return Key::Space;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return std::nullopt;
  }
}

/// Hands `e` to ImGui for the developer tools' widgets; true when the game must not see it:
/// a press or a move over one of their windows, a key while a field of theirs takes the keys.
/// A release always reaches the game, so nothing it holds stays held.
bool TakenByOverlay(Window::State& s, const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID)
    s.overlayPointer = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
  if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which != SDL_TOUCH_MOUSEID)
    s.overlayPointer = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: return io.WantCaptureMouse;
    case SDL_MOUSEMOTION: return io.WantCaptureMouse && !s.mouseHeld;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

// Scales a raw axis reading to -1..1. The raw range is lopsided: -32768 / 32767 falls just below
// -1, so the clamp brings it back.
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
  return v < -1 ? -1 : (v > 1 ? 1 : v);
}

}  // namespace

// Takes a device index, which is only a position in SDL's current list. The instance id stored
// here stays with the pad while it is connected, and it is what later button and removal events
// carry. While one pad is open, further ones are ignored.
void Window::State::OpenController(int deviceIndex) {
  if (controller || !SDL_IsGameController(deviceIndex)) return;
  controller = SDL_GameControllerOpen(deviceIndex);
  if (controller) controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

// A closed pad sends no more button releases, so its held keys are cleared here or they would stay
// down. The id goes back to -1, which no connected pad has.
void Window::State::CloseController() {
  if (controller) SDL_GameControllerClose(controller);
  controller = nullptr;
  controllerId = -1;
  gamepad.fill(false);
}

bool Window::PumpEvents() {
  State& s = *state_;
  InputState& input = InputState::Current();
  input.EndFrame();
  s.wentDown.fill(false);
  bool open = true;
  auto pointerDown = [&](Vec2 p) {
    input.pointer = p;
    input.pointerHeld = true;
    UiLayout::PointerDown(p);
  };
  auto pointerMove = [&](Vec2 p) {
    input.pointer = p;
    if (input.pointerHeld) UiLayout::PointerMove(p);
  };
  auto pointerUp = [&](Vec2 p) {
    input.pointer = p;
    input.pointerHeld = false;
    UiLayout::PointerUp(p);
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (s.overlay && TakenByOverlay(s, e)) continue;
    switch (e.type) {
      case SDL_APP_WILLENTERBACKGROUND: s.appPaused = true; break;
      case SDL_APP_DIDENTERFOREGROUND: s.appPaused = false; break;
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.UpdateCanvasHeight();
        if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) s.UpdateRefreshRate();  // moved to another screen
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          s.keyboard.fill(false);  // no stuck keys
          input.focused = false;   // an arena pauses, as in the background
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.focused = true;
        // A minimised desktop window, or a page gone hidden (another tab, the phone's home
        // screen), is the phone's app in the background.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) s.appPaused = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) s.appPaused = false;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) SetFullscreen(!fullscreen());
        if (auto k = KeyOf(e.key.keysym.scancode)) {
          s.keyboard[static_cast<std::size_t>(*k)] = down;
          if (down && !e.key.repeat) s.wentDown[static_cast<std::size_t>(*k)] = true;
        }
        break;
      }
      // Touches arrive as finger events; SDL's mouse copies of them are skipped.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !s.fingerHeld) {
          s.mouseHeld = true;
          pointerDown(s.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !s.fingerHeld)
          pointerMove(s.ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && s.mouseHeld) {
          s.mouseHeld = false;
          pointerUp(s.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      // The first finger down is the game's pointer until it lifts. Fingers put down beside it
      // reach the interface each on a pointer of its own (a thumb on the joystick, another on
      // a button); past the interface's count they are left out.
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 p = s.FingerToCanvas(e.tfinger.x, e.tfinger.y);
        auto other = std::find_if(s.otherFingers.begin(), s.otherFingers.end(),
                                  [&](const auto& f) { return f.first == e.tfinger.fingerId; });
        if (e.type == SDL_FINGERDOWN && !s.fingerHeld && !s.mouseHeld) {
          s.fingerHeld = true;
          s.finger = e.tfinger.fingerId;
          pointerDown(p);
        } else if (s.fingerHeld && e.tfinger.fingerId == s.finger) {
          if (e.type == SDL_FINGERMOTION) pointerMove(p);
          if (e.type == SDL_FINGERUP) {
            s.fingerHeld = false;
            pointerUp(p);
          }
        } else if (other != s.otherFingers.end()) {
          if (e.type == SDL_FINGERMOTION) UiLayout::PointerMove(p, other->second);
          if (e.type == SDL_FINGERUP) {
            UiLayout::PointerUp(p, other->second);
            s.otherFingers.erase(other);
          }
        } else if (e.type == SDL_FINGERDOWN && !s.mouseHeld) {
          for (int slot = 1; slot < UiLayout::kPointers; ++slot) {
            if (std::none_of(s.otherFingers.begin(), s.otherFingers.end(), [&](const auto& f) { return f.second == slot; })) {
              s.otherFingers.emplace_back(e.tfinger.fingerId, slot);
              UiLayout::PointerDown(p, slot);
              break;
            }
          }
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        s.OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which == s.controllerId) {
          s.CloseController();
          for (int i = 0; i < SDL_NumJoysticks() && !s.controller; ++i) s.OpenController(i);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which == s.controllerId)
          if (auto k = KeyOf(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            for (Key key : {*k, *k == Key::J ? Key::Enter : *k}) {
              s.gamepad[static_cast<std::size_t>(key)] = down;
              if (down) s.wentDown[static_cast<std::size_t>(key)] = true;
            }
          }
        break;
      default:
        break;
    }
  }

  for (std::size_t i = 0; i < s.keyboard.size(); ++i) {
    input.SetKey(static_cast<Key>(i), s.keyboard[i] || s.gamepad[i]);
    // Down and up again before this frame (a quick tap, or a slow frame): it was pressed all
    // the same, and a let-go-and-pressed-again key is a new press.
    if (s.wentDown[i]) input.Press(static_cast<Key>(i));
  }
  // The widgets answer the keys in the frame's input phase (UiLayout::MakeKeySubsystem), as
  // they do in a headless run.
  // Stick up is +y, as the on-screen joystick reports it.
  input.gamepadStick = s.controller ? Vec2{Axis(s.controller, SDL_CONTROLLER_AXIS_LEFTX),
                                           -Axis(s.controller, SDL_CONTROLLER_AXIS_LEFTY)}
                                    : Vec2{};
  return open;
}

}  // namespace bb
