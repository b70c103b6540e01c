#pragma once
/// The settings file (TOML): the store and web addresses, the ad service's keys, how the
/// outside-service stand-ins behave ([services] clock, [services.ads], [services.analytics],
/// [services.supervisor], [services.review]), and the window's multisampling. Keys never live in code;
/// they come from here.
#include <filesystem>
#include <string>
#include <vector>

#include "outside/settings.h"

namespace bb {

struct GameSettings {
  /// The msaa value that lets the window choose by its renderer ("auto" in the file).
  static constexpr int kAutoMsaa = -1;
  std::string storePage;      ///< the game's page in the app store
  std::string developerPage;  ///< the maker's page in the app store
  std::string privacyPolicy;  ///< the privacy policy page
  std::string adSdkKey;       ///< the ad mediation service's SDK key of this app (secret)
  std::string adRewardedId;   ///< ad-unit identifier of the rewarded video
  std::vector<std::string> adTestDevices;  ///< devices that receive test ads
  outside::ServiceSettings services;
  int msaa = kAutoMsaa;  ///< [video] msaa: samples per pixel (0, 2 or 4), or kAutoMsaa
};

/// Reads the settings: the shipped file over the built-in defaults, then a player's own
/// `playerFile` when there is one, then `file` (when it is another) over both. Never fails: a
/// file that is not TOML, and every key that is unknown, of the wrong kind or out of range, is
/// one error line naming the file and the key, and the value read before stands, so a typo
/// never keeps the game from starting.
GameSettings LoadSettings(const std::filesystem::path& file, const std::filesystem::path& playerFile = {});

/// Hands the settings' addresses and ad keys to the scene files, whose fields name them as
/// {"setting": NAME} ("addresses.store_page", "ads.sdk_key", ...): a scene loaded before this
/// fails on such a field. Replaces what an earlier call handed over.
void PublishSceneSettings(const GameSettings& settings);

/// The shipped settings file: settings.toml in AssetsDir().
std::filesystem::path DefaultSettingsFile();
/// The folder of scene files and other content: the one the start-up found (app/game_data.h),
/// else (tests that run the game in their own process) `$BB_ASSETS`, else the build tree's.
std::filesystem::path AssetsDir();

}  // namespace bb
