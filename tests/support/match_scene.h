#pragma once
// The small arenas that the match scenarios write for the real binary: a jungle arena (build
// index 2, "Gameplay") or a city arena (index 4) with the match manager, its panels as plain
// objects, the cameras, three characters, layouts holding rivals, and a hub scene from which
// the scenario enters the arena once the analytics service is ready (so "Level Started" is
// not lost to a service still starting).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace bbtest::match {

using nlohmann::json;
namespace arena = bbtest::arena;

/// Build index of the hub scene that leads into the arena.
inline constexpr int kHub = 9;

/// Where every character stands, facing +Z.
inline const json kPlayerAt = {2, 0.5, -3};

/// A plain panel object, inactive unless told.
inline json Panel(const std::string& name, bool active = false) {
  json o = arena::Object(name, {});
  o["active"] = active;
  return o;
}

/// Character `k`: a fighter with its own health bar (0..100, full) as the child "Bar" and the
/// bar's fill image "Bar/Fill"; inactive, as the manager switches on the chosen one.
inline json Character(int k, bool active = false) {
  const std::string name = "Character" + std::to_string(k);
  json bar = arena::Object("Bar", {arena::Component("Slider", {{"minValue", 0}, {"maxValue", 100}, {"value", 100}})});
  bar["children"] = json::array({arena::Object("Fill", {arena::Component("Image")})});
  json move = {{"js", "Joystick"},      {"rb", name},
               {"animator", name},      {"Walkspeed", 4},
               {"HealthBar", name + "/Bar"}, {"Fill", name + "/Bar/Fill"},
               {"HealhtBarGradient", json::array({{{"time", 0}, {"color", {1, 0, 0}}}, {{"time", 1}, {"color", {0, 1, 0}}}})}};
  json body = {{"useGravity", false}, {"freezeRotationX", true}, {"freezeRotationY", true}, {"freezeRotationZ", true}};
  json o = arena::Object(name, {arena::Component("Rigidbody", body), arena::Component("SphereCollider", {{"radius", 0.5}}),
                                arena::Component("Animator", {{"controller", "player"}}),
                                arena::Component("PlayerMovement", move)});
  o["tag"] = "Player";
  o["layer"] = arena::kPlayerLayer;
  o["position"] = kPlayerAt;
  o["active"] = active;
  o["children"] = json::array({bar});
  return o;
}

/// A rival that stands still (it sees nothing), with a health bar "Health" that the city
/// manager reads; `path` is its full path in the scene, `health` the bar's value.
inline json StandingRival(const std::string& name, const std::string& path, const json& position, double health = 100) {
  json bar = arena::Object("Health", {arena::Component("Slider", {{"minValue", -100}, {"maxValue", 100}, {"value", health}})});
  json o = arena::Rival(position, {{"SightRange", 0}, {"AttackRanger", 0}, {"Range", 0}, {"EnemyHealth", path + "/Health"}}, 0);
  o["name"] = name;
  o["children"] = json::array({bar});
  // Its agent is its own: the builder names the default rival.
  o["components"][0] = arena::Component("NavMeshAgent", {{"speed", 0}});
  o["components"][2]["fields"]["Agent"] = path;
  return o;
}

/// Layout `i` ("Level<i>", inactive) holding `rivals` standing rivals "Level<i>/Rival<k>".
inline json Layout(const std::string& prefix, int i, int rivals) {
  json o = Panel(prefix + std::to_string(i));
  o["children"] = json::array();
  for (int k = 0; k < rivals; ++k)
    o["children"].push_back(StandingRival("Rival" + std::to_string(k), prefix + std::to_string(i) + "/Rival" + std::to_string(k),
                                          {-10 + 5 * k, 0, 10 + i}));
  return o;
}

/// The knock-out effect: a template tagged "KnockOut", so that its copies can be counted.
inline json DieEffect() {
  json o = arena::Object("DieEffect", {});
  o["tag"] = "KnockOut";
  o["template"] = true;
  return o;
}

/// Panels, cameras, sound, ring and label that both managers name, as scene objects.
inline std::vector<json> SharedObjects() {
  json endCamera = arena::Object("EndCamera", {arena::Component("VirtualCamera", {{"Priority", 5}})});
  return {arena::Ground(),
          arena::Joystick(),
          arena::Object("GameplayCamera", {arena::Component("VirtualCamera", {{"Priority", 3}})}),
          endCamera,
          Panel("LoadingScreen"),
          Panel("CompletePanel"),
          Panel("RevivePanel"),
          Panel("FailPanel"),
          arena::Object("RewardedTimer", {arena::Component("Text")}),
          DieEffect(),
          arena::Object("Controls", {arena::Component("Canvas")})};
}

/// The jungle manager's scene fields over those objects.
inline json JungleManagerFields(int layouts) {
  json levels = json::array();
  for (int i = 0; i < layouts; ++i) levels.push_back("Level" + std::to_string(i));
  return {{"playerPrefab", {"Character0", "Character1", "Character2", "Character3"}},
          {"DieEffectForEnemey", "DieEffect"},
          {"levels", levels},
          {"loadingScreen", "LoadingScreen"},
          {"CompletePannel", "CompletePanel"},
          {"RevivePanel", "RevivePanel"},
          {"RewardedTimer", "RewardedTimer"},
          {"RateUsPanel", "RateUsPanel"},
          {"winning", "WinSound"},
          {"gameplayCamera", "GameplayCamera"},
          {"endCamera", "EndCamera"},
          {"EndCamera", "EndCamera"},
          {"confeti", {"Confetti0", "Confetti1", "Confetti2"}},
          {"healthpanel", "HealthPanel"},
          {"coinsrewared", "CoinsPanel"},
          {"Gameplaycontrols", "Controls"},
          {"failPanel", "FailPanel"},
          {"fillerImage", "Ring"},
          {"doublegot", "DoubleGot"},
          {"storePage", "https://store.example/bananabrawl"}};
}

/// The jungle arena as file "02_gameplay.json" (replacing the shipped one in the copy):
/// `layouts` layouts of `rivals` rivals each, the manager with `manager` over its fields, and
/// `extra` objects at the end.
inline SceneFile JungleArena(int layouts, int rivals, const json& manager = json::object(),
                             const std::vector<json>& extra = {}, int index = 2) {
  std::vector<json> objects = SharedObjects();
  for (const char* panel : {"RateUsPanel", "HealthPanel", "CoinsPanel", "DoubleGot"}) objects.push_back(Panel(panel));
  objects.push_back(arena::Object("Ring", {arena::Component("Image", {{"fillAmount", 1}, {"filled", true}})}));
  objects.push_back(arena::Object("WinSound", {arena::Component("AudioSource", {{"clip", "victory"}})}));
  for (int k = 0; k < 3; ++k)
    objects.push_back(arena::Object("Confetti" + std::to_string(k),
                                    {arena::Component("ParticleSystem", {{"preset", "confetti"}, {"playOnAwake", false}})}));
  for (int k = 0; k < 4; ++k) objects.push_back(Character(k));
  for (int i = 0; i < layouts; ++i) objects.push_back(Layout("Level", i, rivals));
  json fields = JungleManagerFields(layouts);
  fields.merge_patch(manager);
  objects.push_back(arena::Object("GameManager", {arena::Component("GameManager", fields)}));
  for (const json& o : extra) objects.push_back(o);
  const std::string file = index == 3 ? "03_tutorial.json" : "02_gameplay.json";
  return {file, arena::SceneText(index, index == 3 ? "Tutorial" : "Gameplay", objects)};
}

/// The city arena as "04_city.json": its own player (character 0, placed active), `layouts`
/// city layouts of `rivals` rivals, and the city manager with `manager` over its fields.
inline SceneFile CityArena(int layouts, int rivals, const json& manager = json::object(),
                           const std::vector<json>& extra = {}) {
  std::vector<json> objects = SharedObjects();
  objects.push_back(Panel("Level2Panel"));
  json player = Character(0, true);
  player["children"].push_back(arena::Object("Skin", {arena::Component("MeshRenderer", {{"shape", "sphere"}})}));
  objects.push_back(player);
  json levels = json::array();
  for (int i = 0; i < layouts; ++i) {
    objects.push_back(Layout("CityLevel", i, rivals));
    levels.push_back("CityLevel" + std::to_string(i));
  }
  json fields = {{"DieEffectForEnemey", "DieEffect"},
                 {"Citylevels", levels},
                 {"loadingScreen", "LoadingScreen"},
                 {"CompletePannel", "CompletePanel"},
                 {"RevivePanel", "RevivePanel"},
                 {"RewardedTimer", "RewardedTimer"},
                 {"Level2panel", "Level2Panel"},
                 {"gameplayCamera", "GameplayCamera"},
                 {"endCamera", "EndCamera"},
                 {"EndCamera", "EndCamera"},
                 {"playerRenderers", {"Character0/Skin"}},
                 {"materials", json::array({{{"name", "Sunny"}, {"color", {1, 0.8, 0.2}}},
                                            {{"name", "Night"}, {"color", {0.1, 0.1, 0.3}}}})},
                 {"failPanel", "FailPanel"}};
  fields.merge_patch(manager);
  objects.push_back(arena::Object("CityGameManager", {arena::Component("CityGameManager", fields)}));
  for (const json& o : extra) objects.push_back(o);
  return {"04_city.json", arena::SceneText(4, "City", objects)};
}

/// The hub ("09_hub.json"): a link into the arena at `index`, opened by the scenario.
inline SceneFile Hub(int index = 2) {
  return {"09_hub.json",
          arena::SceneText(kHub, "Hub", {arena::Object("Door", {arena::Component("SceneLink", {{"scene", index}, {"background", false}})})})};
}

/// A scenario that starts in the hub with `prefs`, waits for the analytics service (and, with
/// `ads`, for a loaded rewarded video), enters the arena, lets it start and runs `steps`.
inline json Scenario(const json& prefs, const json& steps, bool ads = false) {
  json all = json::array();
  all.push_back({{"until", "AnalyticsInitialization.analyticsInitialized == true"}, {"timeout", 5}});
  if (ads) {
    all.push_back({{"call", "AdsManagerWrapper.initialize"}, {"args", {false}}});
    all.push_back({{"until", "AdsManagerWrapper.IsRewardedVideoAvailable == true"}, {"timeout", 5}});
  }
  all.push_back({{"call", "SceneLink.Open"}});
  all.push_back({{"frames", 2}});
  all.push_back({{"snapshot", "entered"}});
  for (const auto& s : steps) all.push_back(s);
  return {{"seed", 7},
          {"prefs", prefs},
          {"services", {{"ads", {{"fill", true}, {"watch", "complete"}, {"video_seconds", 0.2}}},
                        {"analytics", {{"dependencies", "available"}, {"check_delay", 0.1}}}}},
          {"scene", kHub},
          {"steps", all}};
}

/// Events of `kind` in a snapshot.
inline std::vector<json> OfKind(const json& snapshot, const std::string& kind) {
  std::vector<json> out;
  for (const auto& e : snapshot["events"])
    if (e["kind"] == kind) out.push_back(e);
  return out;
}

/// Names of the analytics events in a snapshot, in order.
inline std::vector<std::string> AnalyticsNames(const json& snapshot) {
  std::vector<std::string> out;
  for (const auto& e : OfKind(snapshot, "analytics")) out.push_back(e["name"]);
  return out;
}

/// How many log lines at `level` read exactly `text`.
inline int LogLines(const json& snapshot, const std::string& level, const std::string& text) {
  int n = 0;
  for (const auto& e : OfKind(snapshot, "log"))
    if (e["level"] == level && e["text"] == text) ++n;
  return n;
}

/// How many running routines of this name the snapshot lists.
inline int Running(const json& snapshot, const std::string& routine) {
  int n = 0;
  for (const auto& r : snapshot["routines"])
    if (r["routine"] == routine) ++n;
  return n;
}

}  // namespace bbtest::match
