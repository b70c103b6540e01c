#pragma once
/// Builds scene objects from prepared scenes (all at once, or a slice per frame, hidden until
/// the switch), and copies of existing objects.
///
/// The scene file format (format 1):
///
///   {"format": 1, "index": 2, "name": "Gameplay", "objects": [ENTRY, ...]}
///
/// The head ("format", "index", "name") comes before "objects": the catalog reads no further.
/// A file without "format" reads as format 1; a newer or unknown format is refused. ENTRY is
/// one of:
///
///  - an object: {"name", "tag", "layer", "active", "template", "survive", "position",
///    "rotation" (Euler degrees), "scale", "components": [{"type": T, "fields": {...}}],
///    "children": [ENTRY, ...], "comment"};
///  - a prefab instance: {"prefab": "monkey.json", ...} creates the object tree of the file
///    assets/prefabs/monkey.json. The instance may set its root's "name", "tag", "layer",
///    "active", "template", "survive", "position", "rotation" and "scale", add "children",
///    and set component fields anywhere in its tree:
///      "override": {"Type": {"field": value}, "ArmL/Fist:Type": {"field": value}}
///    A key is "PATH:TYPE", PATH being the names from the instance's root down ("ArmL/Fist";
///    none for the root itself), TYPE the first component of that type on that object. The
///    values replace the prefab's own, field by field. An override in an outer file wins over
///    one in an inner file;
///  - placements, many copies of one prefab: {"placements": {"prefab": "banana.json",
///    "at": [[x, y, z], [x, y, z, yawDegrees], ...]}}. Each copy keeps the prefab's name
///    (give "name" to rename them all) and may share "tag", "layer", "active", "scale" and
///    "override"; the yaw turns a copy about the world's up, on top of the prefab's rotation.
///
/// A prefab file is one ENTRY (an object or another prefab's instance) with "format" (always
/// required in a prefab file): {"format": 1, "name": "Banana", "components": [...]}. Prefabs
/// may use prefabs; a prefab that ends up using itself is an error naming the chain of files.
///
/// References in fields are paths "A/B/C" from the top level or plain object names, resolved
/// once every object of the scene exists. A reference written inside a prefab file is looked up
/// inside the same instance first (its root by the prefab's own root name, a descendant by its
/// path from the root or by its name), then in the scene; so each copy's references point at
/// its own parts.
///
/// Every error names the scene file, the prefab chain that led there ("object 'Rival1' uses
/// prefab monkey.json"), the object and the member or field.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scenes/prepared_scene.h"
#include "platform/objects.h"

namespace bb {

class Engine;

class SceneBuilder {
 public:
  /// Which objects outside the document a path may name.
  enum class Outside { AnyLive, SurvivorsOnly };
  using Clock = std::chrono::steady_clock;

  SceneBuilder(Engine& engine, std::string source, Outside outside = Outside::AnyLive)
      : engine_(engine), source_(std::move(source)), outside_(outside) {}

  /// Reads and parses a scene file; raises std::runtime_error naming the file.
  static nlohmann::json ReadDocument(const std::filesystem::path& file);

  /// Creates the document's objects at once (without running hooks, not hidden) and returns
  /// its top-level ones; prefabs come from `prefabsDir`. Raises std::runtime_error naming the
  /// source, object, component and field on bad data, having removed what it made.
  std::vector<GameObject*> Build(const nlohmann::json& document, const std::filesystem::path& prefabsDir = {});

  /// Starts building `scene`. With `hidden`, what is built stays out of the game's sight (not
  /// active in hierarchy, not found by any find, no hooks) until Reveal.
  void Begin(std::shared_ptr<const PreparedScene> scene, bool hidden);
  /// Builds until `deadline`, and at least a few objects; true once every object exists with
  /// its fields set. Raises std::runtime_error naming the source, object, component and field
  /// on bad data, having removed what it made.
  bool Continue(Clock::time_point deadline);
  /// Share of the building done, 0..1.
  float progress() const;
  /// Makes what was built hidden part of the world (still without hooks: the caller wakes it).
  void Reveal();
  /// Removes everything built so far (it never ran a hook); released by the next RunDestroys.
  void Discard();
  /// The top-level objects built.
  const std::vector<GameObject*>& roots() const { return roots_; }

  /// Creates a copy of `original` and its subtree at the top level (without running hooks).
  GameObject* Copy(const GameObject& original);

 private:
  struct PendingFields {
    std::size_t object;  // index in created_ and in the scene's objects
    Component* component;
    const PreparedComponent* wanted;
  };
  bool CreateSome(Clock::time_point deadline);
  bool SetSomeFields(Clock::time_point deadline);
  /// Names an object being built in errors: its path, and the prefab chain it comes from.
  std::string Describe(std::size_t object) const;
  GameObject* CopyObject(const GameObject& original, GameObject* parent);
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  Engine& engine_;
  std::string source_;
  Outside outside_;
  std::vector<GameObject*> created_;
  std::unordered_map<std::uint64_t, GameObject*> copies_;  // original id -> copy

  std::shared_ptr<const PreparedScene> scene_;
  bool hidden_ = false;
  std::vector<GameObject*> roots_;
  std::vector<PendingFields> pending_;
  std::size_t fieldsDone_ = 0;
};

}  // namespace bb
