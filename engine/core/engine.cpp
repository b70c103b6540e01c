#include "engine/core/engine.h"

#include <algorithm>
#include <fstream>

#include "engine/core/engine_access.h"
#include "engine/core/recorder.h"
#include "engine/scenes/scene_builder.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace bb {
namespace {
Engine* g_current = nullptr;
using EA = EngineAccess;
/// Slack when a timer falls due: delays arrive as floats (0.1f is 0.1000000015), and a timer
/// of 0.1 s at 60 frames per second must fall due in the 6th frame, not the 7th.
constexpr double kDueSlack = 1e-6;
}  // namespace

/// A load waiting for the end of a frame; a background one is parsed on a worker thread while
/// frames go on.
struct Engine::PendingLoad : SceneLoad {
  SceneEntry entry;
  bool background = false;
  std::future<nlohmann::json> document;
  bool prepared = false;
  bool done = false;
  float progress() const override { return done ? 1.0f : (prepared ? 0.9f : 0.0f); }
  bool isDone() const override { return done; }
};

Engine::Engine(Options options) : options_(std::move(options)) {
  previous_ = g_current;
  g_current = this;
  ScanScenes();
}

Engine::~Engine() {
  // Tear down top-level objects in creation order; children go with their parents.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->isDestroyed()) roots.push_back(o.get());
  for (GameObject* root : roots) TearDown(*root);
  for (auto& p : pendingLoads_)
    if (p->document.valid()) p->document.wait();
  objects_.clear();
  if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::Guard(const char* what, const Component* component, const std::function<void()>& fn) {
  GuardHook(what, component, fn);
}

void Engine::ReportFailure(const char* what, const Component* component, std::exception_ptr error) {
  std::string where = what;
  if (component) {
    const std::string& type = component->TypeName();
    where += " of " + (type.empty() ? std::string("a component") : type);
    if (EA::Owner(const_cast<Component&>(*component)))
      where += " on '" + component->gameObject().name() + "'";
  }
  std::string reason = "an exception that is not a std::exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  Log::Error(where + " failed: " + reason);
}

// --- Frame loop ---------------------------------------------------------------------------

void Engine::Frame(double realSeconds) {
  if (!(realSeconds > 0)) realSeconds = 0;  // negative or NaN: a frame that took no time
  ++frame_;
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  deltaTime_ = static_cast<float>(realSeconds * timeScale_);
  realTime_ += realSeconds;
  gameTime_ += realSeconds * timeScale_;

  for (auto& hook : frameStartHooks) Guard("frame start", nullptr, hook);

  physicsAccumulator_ += deltaTime_;
  while (physicsAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
    physicsAccumulator_ -= Time::fixedDeltaTime;
    for (auto& hook : fixedStepHooks) Guard("physics step", nullptr, [&] { hook(Time::fixedDeltaTime); });
  }

  RunStarts();
  RunUpdates(false);
  RunUpdates(true);
  RunRoutines();
  RunInvokes();
  RunDestroys();
  RunSceneSwitch();
}

// The frame steps walk objects by index (hooks may create objects, which wait for the next
// frame) and hold components by plain pointer: a component lives as long as its object, and
// objects are only released at the end of the frame.

void Engine::RunStarts() {
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.activeInHierarchy() || o.isDestroyed()) continue;
    for (std::size_t c = 0; c < EA::Components(o).size(); ++c) {
      Component* comp = EA::Components(o)[c].get();
      if (EA::Started(*comp) || !EA::Enabled(*comp)) continue;
      if (!o.activeInHierarchy()) break;
      EA::Started(*comp) = true;
      GuardHook("Start", comp, [comp] { comp->Start(); });
    }
  }
}

void Engine::RunUpdates(bool late) {
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.isDestroyed()) continue;
    for (std::size_t c = 0; c < EA::Components(o).size(); ++c) {
      if (!o.activeInHierarchy()) break;
      Component* comp = EA::Components(o)[c].get();
      if (!EA::Started(*comp) || !EA::Enabled(*comp)) continue;
      if (late)
        GuardHook("LateUpdate", comp, [comp] { comp->LateUpdate(); });
      else
        GuardHook("Update", comp, [comp] { comp->Update(); });
    }
  }
}

bool Engine::RoutineWaitOver(const Routine::promise_type& p) const {
  switch (p.wait) {
    case WaitKind::ScaledSeconds: return gameTime_ + kDueSlack >= p.until;
    case WaitKind::RealSeconds: return realTime_ + kDueSlack >= p.until;
    case WaitKind::NextFrame: return frame_ > p.frame;
    case WaitKind::None: return true;
  }
  return true;
}

void Engine::RunRoutines() {
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.isDestroyed()) continue;
    for (std::size_t c = 0; c < EA::Components(o).size(); ++c) {
      Component* comp = EA::Components(o)[c].get();
      if (EA::Routines(*comp).empty()) continue;
      // Copy: a routine may start or stop others while it runs.
      std::vector<Routine::Handle> due;
      for (auto h : EA::Routines(*comp))
        if (RoutineWaitOver(h.promise())) due.push_back(h);
      for (auto h : due) {
        auto& list = EA::Routines(*comp);
        if (std::find(list.begin(), list.end(), h) == list.end()) continue;  // stopped meanwhile
        // A routine started meanwhile may reuse a stopped one's frame address: resume only what
        // is really due.
        if (!RoutineWaitOver(h.promise())) continue;
        ResumeRoutine(*comp, h);
      }
    }
  }
}

void Engine::ResumeRoutine(Component& component, Routine::Handle handle) {
  handle.promise().wait = WaitKind::None;
  running_.push_back(handle);
  handle.resume();
  running_.pop_back();
  if (handle.done() && handle.promise().error) {
    ReportFailure("routine", &component, std::exchange(handle.promise().error, nullptr));
  }
  auto& list = EA::Routines(component);
  auto it = std::find(list.begin(), list.end(), handle);
  if (it == list.end()) {
    handle.destroy();  // its object was deactivated while it ran: end it now it is suspended
    return;
  }
  if (handle.done()) {
    list.erase(it);
    handle.destroy();
  }
}

void Engine::StartRoutine(Component& component, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (!EA::Owner(component) || !component.gameObject().activeInHierarchy() || EA::Destroyed(component)) {
    h.destroy();
    return;
  }
  EA::Routines(component).push_back(h);
  ResumeRoutine(component, h);
}

void Engine::StopRoutines(Component& component) {
  auto& list = EA::Routines(component);
  std::vector<Routine::Handle> handles;
  handles.swap(list);
  for (auto h : handles) {
    // A routine that is executing right now is ended by its resumer once it suspends.
    if (std::find(running_.begin(), running_.end(), h) == running_.end()) h.destroy();
  }
}

void Engine::Invoke(Component& component, std::string_view operation, float delay) {
  invokes_.push_back({component.weak_from_this(), std::string(operation), gameTime_ + std::max(0.0f, delay),
                      invokeOrder_++});
}

void Engine::CancelInvoke(const Component& component) {
  std::erase_if(invokes_, [&](const PendingInvoke& p) {
    auto c = p.component.lock();
    return !c || c.get() == &component;
  });
}

bool Engine::IsInvoking(const Component& component, std::string_view operation) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
    auto c = p.component.lock();
    return c && c.get() == &component && p.operation == operation;
  });
}

void Engine::RunInvokes() {
  std::vector<PendingInvoke> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (gameTime_ + kDueSlack >= it->due) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& p : due) {
    auto c = p.component.lock();
    if (!c || EA::Destroyed(*c)) continue;  // dropped with its component
    CallOperation(*c, p.operation);
  }
}

// --- Objects --------------------------------------------------------------------------------

void Engine::Register(std::shared_ptr<GameObject> object) {
  byId_[object->id()] = object;
  objects_.push_back(std::move(object));
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent, bool active) {
  auto object = std::make_shared<GameObject>(std::move(name));
  GameObject* raw = object.get();
  EA::ActiveSelf(*raw) = active;
  Register(std::move(object));
  if (parent) raw->transform().SetParent(parent, false);
  if (!building_ && raw->activeInHierarchy()) ActivateSubtree(*raw);
  return raw;
}

namespace {
/// The first active descendant of `o` along `path` ("B/C"); several children may share a name.
GameObject* FindActiveBelow(const GameObject& o, std::string_view path) {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* child : o.transform().children()) {
    if (child->name() != head || !child->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return child;
    if (GameObject* found = FindActiveBelow(*child, path.substr(slash + 1))) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* Engine::FindActive(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    std::string_view head = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
      if (o->transform().parent() || o->name() != head || !o->activeInHierarchy()) continue;
      if (GameObject* found = FindActiveBelow(*o, nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
  }
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindActiveWithTag(std::string_view tag, bool firstOnly) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_) {
    if (!o->isDestroyed() && o->tag() == tag && o->activeInHierarchy()) {
      out.push_back(o.get());
      if (firstOnly) break;
    }
  }
  return out;
}

GameObject* Engine::ObjectById(std::uint64_t id) const {
  auto it = byId_.find(id);
  if (it == byId_.end()) return nullptr;
  auto o = it->second.lock();
  return o && !o->isDestroyed() ? o.get() : nullptr;
}

GameObject* Engine::FindAny(std::string_view nameOrPath, bool survivorsOnly) const {
  auto slash = nameOrPath.find('/');
  std::string_view head = nameOrPath.substr(0, slash);
  for (auto& o : objects_) {
    if (o->isDestroyed() || o->name() != head) continue;
    if (survivorsOnly && !o->transform().root().survivesSceneLoads()) continue;
    if (slash == std::string_view::npos) return o.get();
    if (o->transform().parent()) continue;
    if (GameObject* found = o->transform().Find(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->isDestroyed()) out.push_back(o.get());
  return out;
}

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
  bool now = object.activeInHierarchy();
  if (now == wasActiveInHierarchy || building_) return;
  if (now)
    ActivateSubtree(object);
  else
    DeactivateSubtree(object);
}

// Both walks may meet objects whose hooks already ran inside a hook's call (a parent's Awake
// that switches a child on, a child created in a hook): each component's own enabled flag
// makes the hooks run once per change, whichever walk gets there first.

void Engine::ActivateSubtree(GameObject& object) {
  if (object.isDestroyed()) return;
  EA::Awakened(object) = true;
  for (std::size_t c = 0; c < EA::Components(object).size(); ++c) {
    if (!object.activeInHierarchy()) return;  // a hook switched it off again
    auto comp = EA::Components(object)[c];
    OnComponentAttached(object, *comp);
  }
  // Copy: hooks may reparent or create children.
  auto children = object.transform().children();
  for (GameObject* child : children)
    if (child->transform().parent() == &object && child->activeInHierarchy()) ActivateSubtree(*child);
}

void Engine::OnComponentAttached(GameObject& object, Component& component) {
  if (building_ || !object.activeInHierarchy() || EA::Destroyed(component)) return;
  if (!EA::Awakened(component)) {
    EA::Awakened(component) = true;
    Guard("Awake", &component, [&] { component.Awake(); });
    if (!object.activeInHierarchy() || EA::Destroyed(component)) return;
  }
  if (EA::Enabled(component)) return;
  EA::Enabled(component) = true;  // before the call: a hook that switches the object off disables it
  Guard("OnEnable", &component, [&] { component.OnEnable(); });
}

void Engine::DeactivateSubtree(GameObject& object) {
  for (std::size_t c = 0; c < EA::Components(object).size(); ++c) {
    auto comp = EA::Components(object)[c];
    StopRoutines(*comp);
    if (!EA::Enabled(*comp)) continue;
    EA::Enabled(*comp) = false;
    Guard("OnDisable", comp.get(), [&] { comp->OnDisable(); });
  }
  auto children = object.transform().children();
  for (GameObject* child : children)
    if (child->transform().parent() == &object) DeactivateSubtree(*child);
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object || object->isDestroyed()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({object->weak_from_this(), gameTime_ + delay});
    return;
  }
  if (std::find(destroyQueue_.begin(), destroyQueue_.end(), object) == destroyQueue_.end())
    destroyQueue_.push_back(object);
}

void Engine::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  // Only whole top-level trees survive; keeping a child keeps its root.
  EA::Survives(object->transform().root()) = true;
}

void Engine::TearDown(GameObject& object) {
  if (object.isDestroyed()) return;
  // Deactivation first (the whole subtree, while it still reads as active), then destruction.
  // Only components that are enabled get OnDisable.
  DeactivateSubtree(object);
  DestroySubtree(object);
  if (GameObject* parent = object.transform().parent()) {
    std::erase(EA::Children(parent->transform()), &object);
    EA::Parent(object.transform()) = nullptr;
  }
}

void Engine::DestroySubtree(GameObject& object) {
  EA::Destroyed(object) = true;
  for (std::size_t c = 0; c < EA::Components(object).size(); ++c) {
    auto comp = EA::Components(object)[c];
    StopRoutines(*comp);
    if (EA::Awakened(*comp)) Guard("OnDestroy", comp.get(), [&] { comp->OnDestroy(); });
    EA::Destroyed(*comp) = true;
    StopRoutines(*comp);
  }
  auto children = object.transform().children();
  for (GameObject* child : children) DestroySubtree(*child);
}

void Engine::RunDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    auto o = it->object.lock();
    if (!o || o->isDestroyed()) {
      it = delayedDestroys_.erase(it);
    } else if (gameTime_ + kDueSlack >= it->due) {
      Destroy(o.get(), 0);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destruction hooks may destroy more objects; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* o : queue) {
      auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
      if (it != objects_.end()) TearDown(*o);
    }
  }
  std::erase_if(invokes_, [](const PendingInvoke& p) { return p.component.expired(); });
  // Release torn-down objects: their handles read null from here on.
  std::vector<std::shared_ptr<GameObject>> gone;
  std::erase_if(objects_, [&](std::shared_ptr<GameObject>& o) {
    if (!o->isDestroyed()) return false;
    byId_.erase(o->id());
    gone.push_back(std::move(o));
    return true;
  });
}

// --- Scenes ---------------------------------------------------------------------------------

void Engine::ScanScenes() {
  catalog_.clear();
  std::error_code ec;
  if (options_.scenesDir.empty() || !std::filesystem::is_directory(options_.scenesDir, ec)) return;
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(options_.scenesDir, ec))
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

const SceneEntry* Engine::FindScene(int index) const {
  for (auto& e : catalog_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* Engine::FindScene(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (auto& e : catalog_)
    if (e.name == name) return &e;
  return nullptr;
}

std::shared_ptr<const SceneLoad> Engine::RequestLoad(const SceneEntry& entry, bool background) {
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

void Engine::RunSceneSwitch() {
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

bool Engine::SwitchTo(const SceneEntry& entry, const nlohmann::json* document) {
  // The new scene is built first, without hooks: a scene file that does not build is reported
  // and the old scene goes on as it was. Its references see only its own objects and those
  // kept across loads, never the objects about to go.
  std::vector<GameObject*> fresh;
  if (document) {
    ++building_;
    try {
      fresh = SceneBuilder(*this, entry.file.string(), SceneBuilder::Outside::SurvivorsOnly).Build(*document);
    } catch (const std::exception& e) {
      --building_;
      Log::Error(e.what());
      RunDestroys();  // releases what was half built
      return false;
    }
    --building_;
  }
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->isDestroyed() && !o->survivesSceneLoads() &&
        std::find(fresh.begin(), fresh.end(), o.get()) == fresh.end())
      roots.push_back(o.get());
  for (GameObject* root : roots) TearDown(*root);
  RunDestroys();
  activeIndex_ = entry.index;
  activeName_ = entry.name;
  for (GameObject* root : fresh)
    if (root->activeInHierarchy()) ActivateSubtree(*root);
  for (auto& hook : sceneSwitchHooks) Guard("scene switch", nullptr, hook);
  return true;
}

bool Engine::LoadSceneNow(int index) {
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

void Engine::BuildObjects(const nlohmann::json& document, const std::string& source) {
  ++building_;
  std::vector<GameObject*> roots;
  try {
    roots = SceneBuilder(*this, source).Build(document);
  } catch (...) {
    --building_;
    throw;
  }
  --building_;
  for (GameObject* root : roots)
    if (root->activeInHierarchy()) ActivateSubtree(*root);
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  ++building_;
  GameObject* copy = nullptr;
  try {
    copy = SceneBuilder(*this, "copy of '" + original.name() + "'").Copy(original);
  } catch (const std::exception& e) {
    --building_;
    Log::Error(e.what());
    return nullptr;
  }
  if (parent) copy->transform().SetParent(parent, false);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  --building_;
  if (copy->activeInHierarchy()) ActivateSubtree(*copy);
  return copy;
}

}  // namespace bb
