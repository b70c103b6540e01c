#pragma once
/// Reads scene documents into prepared scenes: checks the format, expands prefab instances
/// (with their overrides) and placements into plain objects, and converts field values. The
/// file format is described at the top of scene_builder.h.
///
/// It touches files and JSON only, never the world, so a background load runs it on a worker
/// thread. Each prefab file is read and expanded once per reader, however often it is used.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenes/prepared_scene.h"

namespace bb {

/// Deepest nesting of lists and objects in a scene or prefab file: each level of children is
/// two (the list and the object), so this allows objects 64 levels deep, far more than a
/// fighter's 6 or a menu's 8.
inline constexpr int kMaxSceneNesting = 128;
/// Largest scene file read: over 40 times the largest shipped scene (the city, 380 KB), and
/// still parsed in a fraction of a second into a few hundred MB at most.
inline constexpr std::uintmax_t kMaxSceneFileBytes = 16u << 20;
/// Largest prefab file read: over 120 times the largest shipped prefab (32 KB); a scene may use
/// many.
inline constexpr std::uintmax_t kMaxPrefabFileBytes = 4u << 20;

class SceneReader {
 public:
  /// `source` names the document in errors; prefab files are found in `prefabsDir`.
  SceneReader(std::string source, std::filesystem::path prefabsDir);
  ~SceneReader();

  /// Reads and parses a JSON file of at most `maxBytes`; `what` ("Scene file", "Prefab file")
  /// starts the error.
  static nlohmann::json ReadJsonFile(const std::filesystem::path& file, const char* what, std::uintmax_t maxBytes);

  /// Appends the objects of a scene document to `out`. Raises std::runtime_error naming the
  /// file (and the prefab chain), the object and the member on bad data.
  void Read(const nlohmann::json& document, PreparedScene& out);

 private:
  struct Prefab;
  struct Target;
  struct Instance;
  struct Override;

  void ReadList(const nlohmann::json& list, int parent, const std::string& parentPath, Target& t);
  void ReadEntry(const nlohmann::json& j, int parent, const std::string& parentPath, Target& t, bool fileRoot);
  void ReadPlain(const nlohmann::json& j, int parent, const std::string& parentPath, Target& t, bool fileRoot);
  void ReadInstance(const nlohmann::json& j, int parent, const std::string& parentPath, Target& t, bool fileRoot);
  void ReadPlacements(const nlohmann::json& j, int parent, const std::string& parentPath, Target& t);
  std::vector<PreparedField> ReadFields(const nlohmann::json& fields, const std::string& where, const Target& t) const;
  Instance ReadInstanceMembers(const nlohmann::json& j, const std::string& path, bool withPose) const;
  std::vector<Override> ReadOverrides(const nlohmann::json& j, const std::string& path, const Target& t) const;
  void ApplyOverrides(const std::vector<Override>& overrides, int root, const Prefab& prefab,
                      const std::string& path, Target& t) const;
  const Prefab& LoadPrefab(const nlohmann::json& reference, const std::string& where);
  /// Appends a copy of an expanded prefab under `parent`; returns the index of its root.
  static int Append(const Prefab& prefab, int parent, Target& t);
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  std::string source_;
  std::filesystem::path prefabsDir_;
  std::map<std::string, std::unique_ptr<Prefab>> prefabs_;
  /// Prefab files being read, outermost first (a file met again among them is a cycle).
  std::vector<std::string> loading_;
  /// "object 'A/B' uses prefab x.json" for each of those, so errors name the whole chain.
  std::vector<std::string> context_;
};

}  // namespace bb
