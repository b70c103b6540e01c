/*
 * Answers the game's input queries by reading the one shared InputState, which other code fills. A
 * fixed table pairs names with keys and serves both the lookup by name and the list of valid
 * names.
 */
#include "engine/input/input_state.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace bb {

InputState& InputState::Current() {
  static InputState state;
  return state;
}

namespace {
constexpr std::pair<std::string_view, Key> kNames[] = {
    {"left", Key::Left},     {"right", Key::Right}, {"up", Key::Up},       {"down", Key::Down},
    {"a", Key::A},           {"d", Key::D},         {"w", Key::W},         {"s", Key::S},
    {"j", Key::J},           {"k", Key::K},         {"l", Key::L},         {"escape", Key::Escape},
    {"space", Key::Space},   {"enter", Key::Enter}, {"back", Key::Back},   {"f11", Key::F11}};
// Compares the counts, so a key added to the enum without a name here stops the build.
static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count), "every key has a name");
}  // namespace

Key KeyNamed(std::string_view name) {
  for (const auto& [n, key] : kNames)
    if (n == name) return key;
  // Key::Count means "no such key". Check for it before calling GetKey or GetKeyDown, whose arrays
  // end just short of that index.
  return Key::Count;
}

std::string_view KeyNames() {
  // Static because the returned view points into it; built on the first call.
  static const std::string names = [] {
    std::string out;
    for (const auto& [n, key] : kNames) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
  }();
  return names;
}

namespace Input {
bool GetKey(Key key) { return InputState::Current().held[static_cast<std::size_t>(key)]; }
bool GetKeyDown(Key key) { return InputState::Current().pressedThisFrame[static_cast<std::size_t>(key)]; }
Vec2 PointerPosition() { return InputState::Current().pointer; }
bool PointerHeld() { return InputState::Current().pointerHeld; }
Vec2 GamepadStick() { return InputState::Current().gamepadStick; }
bool HasFocus() { return InputState::Current().focused; }
}  // namespace Input

}  // namespace bb
