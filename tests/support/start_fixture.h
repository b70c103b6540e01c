#pragma once
// The front end's start screens in process: a headless engine with the outside-service
// stand-ins (services_fixture.h), the front-end and match types registered, a fresh preference
// store per test, small builders for the objects the screens work on, and scene documents for
// the tests that go through real scene loads.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "frontend/frontend_types.h"
#include "frontend/music_manager.h"
#include "match/match_types.h"
#include "platform/audio.h"
#include "platform/objects.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/services_fixture.h"

namespace bb::test {

using Strings = std::vector<std::string>;
/// Stored integers by key; nullopt for a key that is absent.
using Stored = std::map<std::string, std::optional<int>>;

/// Scene documents as the scene files hold them.
namespace doc {
using nlohmann::json;

inline json Component(const std::string& type, json fields = json::object()) {
  return {{"type", type}, {"fields", std::move(fields)}};
}
inline json Object(const std::string& name, json components = json::array(), json children = json::array(),
                   bool active = true) {
  // A braced {} arrives as null: no components, no children.
  if (components.is_null()) components = json::array();
  json o = {{"name", name}, {"components", std::move(components)}};
  if (!children.is_null() && !children.empty()) o["children"] = std::move(children);
  if (!active) o["active"] = false;
  return o;
}
inline json Scene(int index, const std::string& name, json objects) {
  return {{"format", 1}, {"index", index}, {"name", name}, {"objects", std::move(objects)}};
}
/// A music player as the first scene holds it: a looping source of `clip` and the MusicManager.
inline json MusicPlayer(const std::string& name, const std::string& clip) {
  return Object(name, {Component("AudioSource", {{"clip", clip}, {"loop", true}}), Component("MusicManager")});
}
}  // namespace doc

class FrontendTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    RegisterFrontendTypes();
    RegisterMatchTypes();
    store_ = PrefStore::OpenInMemory();
    SetCurrentPrefStore(store_.get());
  }
  void TearDown() override {
    ServicesTest::TearDown();
    SetCurrentPrefStore(nullptr);
    store_.reset();
  }

  /// The stand-ins and the engine, with background loads in lockstep as headless runs of the
  /// app have them: a load asked for in one frame switches two frames later, every time.
  void Boot() {
    ServicesTest::Boot();
    scenes().SetLockstep(true);
  }

  /// The app's music player: a looping source of `clip` and the MusicManager, on an object
  /// named `name`.
  MusicManager* MakeMusicPlayer(const std::string& name = "MusicManager", const std::string& clip = "menu music") {
    GameObject* o = GameObject::Create(name);
    AudioSource* source = o->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    return o->AddComponent<MusicManager>();
  }

  /// A plain object, active or not, under `parent` when given.
  static GameObject* Plain(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent, active);
  }

  /// Any object of the world by name or path, active or not (null when there is none).
  GameObject* At(const std::string& path) { return engine().FindAny(path); }
  /// Whether the object at `path` is active in hierarchy; fails the test when there is none.
  bool Shown(const std::string& path) {
    GameObject* o = At(path);
    EXPECT_NE(o, nullptr) << "no object " << path;
    return o && o->activeInHierarchy();
  }

  /// Loads the scene with this build index at once and runs its first frame.
  void Open(int index) {
    ASSERT_TRUE(scenes().LoadSceneNow(index)) << ErrorText();
    Frames(1);
  }

  /// The stored integers of `keys`.
  static Stored Read(const Strings& keys) {
    Stored out;
    for (const std::string& k : keys) out[k] = Prefs::HasKey(k) ? std::optional<int>(Prefs::GetInt(k)) : std::nullopt;
    return out;
  }
  /// Every key in the store, sorted.
  Strings StoredKeys() const {
    Strings out;
    for (const PrefStore::Entry& e : store_->All()) out.push_back(e.key);
    return out;
  }
  /// Empties the store (between the cases of a table).
  void ClearStore() {
    for (const std::string& key : StoredKeys()) Prefs::DeleteKey(key);
  }

  /// The sound events among `from`: the source's name, with " stop" for a stop.
  static Strings Sounds(const std::vector<nlohmann::json>& from) {
    Strings out;
    for (const auto& r : OfKind(from, "sound"))
      out.push_back(r["source"].get<std::string>() + (r.value("stop", false) ? " stop" : ""));
    return out;
  }

  /// The scene loads among `from`: "target mode".
  static Strings Loads(const std::vector<nlohmann::json>& from) {
    Strings out;
    for (const auto& r : OfKind(from, "scene_load"))
      out.push_back(r["target"].get<std::string>() + " " + r["mode"].get<std::string>());
    return out;
  }

  /// The addresses opened among `from`.
  static Strings Urls(const std::vector<nlohmann::json>& from) {
    Strings out;
    for (const auto& r : OfKind(from, "url")) out.push_back(r["address"]);
    return out;
  }

  /// The review requests among `from` ("flow", "launch").
  static Strings ReviewRequests(const std::vector<nlohmann::json>& from) {
    Strings out;
    for (const auto& r : OfKind(from, "review")) out.push_back(r["request"]);
    return out;
  }

  /// Error lines among `from`.
  static Strings ErrorLines(const std::vector<nlohmann::json>& from) {
    Strings out;
    for (const auto& r : OfKind(from, "log"))
      if (r["level"] == "error") out.push_back(r["text"]);
    return out;
  }
  /// Every error line of the test so far, one a line (for failure messages).
  std::string ErrorText() {
    Take();
    std::string out;
    for (const std::string& line : ErrorLines(records)) out += line + "\n";
    return out;
  }

  /// How many delayed calls of `operation` are pending.
  int Pending(const std::string& operation) {
    int n = 0;
    for (const auto& invoke : engine().scheduler().invokes())
      n += invoke.operation == operation && !invoke.component.expired();
    return n;
  }

 private:
  std::unique_ptr<PrefStore> store_;
};

}  // namespace bb::test
