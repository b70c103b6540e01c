#include "app/settings_file.h"

#include <toml++/toml.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace bb {
namespace {

/// Converts a TOML table to JSON so the stand-ins' own reader checks it.
nlohmann::json ToJson(const toml::node& node) {
  if (auto* t = node.as_table()) {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [k, v] : *t) out[std::string(k.str())] = ToJson(v);
    return out;
  }
  if (auto* a = node.as_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& v : *a) out.push_back(ToJson(v));
    return out;
  }
  if (auto v = node.value<bool>(); v && node.is_boolean()) return *v;
  if (node.is_integer()) return *node.value<std::int64_t>();
  if (node.is_floating_point()) return *node.value<double>();
  if (node.is_string()) return *node.value<std::string>();
  return node.is_date_time() || node.is_date() || node.is_time() ? nlohmann::json("unsupported") : nullptr;
}

std::string Text(const toml::table& t, std::string_view section, std::string_view key, const std::string& fallback,
                 const std::string& file) {
  auto node = t[section][key];
  if (!node) return fallback;
  if (!node.is_string()) throw std::runtime_error(file + ": " + std::string(section) + "." + std::string(key) + " must be a text");
  return *node.value<std::string>();
}

/// [video] msaa: "auto", 0, 2 or 4.
int Msaa(const toml::table& t, const std::string& file) {
  auto node = t["video"]["msaa"];
  if (!node) return GameSettings::kAutoMsaa;
  if (node.value<std::string>() == "auto") return GameSettings::kAutoMsaa;
  if (node.is_integer()) {
    std::int64_t samples = *node.value<std::int64_t>();
    if (samples == 0 || samples == 2 || samples == 4) return static_cast<int>(samples);
  }
  std::ostringstream got;
  got << node;
  Log::Error(file + ": video.msaa must be \"auto\", 0, 2 or 4, not " + got.str() + "; using \"auto\"");
  return GameSettings::kAutoMsaa;
}

}  // namespace

GameSettings LoadSettings(const std::filesystem::path& file) {
  const std::string name = file.string();
  toml::table t;
  try {
    t = toml::parse_file(name);
  } catch (const toml::parse_error& e) {
    throw std::runtime_error(name + ": " + std::string(e.description()) + " (line " +
                             std::to_string(e.source().begin.line) + ")");
  }
  GameSettings s;
  s.storePage = Text(t, "addresses", "store_page", s.storePage, name);
  s.developerPage = Text(t, "addresses", "developer_page", s.developerPage, name);
  s.privacyPolicy = Text(t, "addresses", "privacy_policy", s.privacyPolicy, name);
  s.adSdkKey = Text(t, "ad_keys", "sdk_key", s.adSdkKey, name);
  s.adRewardedId = Text(t, "ad_keys", "rewarded_id", s.adRewardedId, name);
  if (auto devices = t["ad_keys"]["test_devices"]) {
    auto* list = devices.as_array();
    if (!list) throw std::runtime_error(name + ": ad_keys.test_devices must be a list of texts");
    for (auto& d : *list) {
      if (!d.is_string()) throw std::runtime_error(name + ": ad_keys.test_devices must be a list of texts");
      s.adTestDevices.push_back(*d.value<std::string>());
    }
  }
  s.msaa = Msaa(t, name);
  if (auto services = t["services"]; services && services.as_table()) {
    try {
      s.services = outside::FromJson(ToJson(*services.as_table()), s.services);
    } catch (const std::exception& e) {
      throw std::runtime_error(name + ": " + e.what());
    }
  }
  return s;
}

std::filesystem::path AssetsDir() {
  if (const char* dir = std::getenv("BB_ASSETS"); dir && *dir) return dir;
  return BB_ASSETS_DIR;
}

std::filesystem::path DefaultSettingsFile() { return AssetsDir() / "settings.toml"; }

}  // namespace bb
