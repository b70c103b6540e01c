#pragma once
/// The settings file (TOML): the store and web addresses, the ad service's keys, and how the
/// outside-service stand-ins behave. Keys never live in code; they come from here.
#include <filesystem>
#include <string>
#include <vector>

#include "outside/settings.h"

namespace bb {

struct GameSettings {
  std::string storePage;      ///< the game's page in the app store
  std::string developerPage;  ///< the maker's page in the app store
  std::string privacyPolicy;  ///< the privacy policy page
  std::string adSdkKey;       ///< the ad mediation service's SDK key of this app (secret)
  std::string adRewardedId;   ///< ad-unit identifier of the rewarded video
  std::vector<std::string> adTestDevices;  ///< devices that receive test ads
  outside::ServiceSettings services;
};

/// Reads the settings file. Raises std::runtime_error naming the file and the key on a bad
/// file; keys that are absent keep their defaults.
GameSettings LoadSettings(const std::filesystem::path& file);

/// The shipped settings file: `$BB_ASSETS/settings.toml`, else the source tree's.
std::filesystem::path DefaultSettingsFile();
/// The folder of scene files and other content.
std::filesystem::path AssetsDir();

}  // namespace bb
