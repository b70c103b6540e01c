#pragma once
/// What the autoplay bot sees of a frame, as a player would: where the fighters and bananas
/// are, the health bars over them, and which buttons and panels are shown.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace bb {
class Button;
class Engine;
class GameObject;
}  // namespace bb

namespace bb::autoplay {

/// The distance of two points on the ground (heights left out).
float Flat(Vec3 a, Vec3 b);

/// The shown, pressable button named `name` somewhere under `root` (itself included).
Button* ShownUnder(GameObject* root, std::string_view name);

/// What a player sees this frame.
struct View {
  GameObject* player = nullptr;
  float health = 1;
  struct Rival {
    GameObject* object;
    float health;
  };
  std::vector<Rival> rivals;
  std::vector<Vec3> bananas;
  /// The pickup labels shown over the player now.
  bool bananaLabel = false, bunchLabel = false;
  /// A loading screen covers the arena: the next scene is on its way.
  bool loading = false;
  /// The on-screen joystick is shown (the arena hides its controls once a level is won).
  bool stick = false;
  /// The buttons shown now, by object name (the topmost of a name wins; names are unique
  /// enough on one screen).
  std::unordered_map<std::string, Button*> buttons;

  Button* Shown(std::string_view name) const {
    auto it = buttons.find(std::string(name));
    return it == buttons.end() ? nullptr : it->second;
  }
};

/// The frame as the bot sees it.
View Look(Engine& engine);

}  // namespace bb::autoplay
