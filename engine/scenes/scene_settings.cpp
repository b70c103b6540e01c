/*
 * Keeps one mutex-guarded table of named JSON values for the whole process and copies settings
 * from it into scene fields.
 */
#include "engine/scenes/scene_settings.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace bb::SceneSettings {
namespace {
std::mutex g_mutex;
std::map<std::string, nlohmann::json> g_values;
}  // namespace

void Set(const std::string& name, nlohmann::json value) {
  std::lock_guard lock(g_mutex);
  g_values[name] = std::move(value);
}

void Clear() {
  std::lock_guard lock(g_mutex);
  g_values.clear();
}

nlohmann::json Substitute(const nlohmann::json& field) {
  // A second member beside "setting" makes this plain data, walked like any other object.
  if (field.is_object() && field.size() == 1 && field.contains("setting") && field["setting"].is_string()) {
    const std::string name = field["setting"].get<std::string>();
    // Locked only in this branch, which never recurses: one thread cannot take a std::mutex twice.
    std::lock_guard lock(g_mutex);
    auto it = g_values.find(name);
    if (it == g_values.end()) throw std::runtime_error("no setting \"" + name + "\"");
    return it->second;
  }
  if (field.is_array() || field.is_object()) {
    nlohmann::json out = field;
    for (auto& item : out) item = Substitute(item);
    return out;
  }
  return field;
}

}  // namespace bb::SceneSettings
