/*
 * Turns a prepared scene into live objects in two passes, all objects first and field values
 * second, so a field may refer to an object that stands later in the scene. Continue resumes where
 * created_ and fieldsDone_ left off and gives up its turn once the deadline has passed, while
 * Build runs the same path in a single call. Copy duplicates a live object tree with the same two
 * passes. Both routes look up object references through the resolver below, and a failure while
 * objects are being created removes those already made.
 */
#include "engine/scenes/scene_builder.h"

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/engine_access.h"
#include "engine/scenes/scene_reader.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace bb {
namespace {
using EA = EngineAccess;

/// How many objects (or components' fields) are built between looks at the clock.
constexpr int kObjectsPerCheck = 8;
// Counted in whole components: the clock is not read between two fields of one component, so a
// component is never left half set between calls.
constexpr int kComponentsPerCheck = 16;

/// The prefab instance a reference was written in: its root and its root's name in the file.
struct InstanceScope {
  // Null for a value written by the scene file, which turns the search inside an instance off.
  GameObject* root = nullptr;
  // Borrowed from PreparedScene::scopes, so the scene must outlive this.
  const std::string* rootName = nullptr;
};

/// The first object named `name` in the subtree below `o`, depth first.
GameObject* FindNamedBelow(const GameObject& o, std::string_view name) {
  // A child is tested before its own subtree, and `o` itself is never a match.
  for (GameObject* child : o.transform().children()) {
    if (child->name() == name) return child;
    if (GameObject* found = FindNamedBelow(*child, name)) return found;
  }
  return nullptr;
}

/// Finds references inside the prefab instance that wrote them first, then among the objects
/// being built, then among live objects.
class BuildResolver : public RefResolver {
 public:
  // Keeps references to the caller's containers, so it must not outlive them; the callers here
  // make one on the stack for a field or for a copied component.
  BuildResolver(Engine& engine, const std::vector<GameObject*>& created,
                const std::unordered_map<std::uint64_t, GameObject*>& copies, GameObject* self,
                bool survivorsOnly = false, InstanceScope scope = {})
      : engine_(engine), created_(created), copies_(copies), self_(self), survivorsOnly_(survivorsOnly), scope_(scope) {}

  GameObject* ResolveObject(const Value& ref) override {
    if (ref.IsNull()) return nullptr;
    // The form Copy depends on: if object 12 was copied along, {"ref": 12} gives its copy,
    // otherwise the live object 12 itself.
    if (ref.IsMap()) {
      const Value* id = ref.Find("ref");
      if (!id || !id->IsInt()) throw FieldError("expected a reference {\"ref\": id}");
      auto it = copies_.find(static_cast<std::uint64_t>(id->AsInt()));
      if (it != copies_.end()) return it->second;
      if (GameObject* o = engine_.ObjectById(static_cast<std::uint64_t>(id->AsInt()))) return o;
      return nullptr;  // the original target is gone: the copy's reference reads null too
    }
    if (!ref.IsText()) throw FieldError("expected an object path, got " + ref.Describe());
    const std::string& path = ref.AsText();
    if (path.empty()) return nullptr;
    if (GameObject* o = InScope(path)) return o;
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    // For "Arena/Gate" this looks for a top-level "Arena" and then "Gate" under it. Several roots
    // may share a name, so one without the rest of the path does not end the search.
    for (GameObject* o : created_) {
      if (o->transform().parent() || o->name() != head) continue;
      if (slash == std::string::npos) return o;
      if (GameObject* found = o->transform().Find(std::string_view(path).substr(slash + 1))) return found;
    }
    // Only a bare name may match at any depth, and only after the top-level objects were tried.
    // created_ is in creation order, so the earliest object made wins among duplicates.
    if (slash == std::string::npos)
      for (GameObject* o : created_)
        if (o->name() == path) return o;
    if (GameObject* o = engine_.FindAny(path, survivorsOnly_)) return o;
    throw FieldError("no object '" + path + "'");
  }
  GameObject* Self() override { return self_; }

 private:
  GameObject* InScope(const std::string& path) const {
    if (!scope_.root) return nullptr;
    auto slash = path.find('/');
    // Compared with the root's name in the prefab file, because the instance may have been
    // renamed. With root name "Monkey", "Monkey/Hand" is looked up as "Hand" below the root.
    if (path.compare(0, slash, *scope_.rootName) == 0) {
      if (slash == std::string::npos) return scope_.root;
      if (GameObject* found = scope_.root->transform().Find(std::string_view(path).substr(slash + 1))) return found;
    }
    // Also reached when the first part equals the root's name but the rest was not found, so a
    // child with the same name as the root can still match.
    if (GameObject* found = scope_.root->transform().Find(path)) return found;
    return slash == std::string::npos ? FindNamedBelow(*scope_.root, path) : nullptr;
  }

  Engine& engine_;
  const std::vector<GameObject*>& created_;
  const std::unordered_map<std::uint64_t, GameObject*>& copies_;
  GameObject* self_;
  bool survivorsOnly_;
  InstanceScope scope_;
};

}  // namespace

nlohmann::json SceneBuilder::ReadDocument(const std::filesystem::path& file) {
  return SceneReader::ReadJsonFile(file, "Scene file", kMaxSceneFileBytes);
}

// Never returns, which is why callers use a pointer right after the check that calls this.
void SceneBuilder::Fail(const std::string& where, const std::string& what) const {
  throw std::runtime_error(source_ + ": " + where + ": " + what);
}

// The deadline is the latest time the clock can express, so one Continue finishes the whole scene,
// or throws after removing what it made.
std::vector<GameObject*> SceneBuilder::Build(const nlohmann::json& document, const std::filesystem::path& prefabsDir) {
  auto scene = std::make_shared<PreparedScene>();
  scene->source = source_;
  SceneReader(source_, prefabsDir).Read(document, *scene);
  Begin(std::move(scene), false);
  Continue(Clock::time_point::max());
  return roots_;
}

// The shared pointer keeps the scene alive for the whole build: pending_ and the reference scopes
// point into it, so its lists must not change meanwhile.
void SceneBuilder::Begin(std::shared_ptr<const PreparedScene> scene, bool hidden) {
  BB_ASSERT(scene && created_.empty() && "a builder builds one scene, once");
  scene_ = std::move(scene);
  hidden_ = hidden;
  created_.reserve(scene_->objects.size());
}

// Returns true once everything is built; false means call again. The && holds back the fields
// until the last object exists. Even a deadline already past lets a batch through, so repeated
// calls always reach the end.
bool SceneBuilder::Continue(Clock::time_point deadline) {
  BB_ASSERT(scene_ && "Begin before Continue");
  engine_.BeginBuilding();
  try {
    bool done = CreateSome(deadline) && SetSomeFields(deadline);
    engine_.EndBuilding();
    return done;
  } catch (...) {
    // Building mode is closed on this path too, before the objects are removed.
    engine_.EndBuilding();
    // A half-built scene is worse than none: remove what was made.
    Discard();
    throw;
  }
}

// For 200 objects, 50 created give 0.75 * 50 / 200 = 0.1875. With all created and 10 of 40 pending
// components set, it is 0.75 + 0.25 * 0.25 = 0.8125.
float SceneBuilder::progress() const {
  if (!scene_) return 0;
  const std::size_t total = scene_->objects.size();
  if (total == 0) return 1;
  // Creating objects is most of the work; fields are known once every object exists.
  float created = 0.75f * static_cast<float>(created_.size()) / static_cast<float>(total);
  if (created_.size() < total) return created;
  float fields = pending_.empty() ? 1.0f : static_cast<float>(fieldsDone_) / static_cast<float>(pending_.size());
  return created + 0.25f * fields;
}

// Needs the object to be created already, since the path is read from the live object.
std::string SceneBuilder::Describe(std::size_t object) const {
  const PreparedObject& wanted = scene_->objects[object];
  return "object '" + created_[object]->Path() + "'" + (wanted.origin ? " (from prefab " + *wanted.origin + ")" : "");
}

bool SceneBuilder::CreateSome(Clock::time_point deadline) {
  const std::vector<PreparedObject>& wanted = scene_->objects;
  int untilCheck = kObjectsPerCheck;
  while (created_.size() < wanted.size()) {
    // The next index is the number already created, so created_[i] always belongs to objects[i].
    // Parent, scope and pending indexes all rely on this.
    const std::size_t index = created_.size();
    const PreparedObject& s = wanted[index];
    GameObject* parent = s.parent >= 0 ? created_[static_cast<std::size_t>(s.parent)] : nullptr;
    GameObject* o = engine_.CreateObject(s.name, parent, s.active);
    if (hidden_) EA::Staged(*o) = true;
    // Recorded before the steps below that can fail, so Discard also reaches an object whose
    // component could not be made.
    created_.push_back(o);
    if (!parent) roots_.push_back(o);
    o->SetTag(s.tag);
    o->SetLayer(s.layer);
    EA::IsTemplate(*o) = s.isTemplate;
    if (s.survive) engine_.KeepAcrossLoads(o);
    o->transform().SetLocalPosition(s.position);
    o->transform().SetLocalRotation(s.rotation);
    o->transform().SetLocalScale(s.scale);
    for (const PreparedComponent& c : s.components) {
      const TypeInfo* info = TypeRegistry::Global().Find(c.type);
      if (!info || !info->create) Fail(Describe(index) + " component '" + c.type + "'", "no component type of that name");
      Component* component = o->AddComponent(info->name);
      if (!component) Fail(Describe(index) + " component '" + c.type + "'", "cannot be created");
      // Only noted here, as the values may refer to objects not yet created. The pointer leads
      // into scene_.
      if (!c.fields.empty()) pending_.push_back({index, component, &c});
    }
    // The count starts afresh in each call: with the deadline already past, 20 objects take three
    // calls of 8, 8 and 4.
    if (--untilCheck == 0) {
      untilCheck = kObjectsPerCheck;
      if (Clock::now() >= deadline) break;
    }
  }
  return created_.size() == wanted.size();
}

bool SceneBuilder::SetSomeFields(Clock::time_point deadline) {
  const bool survivorsOnly = outside_ == Outside::SurvivorsOnly;
  int untilCheck = kComponentsPerCheck;
  while (fieldsDone_ < pending_.size()) {
    const PendingFields& p = pending_[fieldsDone_];
    const TypeInfo* type = TypeRegistry::Global().FindFor(*p.component);
    const PreparedObject& object = scene_->objects[p.object];
    for (const PreparedField& f : p.wanted->fields) {
      // Called only on failure, so the text is not put together for every field that succeeds. The
      // origins are compared as pointers, not by their text.
      auto where = [&] {
        std::string w = Describe(p.object) + " component '" + p.wanted->type + "' field '" + f.name + "'";
        if (f.origin != object.origin) w += " (set in " + (f.origin ? "prefab " + *f.origin : std::string("the scene file")) + ")";
        return w;
      };
      // An unregistered component type ends in the same error as an unknown field name.
      const FieldInfo* field = type ? type->FindField(f.name) : nullptr;
      if (!field) Fail(where(), "no such field");
      InstanceScope scope;
      if (f.scope >= 0) {
        const PrefabScope& s = scene_->scopes[static_cast<std::size_t>(f.scope)];
        // The instance's root is sure to exist, because this pass starts after all objects are
        // created.
        scope = {created_[static_cast<std::size_t>(s.root)], &s.rootName};
      }
      BuildResolver resolver(engine_, created_, copies_, created_[p.object], survivorsOnly, scope);
      try {
        field->set(*p.component, f.value, resolver);
      } catch (const std::exception& e) {
        // Adds the object, component and field to the setter's message; the new exception then
        // ends the build, unlike in Copy, where a bad field is only logged.
        Fail(where(), e.what());
      }
    }
    ++fieldsDone_;
    if (--untilCheck == 0) {
      untilCheck = kComponentsPerCheck;
      if (Clock::now() >= deadline) break;
    }
  }
  return fieldsDone_ == pending_.size();
}

// Meant for after the last Continue: with hidden_ cleared, objects created later would not be
// staged.
void SceneBuilder::Reveal() {
  for (GameObject* o : created_) EA::Staged(*o) = false;
  hidden_ = false;
}

void SceneBuilder::Discard() {
  // Never woken, so no hook runs: the objects only need to go.
  for (GameObject* o : created_) EA::Destroyed(*o) = true;
  engine_.ReleaseDiscarded();
}

GameObject* SceneBuilder::Copy(const GameObject& original) {
  GameObject* copy = nullptr;
  try {
    copy = CopyObject(original, nullptr);
  } catch (...) {
    // No half copy: what was made is removed at the end of the frame, never having run a hook.
    for (GameObject* o : created_) EA::Destroyed(*o) = true;
    engine_.ReleaseDiscarded();
    throw;
  }
  // Clears the flag on the top object only; CopyObject does not carry it over to those below.
  EA::IsTemplate(*copy) = false;
  // A template is copied active; any other object keeps its own flag.
  if (original.isTemplate()) EA::ActiveSelf(*copy) = true;
  // Fields second, once every copied object exists: references inside the copied tree point
  // at the copies, references outside it at the same objects as the original's.
  for (auto& [id, target] : copies_) {
    const GameObject* source = engine_.ObjectById(id);
    if (!source) continue;
    // Components are paired by position, which holds because CopyObject adds them in the
    // original's order.
    for (std::size_t i = 0; i < source->components().size(); ++i) {
      Component& from = *source->components()[i];
      Component& to = *target->components()[i];
      const TypeInfo* type = TypeRegistry::Global().FindFor(from);
      if (!type) continue;
      BuildResolver resolver(engine_, created_, copies_, target);
      for (const FieldInfo* field : type->AllFields()) {
        if (field->readOnly) continue;  // follows from the other fields
        try {
          // The value travels through its Value form, so object references pass through the
          // resolver and can be redirected to the copies.
          field->set(to, field->get(from), resolver);
        } catch (const std::exception& e) {
          // The copy keeps its own value for this field; the rest of it is still made.
          Log::Error("Copy of '" + source->Path() + "': field " + type->name + "." + field->name + ": " + e.what());
        }
      }
    }
  }
  return copy;
}

// Makes the object, then its children, with components still at their defaults; Copy fills in the
// fields afterwards.
GameObject* SceneBuilder::CopyObject(const GameObject& original, GameObject* parent) {
  GameObject* o = engine_.CreateObject(original.name(), parent, original.activeSelf());
  created_.push_back(o);
  // Keyed by the original's id, which serves both to redirect references and to find the original
  // again in the field pass.
  copies_[original.id()] = o;
  o->SetTag(original.tag());
  o->SetLayer(original.layer());
  o->transform().SetLocalPosition(original.transform().localPosition());
  o->transform().SetLocalRotation(original.transform().localRotation());
  o->transform().SetLocalScale(original.transform().localScale());
  for (auto& c : original.components()) {
    const TypeInfo* type = TypeRegistry::Global().FindFor(*c);
    if (!type || !type->create) {
      Log::Error("Copy of '" + original.name() + "': a component of an unregistered type is left out");
      // Keep component indexes aligned with the original's for the field copy.
      throw std::runtime_error("Copy of '" + original.name() + "' needs every component type registered");
    }
    o->AddComponent(type->name);
  }
  // The results can be dropped, since each copy has entered itself in created_ and copies_.
  for (GameObject* child : original.transform().children()) CopyObject(*child, o);
  return o;
}

}  // namespace bb
