/*
 * Turns a parsed scene document into one flat list of objects in which every parent stands before
 * its children and links are indices into that list. ReadEntry sends each JSON entry to the plain,
 * instance or placements reader, and these call back into ReadList for nested children. Instances
 * and placements get their prefab from LoadPrefab, which runs a prefab file through the same entry
 * readers once and caches the result, then Append copies it in with its indices shifted. Overrides
 * are applied to the fresh copy, never to the cached prefab. Bad data ends in Fail, which throws
 * with the chain of prefabs that led there.
 */
#include "engine/scenes/scene_reader.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/file_read.h"
#include "engine/core/json_limits.h"
#include "engine/core/json_value.h"
#include "engine/scenes/scene_format.h"
#include "engine/scenes/scene_settings.h"

namespace bb {
namespace {
using json = nlohmann::json;
using Origin = std::shared_ptr<const std::string>;

// Members outside these sets are errors, so a misspelt one is reported instead of being ignored.
// "comment" is accepted and has no effect. "format" is missing here because it is allowed only at
// the root of a prefab file, which the readers check separately.
const std::set<std::string> kObjectKeys = {"name",  "tag",      "layer",    "active", "template",   "survive",
                                           "position", "rotation", "scale", "components", "children", "comment"};
// An instance has "override" where a plain object has "components": it can change fields of
// components the prefab already has, but cannot add a component.
const std::set<std::string> kInstanceKeys = {"prefab",   "name",     "tag",   "layer",    "active",   "template", "survive",
                                             "position", "rotation", "scale", "override", "children", "comment"};
// No "position" or "rotation" here, since each item of "at" gives the place and the yaw.
// "template", "survive" and "children" are refused too, which is why ReadPlacements does not copy
// them to the root.
const std::set<std::string> kPlacementKeys = {"prefab", "at", "name", "tag", "layer", "active", "scale", "override"};

// Like the other small readers below, this throws an error without a location; the caller catches
// it and passes it to Fail with the object and member.
Vec3 ReadVec3(const json& j) {
  if (!j.is_array() || j.size() != 3) throw FieldError("expected [x, y, z]");
  for (auto& v : j)
    if (!v.is_number()) throw FieldError("expected [x, y, z] of numbers");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

bool ReadFlag(const json& v) {
  if (!v.is_boolean()) throw FieldError("expected true or false, got " + v.dump());
  return v.get<bool>();
}

std::string ReadText(const json& v) {
  if (!v.is_string()) throw FieldError("expected a text, got " + v.dump());
  return v.get<std::string>();
}

// 3.0 is refused, because the JSON library holds it as a floating-point number, and so is -1 or
// 32. The range is tested at 64 bits before the narrowing to int, so a huge number cannot wrap
// round into 0..31.
int ReadLayer(const json& v) {
  if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 31)
    throw FieldError("expected a whole number 0..31, got " + v.dump());
  return v.get<int>();
}

// The glue goes in front of a part only once there is text: "a" and "b" with " > " give "a > b",
// and an empty list gives an empty text, which Fail relies on to leave out the chain.
std::string Join(const std::vector<std::string>& parts, const char* glue) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : glue) + p;
  return out;
}
}  // namespace

/// An expanded prefab file: its objects (the root first, parents before children) and the
/// prefab instances inside it (its own is scope 0). Origins are relative to the prefab itself.
struct SceneReader::Prefab {
  std::string file;
  std::vector<PreparedObject> objects;
  // Each scope's root is an index into `objects` above, so both lists must be shifted together
  // when the prefab is copied.
  std::vector<PrefabScope> scopes;
};

/// Where entries go, and which file writes them.
struct SceneReader::Target {
  // References, so nested readers append straight to the final lists. Appending can move the
  // elements, so code that goes on to read children keeps an index and not a reference to an
  // object.
  std::vector<PreparedObject>& objects;
  std::vector<PrefabScope>& scopes;
  /// The scope of the file being read (-1: the scene file).
  int scope;
  /// The prefab chain of the file being read, relative to the outermost prefab being
  /// expanded; null for the scene file.
  Origin origin;
};

/// What an instance (or a placement group) sets on the root of its copy of the prefab.
struct SceneReader::Instance {
  // An empty optional means the instance does not mention the member and the prefab's value stays.
  // A plain false or 0 could not be told apart from that.
  std::optional<std::string> name, tag;
  std::optional<int> layer;
  std::optional<bool> active, isTemplate, survive;
  // The rotation is held as the angles written in the file and becomes a quaternion only when it
  // is applied.
  std::optional<Vec3> position, rotation, scale;
};

/// Field values an instance sets on one component inside its copy of the prefab.
struct SceneReader::Override {
  std::string key;   // as written: "Child/Path:Type"
  std::string path;  // from the instance's root; "" for the root itself
  std::string type;
  std::vector<PreparedField> fields;
};

SceneReader::SceneReader(std::string source, std::filesystem::path prefabsDir)
    : source_(std::move(source)), prefabsDir_(std::move(prefabsDir)) {}

// Defined here because the header only declares Prefab, and destroying the map of
// unique_ptr<Prefab> needs the complete type.
SceneReader::~SceneReader() = default;

// The nesting limit is enforced while parsing, which also bounds how deep ReadList and ReadEntry
// can recurse into one document. Read, nesting and syntax errors all become a runtime_error that
// starts with `what` and the file.
json SceneReader::ReadJsonFile(const std::filesystem::path& file, const char* what, std::uintmax_t maxBytes) {
  try {
    return ParseJsonNested(ReadRegularFile(file, maxBytes), kMaxSceneNesting);
  } catch (const FileReadError& e) {
    throw std::runtime_error(std::string(what) + " " + file.string() + " " + e.what());
  } catch (const NestingError& e) {
    throw std::runtime_error(std::string(what) + " " + file.string() + " is " + e.what());
  } catch (const json::parse_error& e) {
    throw std::runtime_error(std::string(what) + " " + file.string() + " is not valid JSON: " + e.what());
  }
}

// Builds "source: chain: where: what", the chain being the entries of context_, outermost first.
// Callers count on it not returning. It must not be called inside a try block that catches
// std::exception and calls Fail again, or the source and chain would appear twice.
void SceneReader::Fail(const std::string& where, const std::string& what) const {
  std::string chain = Join(context_, ": ");
  throw std::runtime_error(source_ + ": " + (chain.empty() ? "" : chain + ": ") + where + ": " + what);
}

// Indices are taken from the current size of `out`, so it may already hold objects. A document
// without "objects" is a valid empty scene. When an error is thrown partway, the objects read
// before it remain in `out`.
void SceneReader::Read(const json& document, PreparedScene& out) {
  if (!document.is_object()) Fail("document", "expected an object with \"objects\"");
  try {
    auto format = document.find("format");
    CheckSceneFormat(format == document.end() ? nullptr : &*format, false);
  } catch (const std::exception& e) {
    Fail("document", e.what());
  }
  auto objects = document.find("objects");
  if (objects == document.end()) return;
  if (!objects->is_array()) Fail("objects", "expected a list of objects");
  // Scope -1 and a null origin mark what the scene file writes itself, as opposed to what comes
  // from a prefab.
  Target t{out.objects, out.scopes, -1, nullptr};
  ReadList(*objects, -1, "", t);
}

void SceneReader::ReadList(const json& list, int parent, const std::string& parentPath, Target& t) {
  for (auto& entry : list) ReadEntry(entry, parent, parentPath, t, false);
}

void SceneReader::ReadEntry(const json& j, int parent, const std::string& parentPath, Target& t, bool fileRoot) {
  const std::string inList = fileRoot ? "prefab" : parentPath.empty() ? "objects" : "children of object '" + parentPath + "'";
  if (!j.is_object()) Fail(inList, "expected an object");
  // Tested before "prefab", so an entry holding both goes to ReadPlacements, which then rejects
  // "prefab" as an unknown member beside "placements".
  if (j.contains("placements")) {
    if (fileRoot) Fail(inList, "a prefab file holds one object, not \"placements\"");
    ReadPlacements(j, parent, parentPath, t);
  } else if (j.contains("prefab")) {
    // This is also reached for the root of a prefab file, so a prefab can be built as an instance
    // of another one with its own changes and extra children.
    ReadInstance(j, parent, parentPath, t, fileRoot);
  } else {
    ReadPlain(j, parent, parentPath, t, fileRoot);
  }
}

// Stamps each field with the scope and origin of the file that writes it. For an override that is
// the file holding the instance, not the prefab whose component is changed.
std::vector<PreparedField> SceneReader::ReadFields(const json& fields, const std::string& where, const Target& t) const {
  if (!fields.is_object()) Fail(where, "\"fields\" must be an object");
  std::vector<PreparedField> out;
  out.reserve(fields.size());
  for (auto& [name, value] : fields.items()) {
    try {
      // Settings are replaced before the conversion, so the converter sees the stored value. Both
      // steps are inside the try, so a missing setting is reported with the field's name.
      out.push_back({name, ValueFromJson(SceneSettings::Substitute(value)), t.scope, t.origin});
    } catch (const std::exception& e) {
      Fail(where + " field '" + name + "'", e.what());
    }
  }
  return out;
}

void SceneReader::ReadPlain(const json& j, int parent, const std::string& parentPath, Target& t, bool fileRoot) {
  const std::string inList = fileRoot ? "prefab" : parentPath.empty() ? "objects" : "children of object '" + parentPath + "'";
  // The name is checked before everything else because the path used in all later errors is built
  // from it.
  if (j.contains("name") && !j.at("name").is_string())
    Fail(inList, "an object's \"name\" must be a text, got " + j.at("name").dump());
  PreparedObject o;
  if (j.contains("name")) o.name = j.at("name").get<std::string>();
  const std::string objectPath = parentPath.empty() ? o.name : parentPath + "/" + o.name;
  const std::string path = "object '" + objectPath + "'";
  for (auto& [key, _] : j.items())
    if (!kObjectKeys.count(key) && !(fileRoot && key == "format")) Fail(path, "unknown member \"" + key + "\"");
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
  member("active", [&](const json& v) { o.active = ReadFlag(v); });
  member("tag", [&](const json& v) { o.tag = ReadText(v); });
  member("layer", [&](const json& v) { o.layer = ReadLayer(v); });
  member("template", [&](const json& v) { o.isTemplate = ReadFlag(v); });
  member("survive", [&](const json& v) { o.survive = ReadFlag(v); });
  member("position", [&](const json& v) { o.position = ReadVec3(v); });
  member("rotation", [&](const json& v) { o.rotation = Quat::Euler(ReadVec3(v)); });
  member("scale", [&](const json& v) { o.scale = ReadVec3(v); });
  if (auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) Fail(path, "\"components\" must be a list");
    for (auto& c : *comps) {
      // Several components of one type are accepted on an object; an override then reaches the
      // first of them.
      if (!c.is_object() || !c.contains("type") || !c.at("type").is_string()) Fail(path, "a component needs a \"type\"");
      PreparedComponent wanted;
      wanted.type = c.at("type").get<std::string>();
      const std::string where = path + " component '" + wanted.type + "'";
      for (auto& [key, _] : c.items())
        if (key != "type" && key != "fields") Fail(where, "unknown member \"" + key + "\"");
      if (auto fields = c.find("fields"); fields != c.end()) wanted.fields = ReadFields(*fields, where, t);
      o.components.push_back(std::move(wanted));
    }
  }
  o.parent = parent;
  o.origin = t.origin;
  // The object is stored before its children are read, which gives them a valid parent index and
  // keeps parents in front. The index is kept because reading the children may reallocate the
  // list.
  const int index = static_cast<int>(t.objects.size());
  t.objects.push_back(std::move(o));
  if (auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) Fail(path, "\"children\" must be a list");
    ReadList(*children, index, objectPath, t);
  }
}

// Only collects the values; the caller puts them on the root after the copy exists. `withPose` is
// false for placements, whose pose comes from "at".
SceneReader::Instance SceneReader::ReadInstanceMembers(const json& j, const std::string& path, bool withPose) const {
  Instance in;
  auto member = [&](const char* key, auto&& apply) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
      apply(*it);
    } catch (const std::exception& e) {
      Fail(path + " member \"" + key + "\"", e.what());
    }
  };
  member("name", [&](const json& v) { in.name = ReadText(v); });
  member("tag", [&](const json& v) { in.tag = ReadText(v); });
  member("layer", [&](const json& v) { in.layer = ReadLayer(v); });
  member("active", [&](const json& v) { in.active = ReadFlag(v); });
  member("template", [&](const json& v) { in.isTemplate = ReadFlag(v); });
  member("survive", [&](const json& v) { in.survive = ReadFlag(v); });
  member("scale", [&](const json& v) { in.scale = ReadVec3(v); });
  if (withPose) {
    member("position", [&](const json& v) { in.position = ReadVec3(v); });
    member("rotation", [&](const json& v) { in.rotation = ReadVec3(v); });
  }
  return in;
}

std::vector<SceneReader::Override> SceneReader::ReadOverrides(const json& j, const std::string& path,
                                                               const Target& t) const {
  std::vector<Override> out;
  auto it = j.find("override");
  if (it == j.end()) return out;
  const std::string where = path + " member \"override\"";
  if (!it->is_object()) Fail(where, "expected {\"Child/Path:Type\": {\"field\": value}}");
  for (auto& [key, fields] : it->items()) {
    Override o;
    o.key = key;
    // Splits at the last colon, so the path may contain colons but the type cannot.
    // "Arm/Hand:Sprite" gives path "Arm/Hand" and type "Sprite"; "Sprite" alone gives an empty
    // path, meaning the root; "Arm:" has no type and is an error.
    auto colon = key.rfind(':');
    o.path = colon == std::string::npos ? "" : key.substr(0, colon);
    o.type = colon == std::string::npos ? key : key.substr(colon + 1);
    if (o.type.empty()) Fail(where + " key '" + key + "'", "names no component type (\"Child/Path:Type\")");
    o.fields = ReadFields(fields, where + " key '" + key + "'", t);
    out.push_back(std::move(o));
  }
  return out;
}

// Walks the path one name at a time from the copy's root, then sets the fields on the first
// component of the wanted type. It must run after Append and before anything else is added to the
// list, so that only objects from the prefab can match.
void SceneReader::ApplyOverrides(const std::vector<Override>& overrides, int root, const Prefab& prefab,
                                 const std::string& path, Target& t) const {
  for (const Override& o : overrides) {
    const std::string where = path + " member \"override\" key '" + o.key + "'";
    // The instance's objects follow its root up to the end of the list: it was just appended.
    int at = root;
    std::string_view rest = o.path;
    while (!rest.empty()) {
      auto slash = rest.find('/');
      std::string_view head = rest.substr(0, slash);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      int found = -1;
      // Children stand after their parent, so the search starts just past it. Only direct children
      // match, and the first of several siblings with one name wins. A name that contains "/"
      // cannot be reached, as the path is cut there.
      for (int i = at + 1; i < static_cast<int>(t.objects.size()) && found < 0; ++i)
        if (t.objects[i].parent == at && t.objects[i].name == head) found = i;
      if (found < 0) Fail(where, "no object '" + o.path + "' in prefab " + prefab.file);
      at = found;
    }
    PreparedObject& target = t.objects[at];
    PreparedComponent* component = nullptr;
    for (auto& c : target.components)
      if (c.type == o.type) {
        component = &c;
        break;
      }
    if (!component)
      Fail(where, "no component '" + o.type + "' on " + (o.path.empty() ? "the root" : "'" + o.path + "'") +
                      " of prefab " + prefab.file);
    for (const PreparedField& f : o.fields) {
      // A field the component already has is replaced whole, along with its scope and origin, so
      // it then counts as written by the overriding file. A field it does not have is added.
      auto same = std::find_if(component->fields.begin(), component->fields.end(),
                               [&](const PreparedField& g) { return g.name == f.name; });
      if (same != component->fields.end())
        *same = f;
      else
        component->fields.push_back(f);
    }
  }
}

void SceneReader::ReadInstance(const json& j, int parent, const std::string& parentPath, Target& t, bool fileRoot) {
  // Until the prefab is read, the instance goes by its own name or its prefab's.
  std::string shownName = j.value("prefab", json()).is_string() ? j.at("prefab").get<std::string>() : "?";
  if (auto n = j.find("name"); n != j.end() && n->is_string()) shownName = n->get<std::string>();
  std::string objectPath = parentPath.empty() ? shownName : parentPath + "/" + shownName;
  std::string path = "object '" + objectPath + "'";
  for (auto& [key, _] : j.items())
    if (!kInstanceKeys.count(key) && !(fileRoot && key == "format")) Fail(path, "unknown member \"" + key + "\"");
  // The instance's own members and overrides are read before the prefab is loaded, so mistakes in
  // them are reported before any inside the prefab file.
  Instance members = ReadInstanceMembers(j, path, true);
  std::vector<Override> overrides = ReadOverrides(j, path, t);
  const Prefab& prefab = LoadPrefab(j.at("prefab"), path);
  // Without a name of its own the copy keeps the prefab root's name, so paths switch to it: under
  // "Forest", 'Forest/tree.json' becomes 'Forest/Tree'. objects[0] exists because LoadPrefab
  // either reads a root or throws.
  if (!members.name) {
    objectPath = parentPath.empty() ? prefab.objects[0].name : parentPath + "/" + prefab.objects[0].name;
    path = "object '" + objectPath + "'";
  }
  const int root = Append(prefab, parent, t);
  // This reference is good only until the list grows, so it is not used once the children below
  // are read.
  PreparedObject& o = t.objects[root];
  if (members.name) o.name = *members.name;
  if (members.tag) o.tag = *members.tag;
  if (members.layer) o.layer = *members.layer;
  if (members.active) o.active = *members.active;
  if (members.isTemplate) o.isTemplate = *members.isTemplate;
  if (members.survive) o.survive = *members.survive;
  // The pose replaces the prefab root's pose and is not combined with it, unlike the yaw of a
  // placement.
  if (members.position) o.position = *members.position;
  if (members.rotation) o.rotation = Quat::Euler(*members.rotation);
  if (members.scale) o.scale = *members.scale;
  // Comes before the instance's extra children are read, so an override path cannot land on one of
  // those.
  ApplyOverrides(overrides, root, prefab, path, t);
  if (auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) Fail(path, "\"children\" must be a list");
    ReadList(*children, root, objectPath, t);
  }
}

void SceneReader::ReadPlacements(const json& j, int parent, const std::string& parentPath, Target& t) {
  const std::string inList = parentPath.empty() ? "objects" : "children of object '" + parentPath + "'";
  for (auto& [key, _] : j.items())
    if (key != "placements" && key != "comment") Fail("placements in " + inList, "unknown member \"" + key + "\"");
  const json& group = j.at("placements");
  if (!group.is_object()) Fail("placements in " + inList, "expected {\"prefab\": FILE, \"at\": [[x, y, z], ...]}");
  std::string file = group.value("prefab", json()).is_string() ? group.at("prefab").get<std::string>() : "?";
  const std::string where = "placements of '" + file + "' in " + inList;
  for (auto& [key, _] : group.items())
    if (!kPlacementKeys.count(key)) Fail(where, "unknown member \"" + key + "\"");
  if (!group.contains("prefab")) Fail(where, "no \"prefab\" member");
  auto at = group.find("at");
  if (at == group.end() || !at->is_array()) Fail(where + " member \"at\"", "expected a list of [x, y, z] or [x, y, z, yawDegrees]");
  Instance members = ReadInstanceMembers(group, where, false);
  std::vector<Override> overrides = ReadOverrides(group, where, t);
  // Loaded once for the whole group, and even when "at" is empty, so a missing or broken prefab is
  // still reported.
  const Prefab& prefab = LoadPrefab(group.at("prefab"), where);
  // Makes room for all the copies at once: 100 places of a 5-object prefab reserve 500 more
  // entries.
  t.objects.reserve(t.objects.size() + at->size() * prefab.objects.size());
  std::size_t item = 0;
  for (auto& place : *at) {
    // Items are numbered from 0 in errors.
    const std::string itemWhere = where + " member \"at\" item " + std::to_string(item++);
    if (!place.is_array() || place.size() < 3 || place.size() > 4)
      Fail(itemWhere, "expected [x, y, z] or [x, y, z, yawDegrees], got " + place.dump());
    for (auto& v : place)
      if (!v.is_number()) Fail(itemWhere, "expected numbers, got " + place.dump());
    const int root = Append(prefab, parent, t);
    PreparedObject& o = t.objects[root];
    if (members.name) o.name = *members.name;
    if (members.tag) o.tag = *members.tag;
    if (members.layer) o.layer = *members.layer;
    if (members.active) o.active = *members.active;
    if (members.scale) o.scale = *members.scale;
    o.position = {place[0].get<float>(), place[1].get<float>(), place[2].get<float>()};
    // The yaw turns the prefab about the world's up, on top of the prefab's own rotation.
    if (place.size() == 4) o.rotation = Quat::Euler(0, place[3].get<float>(), 0) * o.rotation;
    if (!overrides.empty()) ApplyOverrides(overrides, root, prefab, itemWhere, t);
  }
}

// Returns the expanded prefab, from the cache when this file name was already read. The reference
// stays valid while other prefabs are loaded, because the map holds each one by pointer. The cache
// and the cycle check both compare names as written in the JSON.
const SceneReader::Prefab& SceneReader::LoadPrefab(const json& reference, const std::string& where) {
  const std::string member = where + " member \"prefab\"";
  if (!reference.is_string() || reference.get<std::string>().empty())
    Fail(member, "expected a prefab file name, got " + reference.dump());
  const std::string file = reference.get<std::string>();
  const std::filesystem::path relative(file);
  bool escapes = relative.is_absolute();
  // Every ".." part is refused, even in "props/../tree.json", because the path is not resolved
  // first.
  for (auto& part : relative) escapes = escapes || part == "..";
  if (escapes) Fail(member, "'" + file + "' is not a file inside the prefab folder");
  if (auto it = prefabs_.find(file); it != prefabs_.end()) return *it->second;
  // A prefab enters the cache only when it is complete, so a name still in loading_ is being
  // expanded further up the call chain. With a, b and c loading, c using b gives "b > c > b"; a is
  // left out because it is not part of the loop.
  if (std::find(loading_.begin(), loading_.end(), file) != loading_.end()) {
    std::vector<std::string> cycle(std::find(loading_.begin(), loading_.end(), file), loading_.end());
    cycle.push_back(file);
    Fail(member, "prefab cycle: " + Join(cycle, " > ") + " (a prefab cannot contain itself)");
  }
  // An empty folder is allowed as long as no prefab has to be read from disk.
  if (prefabsDir_.empty()) Fail(member, "no prefab folder to find '" + file + "' in");
  json document;
  try {
    document = ReadJsonFile(prefabsDir_ / relative, "Prefab file", kMaxPrefabFileBytes);
  } catch (const std::exception& e) {
    Fail(member, e.what());
  }
  // Pushed after the file has been read, so an error opening or parsing it belongs to the place
  // that uses it, while errors in its content get this file added to the chain.
  loading_.push_back(file);
  context_.push_back(where + " uses prefab " + file);
  // On the heap, so the references in the Target below stay valid, and moving the pointer into the
  // cache does not move the prefab.
  auto prefab = std::make_unique<Prefab>();
  prefab->file = file;
  if (!document.is_object()) Fail("prefab", "expected one object");
  try {
    auto format = document.find("format");
    CheckSceneFormat(format == document.end() ? nullptr : &*format, true);
  } catch (const std::exception& e) {
    Fail("prefab", e.what());
  }
  // Must be in place before the entry is read: Append numbers nested scopes from the current size,
  // and with an empty list the first nested prefab would take 0, the number this file's own fields
  // carry.
  prefab->scopes.push_back({0, ""});
  Target t{prefab->objects, prefab->scopes, 0, std::make_shared<const std::string>(file)};
  ReadEntry(document, -1, "", t, true);
  // The root's name is known only now; when the root is itself an instance, this is the name after
  // its changes.
  prefab->scopes[0].rootName = prefab->objects[0].name;
  context_.pop_back();
  loading_.pop_back();
  return *prefabs_.emplace(file, std::move(prefab)).first->second;
}

// Shifts the prefab's own indices to where the copy lands. Take 3 objects with parents -1, 0 and
// 1, appended to a list of 10 under parent 4: base is 10, the parents become 4, 10 and 11, and 10
// is returned.
int SceneReader::Append(const Prefab& prefab, int parent, Target& t) {
  const int base = static_cast<int>(t.objects.size());
  const int scopeBase = static_cast<int>(t.scopes.size());
  // Inside another prefab the copy's origins get that prefab's chain in front; one new text
  // per distinct origin, shared by every object that has it.
  std::map<const std::string*, Origin> renamed;
  auto origin = [&](const Origin& o) -> Origin {
    // Copies placed directly in the scene share the prefab's origin text. Inside "house.json", the
    // origin "door.json" becomes "house.json > door.json". The map is keyed by address, which
    // works because the source prefab keeps its texts alive during the call.
    if (!t.origin || !o) return o;
    Origin& slot = renamed[o.get()];
    if (!slot) slot = std::make_shared<const std::string>(*t.origin + " > " + *o);
    return slot;
  };
  for (const PreparedObject& source : prefab.objects) {
    PreparedObject& o = t.objects.emplace_back(source);
    o.parent = source.parent < 0 ? parent : source.parent + base;
    o.origin = origin(source.origin);
    for (PreparedComponent& c : o.components)
      for (PreparedField& f : c.fields) {
        // Fields in a prefab have scopes from 0 up, so adding the base keeps each one tied to its
        // own copy: with 2 scopes already in the target, scope 0 becomes 2. The scene's own -1
        // never passes through here.
        f.scope += scopeBase;
        f.origin = origin(f.origin);
      }
  }
  // The scope keeps the root name given by the prefab file, even when the instance renames its
  // copy.
  for (const PrefabScope& s : prefab.scopes) t.scopes.push_back({s.root + base, s.rootName});
  return base;
}

}  // namespace bb
