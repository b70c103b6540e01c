#pragma once
/// A scene made ready to build: every object of its file, with prefab instances and
/// placements expanded into plain objects and field values converted, in creation order
/// (parents before their children, file order, depth first). Made on a worker thread for a
/// background load; the frame loop only creates objects from it.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenes/scene_catalog.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace bb {

/// One field value to set on a component.
struct PreparedField {
  std::string name;
  Value value;
  /// The prefab instance whose file wrote the value (index into PreparedScene::scopes), or
  /// -1 for the scene file: a text reference is looked up from the file it is written in.
  int scope = -1;
  /// The prefab chain that wrote the value ("monkey.json > fist.json"); null for the scene
  /// file. Only errors read it.
  std::shared_ptr<const std::string> origin;
};

/// One component to add, by registered type name, with the fields to set.
struct PreparedComponent {
  std::string type;
  std::vector<PreparedField> fields;
};

/// One object to create.
struct PreparedObject {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool isTemplate = false;
  bool survive = false;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  /// Index of the parent in the same list (always earlier), -1 at the top level.
  int parent = -1;
  /// The prefab chain the object comes from; null when the scene file writes it.
  std::shared_ptr<const std::string> origin;
  std::vector<PreparedComponent> components;
};

/// One prefab instance, for references written inside the prefab's file.
struct PrefabScope {
  /// Index of the instance's root object.
  int root = -1;
  /// The root's name in the prefab file (an instance may rename its root).
  std::string rootName;
};

struct PreparedScene {
  /// The catalog entry (index -1 for a document built without a file).
  SceneEntry entry;
  /// The scene file or document as errors name it.
  std::string source;
  std::vector<PreparedObject> objects;
  std::vector<PrefabScope> scopes;
  /// What prepare steps made of the scene (a navigation mesh, ...), under each step's name.
  std::map<std::string, std::any> results;
};

/// A step that other subsystems add to the preparation of every scene load (the navigation
/// bake, say). Steps run in the order they were added.
struct PrepareStep {
  /// Names the step in errors, and its entry in PreparedScene::results.
  std::string name;
  /// Runs after the scene is read and resolved: on the worker thread for a background load,
  /// on the frame loop for a load at once. It may read the objects and store its result in
  /// `scene.results[name]`; it must not touch the world (the old scene still plays). Raising
  /// fails the load, naming the step; the running scene goes on.
  std::function<void(PreparedScene& scene)> prepare;
  /// Optional: runs on the frame loop in the switch, once the old scene is gone and before the
  /// new one's objects wake (to install what `prepare` made).
  std::function<void(const PreparedScene& scene)> apply;
};

}  // namespace bb
