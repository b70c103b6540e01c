#pragma once
// The pieces of the small arenas that the fighter scenarios write for the real binary: the
// ground, the joystick, the player's fighter, the action buttons wired to UI_Controls, rivals
// and walls, as scene-file objects.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bbtest::arena {

using nlohmann::json;

/// Layer of the walkable ground and of the player's fighter, and their masks.
inline constexpr int kGroundLayer = 3;
inline constexpr int kPlayerLayer = 8;
inline constexpr int kGroundMask = 1 << kGroundLayer;
inline constexpr int kPlayerMask = 1 << kPlayerLayer;

/// A scene file's text: build index, name and objects.
inline std::string SceneText(int index, const std::string& name, const std::vector<json>& objects) {
  json scene = json::object();
  scene["format"] = 1;
  scene["index"] = index;
  scene["name"] = name;
  scene["objects"] = objects;
  return scene.dump();
}

/// One component entry of a scene object.
inline json Component(const std::string& type, const json& fields = json::object()) {
  json c = json::object();
  c["type"] = type;
  if (!fields.empty()) c["fields"] = fields;
  return c;
}

/// A scene object named `name` with `components`.
inline json Object(const std::string& name, const std::vector<json>& components) {
  json o = json::object();
  o["name"] = name;
  o["components"] = components;
  return o;
}

/// A 60 x 60 walkable ground on the ground layer whose top lies at y = 0.
inline json Ground() {
  json o = Object("Ground", {Component("NavMeshSurface", {{"size", {60, 1, 60}}}),
                             Component("MeshCollider", {{"size", {60, 1, 60}}})});
  o["layer"] = kGroundLayer;
  o["position"] = {0, -0.5, 0};
  return o;
}

/// The on-screen joystick without a dead zone, so a stick deflection reads as given.
inline json Joystick() { return Object("Joystick", {Component("Joystick", {{"deadZone", 0}})}); }

/// The action buttons' handler object, "Controls".
inline json Controls() { return Object("Controls", {Component("UI_Controls")}); }

/// An on-screen button whose tap calls UI_Controls `op` on "Controls"; `image` (a sprite name)
/// gives it an Image first, as the upper-punch button has.
inline json ActionButton(const std::string& name, const std::string& op, bool active = true,
                         const std::string& image = "") {
  json handler = json::object();
  handler["target"] = "Controls";
  handler["component"] = "UI_Controls";
  handler["op"] = op;
  json button = json::object();
  button["onClick"] = json::array({handler});
  std::vector<json> components;
  if (!image.empty()) components.push_back(Component("Image", {{"sprite", image}}));
  components.push_back(Component("Button", button));
  json o = Object(name, components);
  o["active"] = active;
  return o;
}

/// The player's fighter "player" on the player layer: a body without gravity that does not
/// tip over, a sphere collider, the "player" controller and PlayerMovement with `movement`
/// over its defaults (joystick, body, controller, Walkspeed 4). With `forms` it also grows:
/// one child per form (the first shown) and Enavling_Chracter with `growth` over the forms.
inline json Player(const json& movement = json::object(), const std::vector<std::string>& forms = {},
                   const json& growth = json::object(), const json& position = json::array({0, 0.5, 0})) {
  json move = {{"js", "Joystick"}, {"rb", "player"}, {"animator", "player"}, {"Walkspeed", 4}};
  if (movement.is_object()) move.merge_patch(movement);  // `{}` arrives as null: nothing to add
  json body = {{"useGravity", false}, {"freezeRotationX", true}, {"freezeRotationY", true}, {"freezeRotationZ", true}};
  std::vector<json> components = {Component("Rigidbody", body), Component("SphereCollider", {{"radius", 0.5}}),
                                  Component("Animator", {{"controller", "player"}}), Component("PlayerMovement", move)};
  json children = json::array();
  if (!forms.empty()) {
    json grow = json::object();
    grow["chracters"] = json::array();
    for (std::size_t i = 0; i < forms.size(); ++i) {
      grow["chracters"].push_back("player/" + forms[i]);
      json child = json::object();
      child["name"] = forms[i];
      child["active"] = i == 0;
      children.push_back(child);
    }
    if (growth.is_object()) grow.merge_patch(growth);
    components.push_back(Component("Enavling_Chracter", grow));
  }
  json o = Object("player", components);
  o["tag"] = "Player";
  o["layer"] = kPlayerLayer;
  o["position"] = position;
  o["children"] = children;
  return o;
}

/// A rival "Rival" at `position` walking at `speed`, whose Enemy_Script has `fields` over the
/// arena's layers.
inline json Rival(const json& position, const json& fields, double speed) {
  json script = {{"Agent", "Rival"}, {"groundLayer", kGroundMask}, {"PlayerLayer", kPlayerMask}};
  if (fields.is_object()) script.merge_patch(fields);
  json o = Object("Rival", {Component("NavMeshAgent", {{"speed", speed}}),
                            Component("Animator", {{"controller", "rival"}}), Component("Enemy_Script", script)});
  o["tag"] = "Enemy";
  o["position"] = position;
  return o;
}

/// A solid wall: a static box collider and the navigation obstacle of the same box.
inline json Wall(const json& position, const json& size) {
  json o = Object("Wall", {Component("BoxCollider", {{"size", size}}), Component("NavMeshObstacle", {{"size", size}})});
  o["position"] = position;
  return o;
}

}  // namespace bbtest::arena
