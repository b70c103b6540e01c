#include "app/schema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/json_value.h"
#include "engine/core/log_setup.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "rewards/reward.h"

namespace bb {
namespace {
using json = nlohmann::json;

constexpr const char* kDefs = "#/$defs/";

json Def(const std::string& def) { return {{"$ref", kDefs + def}}; }

/// What one trial setting of a field did: whether the setter took the value, and whether it
/// asked for an object by path (a reference) or for the object it is on (an event list's
/// default target).
struct Outcome {
  bool ok = false;
  bool resolved = false;
  bool self = false;
};
using Trial = std::function<Outcome(const Value&)>;

/// Answers every path with one bare object (no components but its transform), so an object
/// reference takes it and a component reference refuses it.
class ProbeResolver : public RefResolver {
 public:
  explicit ProbeResolver(GameObject* target) : target_(target) {}
  GameObject* ResolveObject(const Value& ref) override {
    resolved = true;
    return ref.IsNull() ? nullptr : target_;
  }
  GameObject* Self() override {
    self = true;
    return target_;
  }
  bool resolved = false;
  bool self = false;

 private:
  GameObject* target_;
};

/// A named set of values some field types are written as, with every name: a field whose
/// setter takes all of one set's names and refuses other texts is of that enumeration.
struct Enumeration {
  std::vector<std::string> names;
};

template <class E>
Enumeration NamesOf(E last) {
  Enumeration out;
  for (int i = 0; i <= static_cast<int>(last); ++i) out.names.push_back(ValueCodec<E>::Encode(static_cast<E>(i)).AsText());
  return out;
}

const std::vector<Enumeration>& Enumerations() {
  static const std::vector<Enumeration> all = {
      NamesOf(Shape::Plane),         NamesOf(Ease::InOutBounce),
      NamesOf(LoopType::Incremental), NamesOf(FillMethod::Radial),
      NamesOf(TextAlign::Right),      NamesOf(DailyRewardState::CLAIMED),
  };
  return all;
}

/// A number as the float the field keeps, written short (0.1, not 0.10000000149011612).
json Short(double d) {
  if (std::floor(d) == d && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", d);
  return std::stod(text);
}

json DefaultJson(const Value& v) {
  if (v.IsList()) {
    json out = json::array();
    for (const Value& item : v.AsList()) out.push_back(DefaultJson(item));
    return out;
  }
  if (v.IsMap()) {
    json out = json::object();
    for (const auto& [key, member] : v.AsMap()) out[key] = DefaultJson(member);
    return out;
  }
  if (v.IsNumber() && !v.IsInt()) return Short(v.AsNumber());
  return ValueToJson(v);
}

/// The kind a value shows by itself, for a field that cannot be set to learn more.
std::string ShapeOf(const Value& v) {
  if (v.IsBool()) return "boolean";
  if (v.IsInt()) return "integer";
  if (v.IsNumber()) return "number";
  if (v.IsText()) return "string";
  if (v.IsList()) return "list";
  if (v.IsMap()) return "object";
  return "any";
}

/// A field's (or a list item's, or a member's) kind, with the schema of its values.
struct Kind {
  std::string name;
  json schema;
  json notes = json::object();  // more annotations: "x-items", "x-refers-to"
};

Kind Classify(const Trial& trial, const Value* fallback, bool nested);

/// The kind of the items of a list field: tried one item at a time.
Kind ItemsOf(const Trial& trial, const Value& defaultValue) {
  Trial item = [&](const Value& v) { return trial(Value::List{v}); };
  const Value* first = defaultValue.IsList() && !defaultValue.AsList().empty() ? &defaultValue.AsList().front() : nullptr;
  return Classify(item, first, true);
}

/// The members of a field written as an object: each tried alone; closed when a member of
/// another name is refused.
Kind ObjectOf(const Trial& trial, const Value* defaultValue) {
  Kind k{"object", {{"type", "object"}}};
  json properties = json::object();
  if (defaultValue && defaultValue->IsMap()) {
    for (const auto& [key, member] : defaultValue->AsMap()) {
      Trial one = [&, name = key](const Value& v) { return trial(Value::Map{{name, v}}); };
      Kind m = Classify(one, &member, true);
      json p = m.schema;
      p["x-kind"] = m.name;
      properties[key] = p;
    }
  }
  k.schema["properties"] = properties;
  // Closed only where the members are known: the items of a list come with none to read.
  if (!properties.empty() && !trial(Value::Map{{"schema-probe", 1}}).ok) k.schema["additionalProperties"] = false;
  return k;
}

Kind Classify(const Trial& trial, const Value* fallback, bool nested) {
  auto ok = [&](const Value& v) { return trial(v).ok; };
  const Outcome path = trial(Value("schema/probe"));
  if (path.resolved) {
    Kind k{"reference", Def("kind-reference")};
    // A component reference refuses an object that lacks the component.
    k.notes["x-refers-to"] = path.ok ? "object" : "component";
    return k;
  }
  if (!nested) {
    const Outcome call = trial(Value::List{Value::Map{{"component", "GameObject"}, {"op", "SetActive"}, {"args", Value::List{true}}}});
    if (call.self) return {"events", Def("kind-events")};
  }
  if (ok(true)) return {"boolean", {{"type", "boolean"}}};
  const bool anyText = ok(Value("schema probe text"));
  if (fallback && fallback->IsText() && !anyText) {
    for (const Enumeration& e : Enumerations()) {
      bool all = std::find(e.names.begin(), e.names.end(), fallback->AsText()) != e.names.end();
      for (const std::string& n : e.names) all = all && ok(Value(n));
      if (all) {
        json values = e.names;
        if (ok(Value())) values.push_back(nullptr);
        return {"enum", {{"enum", values}}};
      }
    }
  }
  if (ok(0) && !ok(0.5)) return {"integer", {{"type", "integer"}}};
  if (ok(0.5)) return {"number", {{"type", "number"}}};
  if (!anyText && ok(Value("#a0b0c0")) && ok(Value::List{0.5, 0.5, 0.5})) return {"colour", Def("kind-colour")};
  if (anyText) return {"string", {{"type", "string"}}};
  if (!nested && ok(Value::List{})) {
    Kind items = ItemsOf(trial, fallback ? *fallback : Value());
    Kind k{"list", {{"type", "array"}, {"items", {{"anyOf", {items.schema, Def("setting")}}}}}};
    k.notes["x-items"] = items.name;
    return k;
  }
  if (ok(Value::List{0.5, 0.5}) && !ok(Value::List{0.5, 0.5, 0.5})) return {"vector2", Def("kind-vector2")};
  if (ok(Value::List{0.5, 0.5, 0.5}) && !ok(Value::List{0.5, 0.5})) return {"vector3", Def("kind-vector3")};
  if ((fallback && fallback->IsMap()) || ok(Value::Map{})) return ObjectOf(trial, fallback);
  if (fallback && fallback->IsText() && ok(*fallback)) {
    // A builder's name, or {"name": {parameters}} (a mesh).
    if (ok(Value::Map{{fallback->AsText(), Value::Map{}}}))
      return {"name or object", {{"title", "a name or {\"name\": {parameters}}"}, {"type", {"string", "object"}}}};
    // A text the type checks (the name of an animation controller or a key, a date): of which
    // the registry cannot list the choices.
    if (!ok(Value::Map{}) && !ok(Value::List{})) return {"name", {{"type", "string"}}};
  }
  return {"any", json::object()};
}

/// A concrete type to try the fields of `type` on: itself, or a registered type derived from it.
const TypeInfo* Concrete(const TypeInfo& type) {
  if (type.create) return &type;
  for (const TypeInfo* t : TypeRegistry::Global().All())
    if (t->create && t->IsA(type)) return t;
  return nullptr;
}

/// The component type a component reference takes: the registered type that every type it
/// takes derives from (a list of them when no one is).
json Referred(Engine& engine, const FieldInfo& field, Component& component) {
  std::vector<const TypeInfo*> taken;
  for (const TypeInfo* t : TypeRegistry::Global().All()) {
    if (!t->create) continue;
    GameObject* target = engine.CreateObject("SchemaProbeTarget", nullptr, false);
    if (!target->AddComponent(t->name)) continue;
    ProbeResolver resolver(target);
    try {
      field.set(component, Value("schema/probe"), resolver);
      taken.push_back(t);
    } catch (const std::exception&) {
    }
  }
  // One of those first (a reference to a type with bases takes its own type), else a base of
  // them all that is not made itself.
  auto everyTakenIsA = [&](const TypeInfo* candidate) {
    bool all = !taken.empty();
    for (const TypeInfo* t : taken) all = all && t->IsA(*candidate);
    return all;
  };
  for (const TypeInfo* candidate : taken)
    if (everyTakenIsA(candidate)) return candidate->name;
  for (const TypeInfo* candidate : TypeRegistry::Global().All())
    if (everyTakenIsA(candidate)) return candidate->name;
  json names = json::array();
  for (const TypeInfo* t : taken) names.push_back(t->name);
  return names;
}

/// The schema of one field of `owner` (declared by `declaring`, the type or a base), learnt
/// on a new component of `concrete`, each on an object of its own so no trial sees another's.
json FieldSchema(Engine& engine, const TypeInfo& concrete, const FieldInfo& field, const TypeInfo& owner,
                 const TypeInfo& declaring) {
  GameObject* object = engine.CreateObject("SchemaProbe", nullptr, false);
  GameObject* target = engine.CreateObject("SchemaProbeTarget", nullptr, false);
  Component* component = object->AddComponent(concrete.name);
  json out = json::object();
  if (&declaring != &owner) out["x-from"] = declaring.name;
  if (!component) {
    out["x-kind"] = "any";
    return out;
  }
  Value defaultValue;
  try {
    defaultValue = field.get(*component);
    out["default"] = DefaultJson(defaultValue);
  } catch (const std::exception&) {
    // A getter that needs the component awake: no default to give.
  }
  if (field.readOnly) {
    // Set by nothing a file writes: it follows from the other fields.
    out["readOnly"] = true;
    out["not"] = json::object();
    out["x-kind"] = ShapeOf(defaultValue);
    return out;
  }
  Trial trial = [&](const Value& v) {
    ProbeResolver resolver(target);
    Outcome o;
    try {
      field.set(*component, v, resolver);
      o.ok = true;
    } catch (const std::exception&) {
    }
    o.resolved = resolver.resolved;
    o.self = resolver.self;
    return o;
  };
  Kind kind = Classify(trial, &defaultValue, false);
  if (kind.name == "reference" && kind.notes["x-refers-to"] == "component")
    kind.notes["x-refers-to"] = Referred(engine, field, *component);
  out["x-kind"] = kind.name;
  for (auto& [key, note] : kind.notes.items()) out[key] = note;
  json value = kind.schema;
  if (kind.name != "reference" && kind.name != "enum" && trial(Value()).ok)
    value = {{"anyOf", {value, {{"type", "null"}}}}};
  out["anyOf"] = {value, Def("setting")};
  return out;
}

json TypeSchema(Engine& engine, const TypeInfo& type) {
  json t = {{"title", type.name}, {"type", "object"}, {"x-member", "field"}};
  if (const TypeInfo* base = type.Base()) t["x-base"] = base->name;
  if (!type.create) t["x-abstract"] = true;
  json operations = json::object();
  for (const OperationInfo& op : type.operations) operations[op.name] = op.arity;
  t["x-operations"] = operations;
  const TypeInfo* concrete = Concrete(type);
  json properties = json::object();
  for (const FieldInfo* field : type.AllFields()) {
    const TypeInfo* declaring = &type;
    for (const TypeInfo* b = &type; b; b = b->Base())
      for (const FieldInfo& f : b->fields)
        if (&f == field) declaring = b;
    properties[field->name] = concrete ? FieldSchema(engine, *concrete, *field, type, *declaring)
                                       : json{{"x-kind", "any"}};
  }
  t["properties"] = properties;
  t["additionalProperties"] = false;
  return t;
}

json Vec3Schema() {
  return {{"title", "[x, y, z]"}, {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
}

/// An object entry or a prefab instance (`instance`), as a prefab file's root (`fileRoot`,
/// which also has "format") or inside a list.
json EntrySchema(bool instance, bool fileRoot) {
  json p = {{"name", {{"type", "string"}}},
            {"tag", {{"type", "string"}}},
            {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
            {"active", {{"type", "boolean"}}},
            {"template", {{"type", "boolean"}}},
            {"survive", {{"type", "boolean"}}},
            {"position", Def("vector3")},
            {"rotation", Def("vector3")},
            {"scale", Def("vector3")},
            {"children", {{"type", "array"}, {"items", Def("entry")}}},
            {"comment", {{"type", "string"}}}};
  json out = {{"type", "object"}, {"x-member", "member"}};
  if (instance) {
    out["title"] = "prefab instance";
    p["prefab"] = Def("prefab-name");
    p["override"] = Def("override");
    out["required"] = {"prefab"};
  } else {
    out["title"] = "object";
    p["components"] = {{"type", "array"}, {"items", Def("component")}};
  }
  if (fileRoot) {
    p["format"] = Def("format");
    out["required"].push_back("format");
  }
  out["properties"] = p;
  out["additionalProperties"] = false;
  return out;
}

/// Chooses the entry's schema the way the reader does: "placements" first, then "prefab".
json Dispatch(const json& placements, const json& instance, const json& object) {
  json inner = {{"if", {{"type", "object"}, {"required", {"prefab"}}}}, {"then", instance}, {"else", object}};
  if (placements.is_null()) return inner;
  return {{"if", {{"type", "object"}, {"required", {"placements"}}}}, {"then", placements}, {"else", inner}};
}

json FileSchemas(const std::vector<const TypeInfo*>& concrete) {
  json defs = json::object();
  defs["format"] = {{"title", "format 1"}, {"const", 1}};
  defs["vector3"] = Vec3Schema();
  defs["prefab-name"] = {{"title", "a prefab file name"}, {"type", "string"}, {"minLength", 1}};
  defs["scene"] = {{"title", "scene file"},
                   {"type", "object"},
                   {"x-member", "member"},
                   {"properties",
                    {{"format", Def("format")},
                     {"index", {{"type", "integer"}, {"minimum", 0}}},
                     {"name", {{"type", "string"}}},
                     {"objects", {{"type", "array"}, {"items", Def("entry")}}}}},
                   {"required", {"index"}},
                   {"additionalProperties", false}};
  defs["prefab"] = Dispatch(nullptr, EntrySchema(true, true), EntrySchema(false, true));
  defs["object"] = EntrySchema(false, false);
  defs["instance"] = EntrySchema(true, false);
  json place = {{"title", "[x, y, z] or [x, y, z, yawDegrees]"},
                {"type", "array"},
                {"items", {{"type", "number"}}},
                {"minItems", 3},
                {"maxItems", 4}};
  json groupMembers = {{"prefab", Def("prefab-name")},
                       {"at", {{"type", "array"}, {"items", place}}},
                       {"name", {{"type", "string"}}},
                       {"tag", {{"type", "string"}}},
                       {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                       {"active", {{"type", "boolean"}}},
                       {"scale", Def("vector3")},
                       {"override", Def("override")}};
  json group = {{"title", "placements group"},
                {"type", "object"},
                {"x-member", "member"},
                {"required", {"prefab", "at"}},
                {"properties", groupMembers},
                {"additionalProperties", false}};
  defs["placements"] = {{"title", "placements"},
                        {"type", "object"},
                        {"x-member", "member"},
                        {"properties", {{"comment", {{"type", "string"}}}, {"placements", group}}},
                        {"required", {"placements"}},
                        {"additionalProperties", false}};
  defs["entry"] = Dispatch(Def("placements"), Def("instance"), Def("object"));

  json names = json::array();
  json cases = json::array();
  json overrides = json::object();
  for (const TypeInfo* t : concrete) {
    names.push_back(t->name);
    cases.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}, {"required", {"type"}}}},
                     {"then", {{"properties", {{"fields", Def("type-" + t->name)}}}}}});
    // "Child/Path:Type", or "Type" for the instance's root.
    overrides["^(.*:)?" + t->name + "$"] = Def("type-" + t->name);
  }
  defs["component"] = {{"title", "component"},
                       {"type", "object"},
                       {"x-member", "member"},
                       {"required", {"type"}},
                       {"properties", {{"type", {{"title", "a component type"}, {"enum", names}}}, {"fields", {{"type", "object"}}}}},
                       {"additionalProperties", false},
                       {"allOf", cases}};
  defs["override"] = {{"title", "override"},
                      {"type", "object"},
                      {"x-member", "key"},
                      {"description", "\"Child/Path:Type\" (just \"Type\" for the root) to the fields to set"},
                      {"patternProperties", overrides},
                      {"additionalProperties", false}};
  return defs;
}

json ValueKinds() {
  json defs = json::object();
  defs["setting"] = {{"title", "a setting {\"setting\": NAME}"},
                     {"type", "object"},
                     {"properties", {{"setting", {{"type", "string"}}}}},
                     {"required", {"setting"}},
                     {"additionalProperties", false}};
  defs["kind-colour"] = {{"title", "a colour \"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a]"},
                         {"anyOf",
                          {{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}},
                           {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}}}}};
  defs["kind-vector2"] = {{"title", "[x, y]"}, {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
  defs["kind-vector3"] = Vec3Schema();
  defs["kind-reference"] = {{"title", "a path \"A/B/C\" or name of an object, or null"},
                            {"anyOf",
                             {{{"type", "string"}},
                              {{"type", "null"}},
                              {{"type", "object"}, {"required", {"ref"}}, {"properties", {{"ref", {{"type", "integer"}}}}}}}}};
  defs["kind-events"] = {
      {"title", "a list of calls"},
      {"type", "array"},
      {"items",
       {{"title", "a call {\"target\", \"component\", \"op\", \"args\"}"},
        {"type", "object"},
        {"x-member", "member"},
        {"required", {"component", "op"}},
        {"properties",
         {{"target", Def("kind-reference")},
          {"component", {{"type", "string"}}},
          {"op", {{"type", "string"}}},
          {"args", {{"type", "array"}}}}},
        {"additionalProperties", false}}}};
  return defs;
}
}  // namespace

json SceneSchema() {
  Engine* engine = Engine::Current();
  std::vector<const TypeInfo*> concrete;
  json types = json::object();
  for (const TypeInfo* t : TypeRegistry::Global().All()) {
    types["type-" + t->name] = TypeSchema(*engine, *t);
    if (t->create) concrete.push_back(t);
  }
  json defs = FileSchemas(concrete);
  defs.update(ValueKinds());
  defs.update(types);
  return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
          {"title", "Banana Brawl scene and prefab files"},
          {"description",
           "A scene file (assets/scenes) is $defs/scene, a prefab file (assets/prefabs) $defs/prefab. "
           "$defs/type-NAME holds the fields of each component type: x-kind is the field's kind, default "
           "its value on a new component, x-from the base type that declares it, x-base the type's "
           "registered base."},
          {"anyOf", {Def("scene"), Def("prefab")}},
          {"$defs", defs}};
}

int RunSchemaCommand() {
  // Nothing but the schema goes to standard output; setters that refuse a trial value may log.
  LogSetup::Configure({}, "off");
  RegisterAllTypes();
  std::unique_ptr<Engine> engine = CreateEngine({{}, true});
  const json schema = SceneSchema();
  engine->Shutdown();
  std::cout << schema.dump(1) << '\n';
  std::cout.flush();
  if (!std::cout) {
    std::fprintf(stderr, "bananabrawl: --schema: the schema could not be written to standard output\n");
    return 1;
  }
  return 0;
}

}  // namespace bb
