// Builders by name, their parameters with defaults and checks, and the interning of meshes.
// Everything a scene file may write is checked here, so a bad mesh is a FieldError at load,
// never a broken draw later.
#include "engine/render/mesh_library.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh_builders.h"

namespace bb {

/// Makes handles from numbers (the handle's constructor is private to keep ids honest).
struct MeshLibraryAccess {
  static Mesh Make(std::uint32_t id) { return Mesh(id); }
};

namespace render {
namespace {

enum class Kind { Number, Int, Bool, Vec2, Vec3, Color, Points };

// One row of a builder's parameter table. For vectors the range applies to each component; with lo
// equal to hi, numbers need only be finite.
struct Param {
  const char* name;
  Kind kind;
  Value fallback;  // null: follows another parameter (tube's endRadius)
  double lo = 0, hi = 0;  // range of numbers and ints (lo < hi when checked)
};

/// A builder's parameters after checking, each in its canonical form.
class Args {
 public:
  // The values must come from Intern, which fills in every parameter of the builder and checks it;
  // the getters below rely on that and index lists without looking at their length.
  explicit Args(Value::Map values) : values_(std::move(values)) {}
  const Value& Get(const char* name) const {
    for (auto& [k, v] : values_)
      if (k == name) return v;
    // A static null, so that the returned reference stays valid when the name is not found.
    static const Value none;
    return none;
  }
  float Number(const char* n) const { return static_cast<float>(Get(n).AsNumber()); }
  int Int(const char* n) const { return static_cast<int>(Get(n).AsInt()); }
  bool Bool(const char* n) const { return Get(n).AsBool(); }
  // Also reads Vec2 and Color parameters, since all three are stored as lists; a two-number list
  // gets 0 as its third component.
  glm::vec3 Vec3(const char* n) const {
    auto& l = Get(n).AsList();
    return {static_cast<float>(l[0].AsNumber()), static_cast<float>(l[1].AsNumber()),
            l.size() > 2 ? static_cast<float>(l[2].AsNumber()) : 0.0f};
  }
  std::vector<glm::vec3> Points(const char* n) const {
    std::vector<glm::vec3> out;
    for (auto& p : Get(n).AsList()) {
      auto& l = p.AsList();
      out.push_back({static_cast<float>(l[0].AsNumber()), static_cast<float>(l[1].AsNumber()),
                     static_cast<float>(l[2].AsNumber())});
    }
    return out;
  }

 private:
  Value::Map values_;
};

// `build` runs with the library's lock held, so it must not make or look up a mesh itself: the
// mutex is not recursive and the thread would wait for itself.
struct BuilderInfo {
  const char* name;
  std::vector<Param> params;
  std::function<MeshData(const Args&)> build;
  bool ground = false;
};

Value Colour(float r, float g, float b) { return Value::List{r, g, b}; }

// The table is the single source of names, defaults and ranges. Values equal to a default are left
// out of keys and of the form written back to scenes, so changing a default also changes what a
// scene that omits the value gets.
const std::vector<BuilderInfo>& Builders() {
  static const std::vector<BuilderInfo> builders = {
      {"box", {{"size", Kind::Vec3, Value::List{1.0, 1.0, 1.0}, 1e-4, 1e4}},
       [](const Args& a) { return BuildBox(a.Vec3("size")); }},
      {"sphere",
       {{"radius", Kind::Number, 0.5, 1e-4, 1e4}, {"segments", Kind::Int, 16, 3, 64}, {"rings", Kind::Int, 10, 2, 32}},
       [](const Args& a) { return BuildSphere(a.Number("radius"), a.Int("segments"), a.Int("rings")); }},
      {"capsule",
       {{"radius", Kind::Number, 0.5, 1e-4, 1e4}, {"height", Kind::Number, 2.0, 1e-4, 1e4},
        {"segments", Kind::Int, 16, 3, 64}},
       [](const Args& a) { return BuildCapsule(a.Number("radius"), a.Number("height"), a.Int("segments")); }},
      {"cylinder",
       {{"radius", Kind::Number, 0.5, 1e-4, 1e4}, {"height", Kind::Number, 2.0, 1e-4, 1e4},
        {"segments", Kind::Int, 16, 3, 64}},
       [](const Args& a) { return BuildCylinder(a.Number("radius"), a.Number("height"), a.Int("segments")); }},
      {"plane", {{"size", Kind::Vec2, Value::List{1.0, 1.0}, 1e-4, 1e5}},
       [](const Args& a) {
         glm::vec3 s = a.Vec3("size");
         return BuildPlane({s.x, s.y});
       },
       true},
      {"disc", {{"radius", Kind::Number, 0.5, 1e-4, 1e5}, {"segments", Kind::Int, 24, 3, 64}},
       [](const Args& a) { return BuildDisc(a.Number("radius"), a.Int("segments")); }, true},
      {"tube",
       {{"points", Kind::Points, Value::List{Value::List{0.0, 0.0, 0.0}, Value::List{0.0, 1.0, 0.0}}},
        {"radius", Kind::Number, 0.1, 1e-4, 1e4},
        {"endRadius", Kind::Number, Value(), 1e-4, 1e4},
        {"segments", Kind::Int, 8, 3, 64},
        {"smooth", Kind::Bool, true}},
       [](const Args& a) {
         float r = a.Number("radius");
         // With no end radius given the tube keeps one thickness throughout.
         float end = a.Get("endRadius").IsNull() ? r : a.Number("endRadius");
         // One step per span makes SmoothCurve return the points as they are, joined by straight
         // pieces. With six, three points give 2 spans x 6 samples plus the last point, 13 rings
         // in all.
         return BuildSweep(SmoothCurve(a.Points("points"), r, end, a.Bool("smooth") ? 6 : 1), a.Int("segments"));
       }},
      {"banana",
       {{"length", Kind::Number, 1.0, 1e-4, 1e4},
        {"bend", Kind::Number, 0.25, 0.0, 2.0},
        {"thickness", Kind::Number, 0.22, 1e-4, 1e4},
        {"segments", Kind::Int, 6, 3, 64},
        {"color", Kind::Color, Colour(1.0f, 0.851f, 0.231f)},
        {"tipColor", Kind::Color, Colour(0.353f, 0.239f, 0.118f)}},
       [](const Args& a) {
         return BuildBanana(a.Number("length"), a.Number("bend"), a.Number("thickness"), a.Int("segments"),
                            a.Vec3("color"), a.Vec3("tipColor"));
       }},
      {"tree",
       {{"trunkHeight", Kind::Number, 1.4, 1e-4, 1e4},
        {"trunkRadius", Kind::Number, 0.15, 1e-4, 1e4},
        {"crownRadius", Kind::Number, 0.8, 1e-4, 1e4},
        {"trunkColor", Kind::Color, Colour(0.541f, 0.353f, 0.2f)},
        {"crownColor", Kind::Color, Colour(0.247f, 0.639f, 0.302f)}},
       [](const Args& a) {
         return BuildTree(a.Number("trunkHeight"), a.Number("trunkRadius"), a.Number("crownRadius"),
                          a.Vec3("trunkColor"), a.Vec3("crownColor"));
       }},
  };
  return builders;
}

// The value decoders take a resolver for object references; colours and points hold none, so this
// one resolves everything to null.
struct NoRefs : RefResolver {
  GameObject* ResolveObject(const Value&) override { return nullptr; }
  GameObject* Self() override { return nullptr; }
};

double CheckedNumber(const Value& v, const Param& p) {
  double d = v.AsNumber();
  // The finite test comes first because NaN would pass both range comparisons. The bounds
  // themselves are allowed, and they are compared with the value as written, before it is rounded
  // to a float.
  if (!std::isfinite(d) || (p.lo < p.hi && (d < p.lo || d > p.hi))) {
    char range[64];
    std::snprintf(range, sizeof range, "%g..%g", p.lo, p.hi);
    throw FieldError(std::string("must be in ") + range + ", got " + v.Describe());
  }
  return static_cast<float>(d);  // meshes are built in floats: 0.1 and 0.1f are one mesh
}

/// `v` in the canonical form of its kind; raises FieldError (without the parameter's name,
/// which the caller adds) when it does not fit.
Value Canonical(const Value& v, const Param& p) {
  switch (p.kind) {
    case Kind::Number:
      return CheckedNumber(v, p);
    case Kind::Int: {
      if (!v.IsInt()) throw FieldError("must be a whole number, got " + v.Describe());
      // The way through a float loses nothing here: the integer ranges in the table end at 64 or
      // lower, and floats hold whole numbers exactly far beyond that.
      return static_cast<std::int64_t>(CheckedNumber(v, p));
    }
    case Kind::Bool:
      return v.AsBool();
    case Kind::Vec2:
    case Kind::Vec3: {
      std::size_t n = p.kind == Kind::Vec2 ? 2 : 3;
      auto& l = v.AsList();
      if (l.size() != n) throw FieldError(std::string("must be ") + (n == 2 ? "[x, z]" : "[x, y, z]") + ", got " + v.Describe());
      Value::List out(n);
      for (std::size_t i = 0; i < n; ++i) out[i] = Value(CheckedNumber(l[i], p));
      return Value(std::move(out));
    }
    case Kind::Color: {
      // Different spellings that decode to the same colour end up as the same list of r, g and b,
      // and so as the same mesh.
      Color c;
      NoRefs none;
      ValueCodec<Color>::Decode(v, c, none);
      return Colour(c.r, c.g, c.b);
    }
    case Kind::Points: {
      Value::List out;
      std::vector<glm::vec3> distinct;
      NoRefs none;
      for (std::size_t i = 0; i < v.AsList().size(); ++i) {
        Vec3 q;
        try {
          ValueCodec<Vec3>::Decode(v.AsList()[i], q, none);
        } catch (const FieldError& e) {
          // The index is that of the point in the scene's own list, counted before repeats are
          // dropped, so the author can find it.
          throw FieldError("point " + std::to_string(i) + ": " + e.what());
        }
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
          throw FieldError("point " + std::to_string(i) + " is not finite");
        // Repeated points would leave no direction to sweep along; they are dropped.
        glm::vec3 g(q.x, q.y, q.z);
        // The comparison is with the last point kept, not the last one given, so a run of tiny
        // steps still adds a point once it has gone far enough. A path that returns to an earlier
        // place, such as A, B, A, keeps all three points.
        if (!distinct.empty() && glm::distance(distinct.back(), g) < 1e-5f) continue;
        distinct.push_back(g);
        out.push_back(Value::List{q.x, q.y, q.z});
      }
      // Counted after dropping repeats, so two copies of one point are refused here; BuildSweep
      // would return an empty mesh for them.
      if (out.size() < 2) throw FieldError("needs at least two distinct points");
      return out;
    }
  }
  return v;
}

/// A text that is the same exactly when two canonical values are.
void KeyOf(const Value& v, std::string& out) {
  // Brackets and commas keep nested lists apart: a size of 1.5, 0.5, 2.5 becomes "[1.5,0.5,2.5,]".
  if (v.IsList()) {
    out += '[';
    for (auto& e : v.AsList()) KeyOf(e, out), out += ',';
    out += ']';
  } else if (v.IsNumber() && !v.IsInt()) {
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart; fewer could give two
    // different meshes one key.
    std::snprintf(buf, sizeof buf, "%.9g", v.AsNumber());
    out += buf;
  } else {
    out += v.Describe();
  }
}

// An id is the position in `entries` plus one, which leaves 0 for no mesh. `entries` and
// `descriptions` must grow together under the mutex, since one id indexes both. Nothing is ever
// removed, so ids and pointers to entries last as long as the process.
struct Library {
  std::mutex mutex;
  std::deque<MeshEntry> entries;             // by id - 1; a deque keeps references stable
  std::vector<Value> descriptions;           // the scene file's form of each
  std::unordered_map<std::string, std::uint32_t> byKey;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

void MeasureBounds(MeshEntry& entry) {
  // Without this an empty mesh would get bounds turned inside out from the starting values; it
  // keeps the entry's initial ones instead.
  if (entry.data.vertices.empty()) return;
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& v : entry.data.vertices) {
    glm::vec3 p(v.position[0], v.position[1], v.position[2]);
    lo = glm::min(lo, p), hi = glm::max(hi, p);
  }
  // For a mesh reaching from y = 0 to y = 3 both the centre and the half size are 1.5 in y.
  entry.centre = 0.5f * (lo + hi);
  entry.halfSize = 0.5f * (hi - lo);
}

// Finds or builds the mesh for a builder and its parameters. All checks run before the lock is
// taken and before anything is stored, so a bad parameter leaves the library as it was. Null
// parameters mean all defaults.
std::uint32_t Intern(const BuilderInfo& builder, const Value& params) {
  const std::string where = std::string("mesh \"") + builder.name + "\"";
  if (!params.IsNull() && !params.IsMap()) throw FieldError(where + ": parameters must be an object, got " + params.Describe());
  if (params.IsMap())
    for (auto& [key, value] : params.AsMap()) {
      // Unknown names are refused rather than ignored, so a misspelt parameter cannot quietly fall
      // back to its default; the message lists the names the builder does take.
      bool known = false;
      for (auto& p : builder.params) known = known || key == p.name;
      if (known) continue;
      std::string names;
      for (auto& p : builder.params) names += (names.empty() ? "" : ", ") + std::string(p.name);
      throw FieldError(where + " has no parameter \"" + key + "\" (" + (names.empty() ? "none" : names) + ")");
    }
  // `all` feeds the builder and holds each parameter; `differing` holds just those that are not at
  // their default, and makes the key and the scene form.
  Value::Map all, differing;
  for (const Param& p : builder.params) {
    const Value* given = params.IsMap() ? params.Find(p.name) : nullptr;
    // The default goes through the same rounding as a given value. Compared as a double, a default
    // of 0.1 would not equal a written 0.1 that had become a float.
    const Value fallback = p.fallback.IsNull() ? Value() : Canonical(p.fallback, p);
    Value value = fallback;
    if (given) {
      try {
        value = Canonical(*given, p);
      } catch (const FieldError& e) {
        throw FieldError(where + " parameter \"" + p.name + "\" " + e.what());
      }
    }
    // A value written out but equal to its default counts as not given, so both ways of writing
    // share one mesh.
    if (given && !(value == fallback)) differing.emplace_back(p.name, value);
    all.emplace_back(p.name, std::move(value));
  }
  std::string key = builder.name;
  // The parameters follow the table's order, not the scene's, so the order of writing makes no
  // difference. A sphere with radius 0.5 and 20 segments gets the key "sphere segments=20", as 0.5
  // is the default.
  for (auto& [k, v] : differing) key += ' ' + k + '=', KeyOf(v, key);

  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  if (auto it = lib.byKey.find(key); it != lib.byKey.end()) return it->second;
  MeshEntry entry;
  // Building under the lock means that two threads asking for the same new mesh build it once; the
  // second waits and then finds it.
  entry.data = builder.build(Args(std::move(all)));
  entry.ground = builder.ground;
  MeasureBounds(entry);
  lib.entries.push_back(std::move(entry));
  // `differing` is moved away here, which is fine because the key was made from it above. With
  // nothing differing the bare name is the whole description.
  lib.descriptions.push_back(differing.empty() ? Value(builder.name)
                                               : Value(Value::Map{{builder.name, Value(std::move(differing))}}));
  // Taken after the push, so the size is the new entry's number counted from 1.
  auto id = static_cast<std::uint32_t>(lib.entries.size());
  lib.byKey.emplace(std::move(key), id);
  return id;
}

const BuilderInfo* FindBuilder(std::string_view name) {
  // An alias resolved before the lookup, so a "cube" shares the key of a "box" and is written back
  // as "box".
  if (name == "cube") name = "box";
  for (auto& b : Builders())
    if (name == b.name) return &b;
  return nullptr;
}

}  // namespace

// The pointer may be used after the lock is gone, since entries stay where they are; null comes
// back for no mesh and for ids not given out.
const MeshEntry* MeshOf(Mesh mesh) {
  if (!mesh) return nullptr;
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  return mesh.id() <= lib.entries.size() ? &lib.entries[mesh.id() - 1] : nullptr;
}

// Interns a mesh read from a file. `read` runs without the lock, so a slow file does not block
// other lookups, and two threads may both read it; the later result is then thrown away. If `read`
// throws, nothing is stored and the next ask tries again.
Mesh InternFile(const std::string& key, const std::string& file, const std::function<MeshData()>& read) {
  // Builder keys start with a builder's name, which never holds a colon.
  const std::string fileKey = "file:" + key;
  Library& lib = TheLibrary();
  {
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.byKey.find(fileKey); it != lib.byKey.end()) return MeshLibraryAccess::Make(it->second);
  }
  MeshEntry entry;
  entry.data = read();
  entry.file = file;
  MeasureBounds(entry);
  std::lock_guard lock(lib.mutex);
  // Another thread may have read the same file meanwhile: the first one in is kept.
  if (auto it = lib.byKey.find(fileKey); it != lib.byKey.end()) return MeshLibraryAccess::Make(it->second);
  lib.entries.push_back(std::move(entry));
  // A made mesh has no scene-file form as a "mesh": the renderer's "model" names it.
  lib.descriptions.push_back(Value());
  auto id = static_cast<std::uint32_t>(lib.entries.size());
  lib.byKey.emplace(fileKey, id);
  return MeshLibraryAccess::Make(id);
}

}  // namespace render

Mesh Mesh::Make(std::string_view builder, const Value& params) {
  const render::BuilderInfo* b = render::FindBuilder(builder);
  if (!b) {
    // The alias is not in the table, so it is put at the head of the list by hand.
    std::string names = "cube";
    for (auto& info : render::Builders()) names += std::string(", ") + info.name;
    throw FieldError("no mesh builder \"" + std::string(builder) + "\" (" + names + ")");
  }
  return MeshLibraryAccess::Make(render::Intern(*b, params));
}

// Takes the forms ToValue writes: null for no mesh, "sphere" for one with all defaults, or
// {"sphere": {"radius": 2}}. The map must have exactly one entry, as its key is the builder's
// name.
Mesh Mesh::FromValue(const Value& v) {
  if (v.IsNull()) return Mesh();
  if (v.IsText()) return Make(v.AsText());
  if (v.IsMap() && v.AsMap().size() == 1) return Make(v.AsMap().front().first, v.AsMap().front().second);
  throw FieldError("a mesh is a builder's name or {\"builder\": {parameters}}, got " + v.Describe());
}

// Gives the shortest form, with the parameters that differ from their defaults. A mesh read from a
// file gives null, just as no mesh does.
Value Mesh::ToValue() const {
  if (!id_) return Value();
  render::Library& lib = render::TheLibrary();
  std::lock_guard lock(lib.mutex);
  return id_ <= lib.descriptions.size() ? lib.descriptions[id_ - 1] : Value();
}

Mesh Mesh::Cube() {
  // Kept in a static so that later calls skip the checks, the key and the lock.
  static const Mesh cube = Make("box");
  return cube;
}
// These shortcuts pass through the same checks as a scene's values, so a size out of range raises
// FieldError here too. Capsule(0.5f, 2.0f) spells out the defaults and so returns the same mesh as
// Make("capsule").
Mesh Mesh::Box(Vec3 size) { return Make("box", Value::Map{{"size", ValueCodec<Vec3>::Encode(size)}}); }
Mesh Mesh::Sphere(float radius, int segments) {
  return Make("sphere", Value::Map{{"radius", radius}, {"segments", segments}});
}
Mesh Mesh::Capsule(float radius, float height) { return Make("capsule", Value::Map{{"radius", radius}, {"height", height}}); }
Mesh Mesh::Cylinder(float radius, float height) {
  return Make("cylinder", Value::Map{{"radius", radius}, {"height", height}});
}
Mesh Mesh::Plane(Vec2 size) { return Make("plane", Value::Map{{"size", ValueCodec<Vec2>::Encode(size)}}); }
Mesh Mesh::Banana() { return Make("banana"); }
Mesh Mesh::Tree() { return Make("tree"); }

Mesh Mesh::Of(Shape shape) {
  // The order must match the numeric values of Shape, which index this array. The first call makes
  // all five meshes, whichever one is asked for.
  static const Mesh meshes[] = {Cube(), Make("sphere"), Make("capsule"), Make("cylinder"), Make("plane")};
  return meshes[static_cast<int>(shape)];
}

}  // namespace bb
