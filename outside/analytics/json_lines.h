#pragma once
/// Event files of the analytics stand-ins: one JSON object per line, {"time", "name",
/// "params"}, appended to a file in the data folder and flushed line by line, so that a crash
/// loses at most the line being written. Safe to use from any thread.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace bb::outside {

class JsonLinesFile {
 public:
  /// Appends to `path`, creating it and its folder at the first line; an empty path keeps no
  /// file.
  explicit JsonLinesFile(std::filesystem::path path);

  /// Appends {"time": now in UTC, "name": name, "params": params}. A file that cannot be
  /// written is reported once at error level; the line is lost.
  void Append(std::string_view name, nlohmann::ordered_json params);

  const std::filesystem::path& Path() const { return path_; }

 private:
  const std::filesystem::path path_;
  std::mutex mutex_;
  std::ofstream out_;
  bool reportedFailure_ = false;
};

/// The current UTC time in ISO-8601 with milliseconds, e.g. "2026-12-23T09:00:00.123Z".
std::string IsoUtcNow();

}  // namespace bb::outside
