#pragma once
#include <filesystem>
#include <string>

namespace bb {

/// A temporary data folder for one run, removed when the run ends, however it ends.
class TempDataDir {
 public:
  /// Makes a new folder "<temp>/bananabrawl-<purpose>-XXXXXX"; throws std::runtime_error when it
  /// cannot.
  explicit TempDataDir(const std::string& purpose);
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bb
