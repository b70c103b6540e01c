#pragma once
/// One game at a time per data folder: two games writing one store would each add coins to
/// the balance it read, and one's coins would be lost. The lock is the operating system's on
/// a file in the folder, so a game that was killed leaves nothing that keeps the next one out.
#include <filesystem>
#include <stdexcept>

namespace bb {

/// Raised when another running game holds the data folder; its message is the line to show.
struct DataFolderInUse : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

class DataFolderLock {
 public:
  /// The lock file's name inside the data folder.
  static constexpr const char* kFileName = "bananabrawl.lock";

  /// Takes the lock of `folder` (which must exist). Raises DataFolderInUse when another game
  /// holds it. A folder where the lock file cannot be made (a read-only disk, where nothing can
  /// be saved anyway) is one error line, and the run goes on unlocked.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// True when this run holds the lock.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace bb
