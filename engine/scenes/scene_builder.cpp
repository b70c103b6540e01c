#include "engine/scenes/scene_builder.h"

#include <fstream>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/engine_access.h"
#include "engine/core/json_value.h"
#include "engine/scenes/scene_settings.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace bb {
namespace {
using EA = EngineAccess;

const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",  "template",
                                           "survive",  "position", "rotation", "scale", "components",
                                           "children", "comment"};

Vec3 ReadVec3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 3) throw FieldError("expected [x, y, z]");
  for (auto& v : j)
    if (!v.is_number()) throw FieldError("expected [x, y, z] of numbers");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

/// Finds references among the objects being built first, then among live objects.
class BuildResolver : public RefResolver {
 public:
  BuildResolver(Engine& engine, const std::vector<GameObject*>& created,
                const std::unordered_map<std::uint64_t, GameObject*>& copies, GameObject* self,
                bool survivorsOnly = false)
      : engine_(engine), created_(created), copies_(copies), self_(self), survivorsOnly_(survivorsOnly) {}

  GameObject* ResolveObject(const Value& ref) override {
    if (ref.IsNull()) return nullptr;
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
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* o : created_) {
      if (o->transform().parent() || o->name() != head) continue;
      if (slash == std::string::npos) return o;
      if (GameObject* found = o->transform().Find(std::string_view(path).substr(slash + 1))) return found;
    }
    if (slash == std::string::npos)
      for (GameObject* o : created_)
        if (o->name() == path) return o;
    if (GameObject* o = engine_.FindAny(path, survivorsOnly_)) return o;
    throw FieldError("no object '" + path + "'");
  }
  GameObject* Self() override { return self_; }

 private:
  Engine& engine_;
  const std::vector<GameObject*>& created_;
  const std::unordered_map<std::uint64_t, GameObject*>& copies_;
  GameObject* self_;
  bool survivorsOnly_;
};

}  // namespace

nlohmann::json SceneBuilder::ReadDocument(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("Scene file " + file.string() + " cannot be opened");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error("Scene file " + file.string() + " is not valid JSON: " + e.what());
  }
}

void SceneBuilder::Fail(const std::string& where, const std::string& what) const {
  throw std::runtime_error(source_ + ": " + where + ": " + what);
}

std::vector<GameObject*> SceneBuilder::Build(const nlohmann::json& document) {
  if (!document.is_object()) Fail("document", "expected an object with \"objects\"");
  std::vector<GameObject*> roots;
  auto objects = document.find("objects");
  if (objects != document.end()) {
    if (!objects->is_array()) Fail("objects", "expected a list of objects");
    try {
      for (auto& j : *objects) roots.push_back(BuildObject(j, nullptr, ""));
      for (auto& p : pending_) {
        const TypeInfo* type = TypeRegistry::Global().FindFor(*p.component);
        BuildResolver resolver(engine_, created_, copies_, p.object, outside_ == Outside::SurvivorsOnly);
        for (auto& [name, value] : p.fields->items()) {
          const FieldInfo* field = type ? type->FindField(name) : nullptr;
          if (!field) Fail(p.where + " field '" + name + "'", "no such field");
          try {
            field->set(*p.component, ValueFromJson(SceneSettings::Substitute(value)), resolver);
          } catch (const std::exception& e) {
            Fail(p.where + " field '" + name + "'", e.what());
          }
        }
      }
    } catch (...) {
      // A half-built scene is worse than none: remove what was made.
      for (GameObject* o : created_) EA::Destroyed(*o) = true;
      throw;
    }
  }
  return roots;
}

GameObject* SceneBuilder::BuildObject(const nlohmann::json& j, GameObject* parent, const std::string& parentPath) {
  // `parentPath` is the parent's path "A/B" ("" at the top level); errors name "object 'A/B/C'".
  const std::string inList = parentPath.empty() ? "objects" : "children of object '" + parentPath + "'";
  if (!j.is_object()) Fail(inList, "expected an object");
  if (j.contains("name") && !j.at("name").is_string())
    Fail(inList, "an object's \"name\" must be a text, got " + j.at("name").dump());
  std::string name = j.value("name", std::string("GameObject"));
  const std::string objectPath = parentPath.empty() ? name : parentPath + "/" + name;
  const std::string path = "object '" + objectPath + "'";
  for (auto& [key, _] : j.items())
    if (!kObjectKeys.count(key)) Fail(path, "unknown member \"" + key + "\"");
  // Each member's error names the member.
  auto member = [&](const char* key, auto&& apply) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
      apply(*it);
    } catch (const std::exception& e) {
      Fail(path + " member \"" + key + "\"", e.what());
    }
  };
  auto flag = [](const nlohmann::json& v) {
    if (!v.is_boolean()) throw FieldError("expected true or false, got " + v.dump());
    return v.get<bool>();
  };
  bool active = true;
  member("active", [&](const nlohmann::json& v) { active = flag(v); });
  GameObject* o = engine_.CreateObject(name, parent, active);
  created_.push_back(o);
  member("tag", [&](const nlohmann::json& v) {
    if (!v.is_string()) throw FieldError("expected a text, got " + v.dump());
    o->SetTag(v.get<std::string>());
  });
  member("layer", [&](const nlohmann::json& v) {
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 31)
      throw FieldError("expected a whole number 0..31, got " + v.dump());
    o->SetLayer(v.get<int>());
  });
  member("template", [&](const nlohmann::json& v) { EA::IsTemplate(*o) = flag(v); });
  member("survive", [&](const nlohmann::json& v) {
    if (flag(v)) engine_.KeepAcrossLoads(o);
  });
  member("position", [&](const nlohmann::json& v) { o->transform().SetLocalPosition(ReadVec3(v)); });
  member("rotation", [&](const nlohmann::json& v) { o->transform().SetLocalEulerAngles(ReadVec3(v)); });
  member("scale", [&](const nlohmann::json& v) { o->transform().SetLocalScale(ReadVec3(v)); });
  if (auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) Fail(path, "\"components\" must be a list");
    for (auto& c : *comps) {
      if (!c.is_object() || !c.contains("type") || !c.at("type").is_string())
        Fail(path, "a component needs a \"type\"");
      std::string type = c.at("type").get<std::string>();
      std::string where = path + " component '" + type + "'";
      for (auto& [key, _] : c.items())
        if (key != "type" && key != "fields") Fail(where, "unknown member \"" + key + "\"");
      const TypeInfo* info = TypeRegistry::Global().Find(type);
      if (!info || !info->create) Fail(where, "no component type of that name");
      Component* component = o->AddComponent(type);
      if (!component) Fail(where, "cannot be created");
      if (auto fields = c.find("fields"); fields != c.end()) {
        if (!fields->is_object()) Fail(where, "\"fields\" must be an object");
        pending_.push_back({o, component, &*fields, where});
      }
    }
  }
  if (auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) Fail(path, "\"children\" must be a list");
    for (auto& child : *children) BuildObject(child, o, objectPath);
  }
  return o;
}

GameObject* SceneBuilder::Copy(const GameObject& original) {
  GameObject* copy = nullptr;
  try {
    copy = CopyObject(original, nullptr);
  } catch (...) {
    // No half copy: what was made is removed at the end of the frame, never having run a hook.
    for (GameObject* o : created_) EA::Destroyed(*o) = true;
    throw;
  }
  EA::IsTemplate(*copy) = false;
  // A template is copied active; any other object keeps its own flag.
  if (original.isTemplate()) EA::ActiveSelf(*copy) = true;
  // Fields second, once every copied object exists: references inside the copied tree point
  // at the copies, references outside it at the same objects as the original's.
  for (auto& [id, target] : copies_) {
    const GameObject* source = engine_.ObjectById(id);
    if (!source) continue;
    for (std::size_t i = 0; i < source->components().size(); ++i) {
      Component& from = *source->components()[i];
      Component& to = *target->components()[i];
      const TypeInfo* type = TypeRegistry::Global().FindFor(from);
      if (!type) continue;
      BuildResolver resolver(engine_, created_, copies_, target);
      for (const FieldInfo* field : type->AllFields()) {
        if (field->readOnly) continue;  // follows from the other fields
        try {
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

GameObject* SceneBuilder::CopyObject(const GameObject& original, GameObject* parent) {
  GameObject* o = engine_.CreateObject(original.name(), parent, original.activeSelf());
  created_.push_back(o);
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
  for (GameObject* child : original.transform().children()) CopyObject(*child, o);
  return o;
}

}  // namespace bb
