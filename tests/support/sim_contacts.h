#pragma once
// The pieces of the contact scenarios' arenas: health bars, effect templates, sounds, bananas,
// fists and pickups with their tags, the match managers and the pickup labels, as scene-file
// objects next to those of sim_arena.h.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/sim_arena.h"

namespace bbtest::contacts {

using nlohmann::json;
using arena::Component;
using arena::Object;

/// Red when empty, yellow half way, green when full.
inline json Gradient() {
  return json::array({{{"time", 0}, {"color", "#ff0000"}}, {{"time", 0.5}, {"color", "#ffff00"}},
                      {{"time", 1}, {"color", "#00ff00"}}});
}

/// A health bar `name` from 0 to 100 holding `value`, with its fill image child "Fill".
inline json HealthBar(const std::string& name, double value = 100) {
  json o = Object(name, {Component("Slider", {{"minValue", 0}, {"maxValue", 100}, {"value", value}})});
  o["children"] = json::array({Object("Fill", {Component("Image")})});
  return o;
}

/// An effect template `name` tagged with its own name (so `tag:NAME` lists its copies) whose
/// burst lives `lifetime` seconds.
inline json EffectTemplate(const std::string& name, double lifetime = 0.5) {
  json o = Object(name, {Component("ParticleSystem", {{"preset", "hit"}, {"lifetime", lifetime}})});
  o["template"] = true;
  o["tag"] = name;
  return o;
}

/// An audio source `name` playing `clip`.
inline json Sound(const std::string& name, const std::string& clip) {
  return Object(name, {Component("AudioSource", {{"clip", clip}})});
}

/// A hidden effect object (the eating effects are shown and hidden, not copied).
inline json HiddenEffect(const std::string& name) {
  json o = Object(name, {});
  o["active"] = false;
  return o;
}

/// A trigger sphere `name` tagged `tag` at `position`.
inline json Trigger(const std::string& name, const std::string& tag, const json& position, double radius = 0.5) {
  json o = Object(name, {Component("SphereCollider", {{"isTrigger", true}, {"radius", radius}})});
  o["tag"] = tag;
  o["position"] = position;
  return o;
}

/// A banana root `name` at `position` whose trigger child carries `tag` ("single_Banana" or "Bunch").
inline json Banana(const std::string& name, const json& position, const std::string& tag = "single_Banana") {
  json o = Object(name, {});
  o["position"] = position;
  json child = Trigger("Trigger", tag, {0, 0, 0});
  child.erase("position");
  o["children"] = json::array({child});
  return o;
}

/// The jungle manager, with the death-effect template `dieEffect` ("" for none).
inline json JungleManager(const std::string& dieEffect = "") {
  json fields = json::object();
  if (!dieEffect.empty()) fields["DieEffectForEnemey"] = dieEffect;
  return Object("GameManager", {Component("GameManager", fields)});
}
inline json CityManager() { return Object("CityGameManager", {Component("CityGameManager")}); }
/// The banana spawner. It scatters its own bananas at scene start; here they fall far below
/// the arena, out of every fighter's reach, so only the test's own bananas are eaten.
inline json Spawner() {
  json spare = Object("Spare", {});
  spare["template"] = true;
  json o = Object("BananaSpawner", {Component("BananaSpawner", {{"SingleBanna", "BananaSpawner/Spare"},
                                                                 {"Bunch_Of_Banana", "BananaSpawner/Spare"},
                                                                 {"PlanSize", {1, 1, 1}}})});
  o["position"] = {0, -100, 0};
  o["children"] = json::array({spare});
  return o;
}
/// The single-banana and bunch pickup labels.
inline json BananaLabel() { return Object("BananaLabel", {Component("TextRotation")}); }
inline json BunchLabel() { return Object("BunchLabel", {Component("TextRotation2")}); }

/// The player of sim_arena.h with a health bar "PlayerBar", its gradient, the contact scene
/// values given in `movement`, the growth component at `size` (one form), and `children`
/// added (fists).
inline json Player(const json& movement, double size, const std::vector<json>& children = {},
                   const json& position = json::array({0, 0.5, 0})) {
  json move = {{"HealthBar", "PlayerBar"}, {"Fill", "PlayerBar/Fill"}, {"HealhtBarGradient", Gradient()}};
  move.merge_patch(movement);
  json o = arena::Player(move, {"Form"}, {{"size", size}}, position);
  for (const json& child : children) o["children"].push_back(child);
  return o;
}

/// A rival `name` that stands where it is put (no patrol reach, no walking speed, no sight), with a
/// body, a trigger sphere, the health bar "<name>Bar" and the Enemy_Script `fields` given.
inline json StandingRival(const std::string& name, const json& position, const json& fields) {
  json script = {{"Range", 0}, {"SightRange", 0.1}, {"AttackRanger", 0.05}, {"EnemyHealth", name + "Bar"},
                 {"fill", name + "Bar/Fill"}, {"healthbarGradient", Gradient()}};
  script.merge_patch(fields);
  json o = arena::Rival(position, script, 0);
  o["name"] = name;
  json body = {{"useGravity", false}, {"drag", 5}, {"freezeRotationX", true}, {"freezeRotationY", true},
               {"freezeRotationZ", true}};
  o["components"].push_back(Component("Rigidbody", body));
  // Centred half a unit up: the agent stands the rival on the ground, where the player's fists
  // are not.
  o["components"].push_back(
      Component("SphereCollider", {{"isTrigger", true}, {"radius", 0.4}, {"center", {0, 0.5, 0}}}));
  // The agent is found by the rival's own name.
  o["components"][2]["fields"]["Agent"] = name;
  return o;
}

/// The events of `kind` in a snapshot.
/// The player's right fist, tagged "Punching": the punch brings it 0.6 units forward.
inline json PunchingFist() {
  json o = Object("FistR", {Component("SphereCollider", {{"isTrigger", true}, {"radius", 0.15}})});
  o["tag"] = "Punching";
  o["position"] = {0, 0, 0.4};
  return o;
}

inline std::vector<json> EventsOf(const json& snapshot, const std::string& kind) {
  std::vector<json> out;
  for (const json& e : snapshot["events"])
    if (e["kind"] == kind) out.push_back(e);
  return out;
}
/// Log lines of a snapshot equal to `text`.
inline int LogLines(const json& snapshot, const std::string& text, const std::string& level = "") {
  int n = 0;
  for (const json& e : EventsOf(snapshot, "log")) n += e["text"] == text && (level.empty() || e["level"] == level);
  return n;
}
inline int ErrorLines(const json& snapshot) {
  int n = 0;
  for (const json& e : EventsOf(snapshot, "log")) n += e["level"] == "error";
  return n;
}
/// Whether an error line is the fight's own. The bare managers of these small arenas say what
/// they lack (panels, layouts, the analytics service); those lines are theirs, not the fighters'.
inline bool FightersError(const std::string& text) {
  // The managers' own lines: what they lack, the analytics events they send (written at error
  // level, as every sent event name is), and the city's material report.
  for (const char* other : {"GameManager:", "CityGameManager:", "No analytics service", "Level Started ",
                            "Level Failed ", "Level Completed ", "playerRenderers "})
    if (text.rfind(other, 0) == 0) return false;
  return text != "0" && text != "True" && text != "False";
}

}  // namespace bbtest::contacts
