#include "engine/scenes/scene_manager.h"

#include <algorithm>
#include <fstream>

#include "engine/core/recorder.h"
#include "engine/scenes/scene_builder.h"
#include "platform/log.h"

namespace bb {

/// A load waiting for the end of a frame; a background one is parsed on a worker thread while
/// frames go on.
struct SceneManager::PendingLoad : SceneLoad {
  SceneEntry entry;
  bool background = false;
  std::future<nlohmann::json> document;
  bool prepared = false;
  bool done = false;
  float progress() const override { return done ? 1.0f : (prepared ? 0.9f : 0.0f); }
  bool isDone() const override { return done; }
};

SceneManager& SceneManager::Install(Engine& engine, std::filesystem::path scenesDir) {
  return engine.AddSubsystem(std::make_unique<SceneManager>(engine, std::move(scenesDir)));
}

SceneManager* SceneManager::Of(Engine* engine) { return engine ? engine->GetSubsystem<SceneManager>() : nullptr; }

SceneManager::SceneManager(Engine& engine, std::filesystem::path scenesDir)
    : engine_(engine), scenesDir_(std::move(scenesDir)) {
  ScanScenes();
}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown() {
  // A worker still parsing must finish before what it reads goes away.
  for (auto& p : pendingLoads_)
    if (p->document.valid()) p->document.wait();
}

void SceneManager::ScanScenes() {
  catalog_.clear();
  std::error_code ec;
  if (scenesDir_.empty() || !std::filesystem::is_directory(scenesDir_, ec)) return;
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(scenesDir_, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    try {
      std::ifstream in(file);
      auto doc = nlohmann::json::parse(in);
      SceneEntry e;
      e.file = file;
      e.index = doc.at("index").get<int>();
      e.name = doc.value("name", std::string());
      if (FindScene(e.index)) {
        Log::Error("Scene file " + file.string() + ": build index " + std::to_string(e.index) +
                   " is used twice; ignored");
        continue;
      }
      catalog_.push_back(std::move(e));
    } catch (const std::exception& ex) {
      Log::Error("Scene file " + file.string() + " cannot be read: " + ex.what());
    }
  }
}

const SceneEntry* SceneManager::FindScene(int index) const {
  for (auto& e : catalog_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* SceneManager::FindScene(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (auto& e : catalog_)
    if (e.name == name) return &e;
  return nullptr;
}

std::shared_ptr<const SceneLoad> SceneManager::RequestLoad(const SceneEntry& entry, bool background) {
  for (auto& p : pendingLoads_)
    if (p->entry.index == entry.index && !p->done) return p;  // one load per pending target
  auto load = std::make_shared<PendingLoad>();
  load->entry = entry;
  load->background = background;
  if (background) {
    std::filesystem::path file = entry.file;
    load->document = std::async(std::launch::async, [file] { return SceneBuilder::ReadDocument(file); });
  }
  pendingLoads_.push_back(load);
  Recorder::Emit({{"kind", "scene_load"}, {"target", entry.name.empty() ? std::to_string(entry.index) : entry.name},
                  {"mode", background ? "background" : "now"}});
  return load;
}

void SceneManager::Run(Phase, float) {
  if (pendingLoads_.empty()) return;
  auto load = pendingLoads_.front();
  nlohmann::json document;
  if (load->background) {
    if (!load->prepared) {
      if (load->document.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      // Prepared scenes switch on a later frame, as a phone's loader would, so a loading bar
      // shows 0.9 for at least one frame.
      load->prepared = true;
      return;
    }
    try {
      document = load->document.get();
    } catch (const std::exception& e) {
      Log::Error(std::string("Scene load failed: ") + e.what());
      load->done = true;
      pendingLoads_.erase(pendingLoads_.begin());
      return;
    }
  } else {
    try {
      document = SceneBuilder::ReadDocument(load->entry.file);
    } catch (const std::exception& e) {
      Log::Error(std::string("Scene load failed: ") + e.what());
      load->done = true;
      pendingLoads_.erase(pendingLoads_.begin());
      return;
    }
  }
  pendingLoads_.erase(pendingLoads_.begin());
  SwitchTo(load->entry, &document);
  load->done = true;
}

bool SceneManager::SwitchTo(const SceneEntry& entry, const nlohmann::json* document) {
  // The new scene is built first, without hooks: a scene file that does not build is reported
  // and the old scene goes on as it was. Its references see only its own objects and those
  // kept across loads, never the objects about to go.
  std::vector<GameObject*> fresh;
  if (document) {
    engine_.BeginBuilding();
    try {
      fresh = SceneBuilder(engine_, entry.file.string(), SceneBuilder::Outside::SurvivorsOnly).Build(*document);
    } catch (const std::exception& e) {
      engine_.EndBuilding();
      Log::Error(e.what());
      engine_.RunDestroys();  // releases what was half built
      return false;
    }
    engine_.EndBuilding();
  }
  std::vector<GameObject*> roots;
  for (GameObject* o : engine_.Objects())
    if (!o->transform().parent() && !o->survivesSceneLoads() &&
        std::find(fresh.begin(), fresh.end(), o) == fresh.end())
      roots.push_back(o);
  for (GameObject* root : roots) engine_.TearDown(*root);
  engine_.RunDestroys();
  activeIndex_ = entry.index;
  activeName_ = entry.name;
  for (GameObject* root : fresh)
    if (root->activeInHierarchy()) engine_.ActivateSubtree(*root);
  return true;
}

bool SceneManager::LoadSceneNow(int index) {
  const SceneEntry* entry = FindScene(index);
  if (!entry) {
    SceneEntry empty;
    empty.index = index;
    SwitchTo(empty, nullptr);
    return true;
  }
  nlohmann::json document;
  try {
    document = SceneBuilder::ReadDocument(entry->file);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    SceneEntry empty;
    empty.index = index;
    empty.name = entry->name;
    SwitchTo(empty, nullptr);
    return false;
  }
  if (SwitchTo(*entry, &document)) return true;
  // At start-up there is no old scene to keep: go on in an empty one, the error logged.
  SceneEntry empty;
  empty.index = index;
  empty.name = entry->name;
  SwitchTo(empty, nullptr);
  return false;
}

void SceneManager::BuildObjects(const nlohmann::json& document, const std::string& source) {
  engine_.BeginBuilding();
  std::vector<GameObject*> roots;
  try {
    roots = SceneBuilder(engine_, source).Build(document);
  } catch (...) {
    engine_.EndBuilding();
    throw;
  }
  engine_.EndBuilding();
  for (GameObject* root : roots)
    if (root->activeInHierarchy()) engine_.ActivateSubtree(*root);
}

GameObject* SceneManager::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  engine_.BeginBuilding();
  GameObject* copy = nullptr;
  try {
    copy = SceneBuilder(engine_, "copy of '" + original.name() + "'").Copy(original);
  } catch (const std::exception& e) {
    engine_.EndBuilding();
    Log::Error(e.what());
    return nullptr;
  }
  if (parent) copy->transform().SetParent(parent, false);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  engine_.EndBuilding();
  if (copy->activeInHierarchy()) engine_.ActivateSubtree(*copy);
  return copy;
}

}  // namespace bb
