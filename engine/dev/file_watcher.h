#pragma once
/// Watching folders of data files for changes while the game runs (the developer tools' hot
/// reload), and the quiet spell that turns an editor's burst of writes into one change.
///
/// The watcher asks the kernel (inotify) to note changes in each folder and reads the notes
/// without waiting, once per frame on the frame loop: no thread, no polling of file times. A
/// folder that cannot be watched is one error line, and the rest still are.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bb::dev {

class FolderWatcher {
 public:
  FolderWatcher();
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  /// Starts watching the files of `folder` (not its subfolders). False, with one error line,
  /// when it cannot be watched; watching a folder twice is watching it once.
  bool Watch(const std::filesystem::path& folder);
  /// The files written, made, moved in or removed since the last call, each once, as the
  /// watched folder joined with the file's name. Never waits.
  std::set<std::filesystem::path> TakeChanges();
  /// Whether the kernel's watch could be set up at all.
  bool ready() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  /// The watched folders by the kernel's watch number.
  std::map<int, std::filesystem::path> folders_;
};

/// Holds changes back until they stop coming: a change is let through once `quiet` seconds
/// have passed without another. An editor that saves in several writes (or a script that
/// writes many files) gives one change, not one per write.
class QuietSpell {
 public:
  explicit QuietSpell(double quietSeconds) : quiet_(quietSeconds) {}
  /// Notes changes that came at `now` (seconds on any clock that only goes forward).
  void Note(const std::set<std::filesystem::path>& changed, double now);
  /// The changes whose spell is over at `now`, all at once, each once; empty while changes
  /// still come or none came.
  std::set<std::filesystem::path> TakeSettled(double now);
  bool waiting() const { return !pending_.empty(); }

 private:
  double quiet_;
  double last_ = 0;
  std::set<std::filesystem::path> pending_;
};

}  // namespace bb::dev
