#pragma once
// One run of the real `bananabrawl sim` over scenes of the test's own: the shipped assets are
// copied into a fresh folder, the scenes are added to the copy, BB_ASSETS points the binary at
// it, and the JSON report comes back parsed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"

namespace bbtest {

/// A finished scenario run: the exit code, standard error and the report (null when the run
/// wrote none).
struct SimRun {
  int exitCode = -1;
  std::string err;
  nlohmann::json report;

  /// The snapshot with this label; fails the test and returns null when there is none.
  const nlohmann::json& Snap(const std::string& label) const {
    static const nlohmann::json kNone;
    if (report.is_object() && report.contains("snapshots"))
      for (const auto& s : report["snapshots"])
        if (s["label"] == label) return s;
    ADD_FAILURE() << "no snapshot '" << label << "'";
    return kNone;
  }
};

/// A scene file for the copied assets: its file name (e.g. "09_fighters_arena.json") and text.
using SceneFile = std::pair<std::string, std::string>;

/// Runs `scenario` with `scenes` added to a copy of the shipped assets (each replacing a shipped
/// scene file of the same number).
inline SimRun RunSim(const std::vector<SceneFile>& scenes, const nlohmann::json& scenario) {
  TempDir dir;
  const std::filesystem::path assets = dir.path() / "assets";
  std::filesystem::copy(BB_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  for (const auto& [name, text] : scenes) {
    // A test scene stands in for a shipped one of the same number ("04_..."), so the build
    // index it claims is its own whatever the shipped content holds.
    const std::string number = name.substr(0, name.find('_') + 1);
    if (number.size() > 1)
      for (const auto& shipped : std::filesystem::directory_iterator(assets / "scenes"))
        if (shipped.path().filename().string().starts_with(number)) std::filesystem::remove(shipped.path());
    std::ofstream(assets / "scenes" / name) << text;
  }
  std::ofstream(dir.path() / "scenario.json") << scenario.dump();
  setenv("BB_ASSETS", assets.c_str(), 1);
  const auto run = Run({"sim", (dir.path() / "scenario.json").string(), "--out", (dir.path() / "report.json").string()},
                       dir.path());
  unsetenv("BB_ASSETS");
  SimRun out{run.exitCode, run.err, nullptr};
  const std::string text = ReadFile(dir.path() / "report.json");
  if (!text.empty()) out.report = nlohmann::json::parse(text, nullptr, false);
  return out;
}

/// The value of `key` in the shipped settings file ("" when it has none).
inline std::string ShippedSetting(const std::string& key) {
  std::ifstream in(std::string(BB_ASSETS_DIR) + "/settings.toml");
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(key + " = \"")) continue;
    const std::size_t from = key.size() + 4;
    return line.substr(from, line.rfind('"') - from);
  }
  return "";
}

/// A report's [x, y, z] as numbers.
struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 ToV3(const nlohmann::json& j) { return {j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>()}; }

/// Heading of a world forward vector on the ground, degrees from +Z toward +X in (-180, 180].
inline double YawOf(const nlohmann::json& forward) {
  const V3 f = ToV3(forward);
  return std::atan2(f.x, f.z) * 57.29577951308232;
}

/// The signed turn from heading `from` to heading `to`, degrees in (-180, 180]: the shorter way
/// round, so a turn across the +-180 seam reads as the small step it is.
inline double Turn(double from, double to) {
  double d = std::fmod(to - from, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

/// Distance on the ground (x and z) between two report positions.
inline double Flat(const nlohmann::json& a, const nlohmann::json& b) {
  const V3 p = ToV3(a), q = ToV3(b);
  return std::hypot(p.x - q.x, p.z - q.z);
}

}  // namespace bbtest
