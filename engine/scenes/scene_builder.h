#pragma once
/// Builds scene objects from scene documents, and copies of existing objects.
///
/// A scene document: {"index": 2, "name": "Gameplay", "objects": [OBJECT, ...]} where
/// OBJECT is {"name", "tag", "layer", "active", "template", "survive", "position",
/// "rotation" (Euler degrees), "scale", "components": [{"type": T, "fields": {...}}],
/// "children": [OBJECT, ...]}. References in fields are paths "A/B/C" from the top level or
/// plain object names, resolved once every object of the document exists.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects.h"

namespace bb {

class Engine;

class SceneBuilder {
 public:
  /// Which objects outside the document a path may name.
  enum class Outside { AnyLive, SurvivorsOnly };
  SceneBuilder(Engine& engine, std::string source, Outside outside = Outside::AnyLive)
      : engine_(engine), source_(std::move(source)), outside_(outside) {}

  /// Reads and parses a scene file; raises std::runtime_error naming the file.
  static nlohmann::json ReadDocument(const std::filesystem::path& file);

  /// Creates the document's objects (without running hooks) and returns its top-level ones.
  /// Raises std::runtime_error naming the source, object, component and field on bad data.
  std::vector<GameObject*> Build(const nlohmann::json& document);
  /// Creates a copy of `original` and its subtree at the top level (without running hooks).
  GameObject* Copy(const GameObject& original);

 private:
  struct PendingFields {
    GameObject* object;
    Component* component;
    const nlohmann::json* fields;
    std::string where;
  };
  GameObject* BuildObject(const nlohmann::json& j, GameObject* parent, const std::string& parentPath);
  GameObject* CopyObject(const GameObject& original, GameObject* parent);
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  Engine& engine_;
  std::string source_;
  Outside outside_;
  std::vector<GameObject*> created_;
  std::vector<PendingFields> pending_;
  std::unordered_map<std::uint64_t, GameObject*> copies_;  // original id -> copy
};

}  // namespace bb
