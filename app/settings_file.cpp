#include "app/settings_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_data.h"
#include "engine/core/file_read.h"
#include "engine/scenes/scene_settings.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace bb {
namespace {

/// Largest settings file read: the shipped one is under 2 KB, and a few dozen keys never need
/// a thousand times that.
constexpr std::uintmax_t kMaxSettingsFileBytes = 1u << 20;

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

/// "file: section.key: what" as one error line; the value read before stands.
void Refuse(const std::string& file, const std::string& key, const std::string& what) {
  Log::Error(file + ": " + key + ": " + what + "; keeping the shipped value");
}

std::string Shown(const toml::node& node) {
  std::ostringstream out;
  out << toml::node_view<const toml::node>{&node};
  std::string text = out.str();
  return text.size() > 60 ? std::string(utf8::CutAt(text, 57)) + "..." : text;
}

void ReadText(const toml::node& node, const std::string& file, const std::string& key, std::string& out) {
  if (!node.is_string()) return Refuse(file, key, "must be a text, not " + Shown(node));
  out = *node.value<std::string>();
}

void ReadTexts(const toml::node& node, const std::string& file, const std::string& key, std::vector<std::string>& out) {
  const toml::array* list = node.as_array();
  std::vector<std::string> texts;
  if (list)
    for (auto& item : *list) {
      if (!item.is_string()) {
        list = nullptr;
        break;
      }
      texts.push_back(*item.value<std::string>());
    }
  if (!list) return Refuse(file, key, "must be a list of texts");
  out = std::move(texts);
}

/// [video] msaa: "auto", 0, 2 or 4.
void ReadMsaa(const toml::node& node, const std::string& file, int& out) {
  if (node.value<std::string>() == "auto") {
    out = GameSettings::kAutoMsaa;
    return;
  }
  if (node.is_integer()) {
    const std::int64_t samples = *node.value<std::int64_t>();
    if (samples == 0 || samples == 2 || samples == 4) {
      out = static_cast<int>(samples);
      return;
    }
  }
  Refuse(file, "video.msaa", "must be \"auto\", 0, 2 or 4, not " + Shown(node));
}

/// One member of [services.*] (or services.clock), read through the stand-ins' own reader so
/// the rules are theirs; a wrong one is refused alone.
void ReadService(const std::string& section, const std::string& key, const toml::node& node, const std::string& file,
                 outside::ServiceSettings& out) {
  nlohmann::json block = nlohmann::json::object();
  if (key.empty())
    block[section] = ToJson(node);
  else
    block[section][key] = ToJson(node);
  try {
    out = outside::FromJson(block, out);
  } catch (const std::exception& e) {
    Log::Error(file + ": " + e.what() + "; keeping the shipped value");
  }
}

void ReadServices(const toml::node& node, const std::string& file, outside::ServiceSettings& out) {
  const toml::table* services = node.as_table();
  if (!services) return Refuse(file, "services", "must be a table of [services.ads], [services.analytics], ...");
  for (auto& [k, v] : *services) {
    const std::string section(k.str());
    const toml::table* members = v.as_table();
    if (members && section != "clock") {
      if (members->empty()) ReadService(section, "", v, file, out);  // an unknown empty section still says so
      for (auto& [member, value] : *members) ReadService(section, std::string(member.str()), value, file, out);
    } else {
      ReadService(section, "", v, file, out);
    }
  }
}

/// Reads `file` over `base`, key by key. A file that is not TOML is one error line and leaves
/// `base` whole; a key that is unknown, of the wrong kind or out of range is one error line
/// naming the file and the key, and `base`'s value stands.
GameSettings ReadOver(const std::filesystem::path& file, GameSettings base) {
  const std::string name = file.string();
  std::string text;
  try {
    text = ReadRegularFile(file, kMaxSettingsFileBytes);
  } catch (const FileReadError& e) {
    Log::Error(name + ": " + e.what() + "; keeping the shipped settings");
    return base;
  }
  toml::table t;
  try {
    t = toml::parse(text, name);
  } catch (const toml::parse_error& e) {
    Log::Error(name + ": " + std::string(e.description()) + " (line " + std::to_string(e.source().begin.line) +
               "); keeping the shipped settings");
    return base;
  }
  GameSettings& s = base;
  const struct {
    const char* section;
    const char* member;
    std::string* out;
  } texts[] = {{"addresses", "store_page", &s.storePage},
               {"addresses", "developer_page", &s.developerPage},
               {"addresses", "privacy_policy", &s.privacyPolicy},
               {"ad_keys", "sdk_key", &s.adSdkKey},
               {"ad_keys", "rewarded_id", &s.adRewardedId}};
  for (auto& [k, v] : t) {
    const std::string section(k.str());
    if (section == "services") {
      ReadServices(v, name, s.services);
      continue;
    }
    if (section != "addresses" && section != "ad_keys" && section != "video") {
      Refuse(name, section, "unknown section (expected addresses, ad_keys, services, video)");
      continue;
    }
    const toml::table* table = v.as_table();
    if (!table) {
      Refuse(name, section, "must be a table");
      continue;
    }
    for (auto& [mk, mv] : *table) {
      const std::string member(mk.str());
      const std::string key = section + "." + member;
      if (key == "video.msaa") {
        ReadMsaa(mv, name, s.msaa);
        continue;
      }
      if (key == "ad_keys.test_devices") {
        ReadTexts(mv, name, key, s.adTestDevices);
        continue;
      }
      auto text = std::find_if(std::begin(texts), std::end(texts),
                               [&](const auto& t) { return section == t.section && member == t.member; });
      if (text == std::end(texts)) {
        Refuse(name, key, "unknown key");
        continue;
      }
      ReadText(mv, name, key, *text->out);
    }
  }
  return base;
}

}  // namespace

GameSettings LoadSettings(const std::filesystem::path& file, const std::filesystem::path& playerFile) {
  // The shipped file over the built-in defaults, then the player's own over the shipped values,
  // then the asked file over both: each layer holds only what it changes.
  const std::filesystem::path shipped = DefaultSettingsFile();
  GameSettings settings = ReadOver(shipped, GameSettings{});
  std::error_code ec;
  // Most players have none; one that is there but is no file still gets its one line.
  const bool playerHasOne = !playerFile.empty() && std::filesystem::symlink_status(playerFile, ec).type() !=
                                                       std::filesystem::file_type::not_found;
  if (playerHasOne && !std::filesystem::equivalent(playerFile, shipped, ec))
    settings = ReadOver(playerFile, std::move(settings));
  if (file.empty() || std::filesystem::equivalent(file, shipped, ec)) return settings;
  if (playerHasOne && std::filesystem::equivalent(file, playerFile, ec)) return settings;
  return ReadOver(file, std::move(settings));
}

std::filesystem::path AssetsDir() {
  if (auto chosen = ChosenGameData()) return *chosen;
  if (const char* dir = std::getenv("BB_ASSETS"); dir && *dir) return dir;
#ifdef BB_BUILD_TREE_DATA
  return BB_ASSETS_DIR;
#else
  return {};  // a packaged program has only the data it found (main looks before anything runs)
#endif
}

std::filesystem::path DefaultSettingsFile() { return AssetsDir() / "settings.toml"; }

void PublishSceneSettings(const GameSettings& s) {
  SceneSettings::Clear();
  SceneSettings::Set("addresses.store_page", s.storePage);
  SceneSettings::Set("addresses.developer_page", s.developerPage);
  SceneSettings::Set("addresses.privacy_policy", s.privacyPolicy);
  SceneSettings::Set("ads.sdk_key", s.adSdkKey);
  SceneSettings::Set("ads.rewarded_id", s.adRewardedId);
  SceneSettings::Set("ads.test_devices", s.adTestDevices);
}

}  // namespace bb
