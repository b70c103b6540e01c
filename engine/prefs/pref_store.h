#pragma once
/// The preference store behind bb::Prefs: one SQLite file holding 32-bit integers and texts
/// by key. Every write is committed (and synced) before the call returns, so a player who
/// kills the game right after a level keeps that level. In a browser the sync is a copy to the
/// page's storage that starts as the call returns (SetCommitListener, PrefDurability).
///
/// The store never throws and never reports failures to its caller: a file it cannot use is
/// moved aside (kept for inspection, so nothing is lost) and replaced by an empty one, and if
/// even that fails the store lives in memory for the rest of the run. Each such event writes
/// one error line to the log. A good file that cannot be written (a read-only disk) is opened
/// read-only, so the player still sees their progress; writes then fail, one error line each,
/// and the file stays as it was. A write refused for a reason of the file's own (a trigger, a
/// constraint) is reported once for the run, not at every write.
///
/// Integer and text values share one key space: writing a text to a key that held an integer
/// replaces it, and reading an integer from a key that holds a text gives the default (and
/// the other way round). All members are safe to call from any thread.
///
/// Atomically() makes several writes one step: they are committed together, so after a kill
/// or a crash the file holds all of them or none. A step whose write fails is rolled back
/// whole (one error line), so a full disk never leaves half a claim or half a win behind.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

class PrefStore {
 public:
  /// One stored preference, as listed by All().
  struct Entry {
    std::string key;
    bool is_int = false;
    int int_value = 0;        // meaningful when is_int
    std::string text_value;   // meaningful when !is_int
    bool operator==(const Entry&) const = default;
  };

  /// Opens (or creates, with its parent folders) the store file. Never returns null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);
  /// A store that lives only in memory: nothing survives the process.
  static std::unique_ptr<PrefStore> OpenInMemory();

  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;
  /// Stops being the current store if it was.
  ~PrefStore();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  /// Runs `change` as one step of the store: every write it makes is committed together when
  /// it returns, or none is (a write that fails, an exception, a kill). Reads inside see the
  /// step's own writes. A call inside another joins the outer step. Other threads wait until
  /// the step is over. Returns true when the step was saved (or, in memory, kept).
  bool Atomically(const std::function<void()>& change);

  /// Calls `listener` after each change committed to the file: a write or a delete made
  /// outside a step, and each outermost step of Atomically() that was saved. Never for a change
  /// that failed or was rolled back, nor for a store in memory. The session hands it
  /// PrefDurability::Committed, which in a browser copies the folder to the page's storage. It
  /// runs with the store's lock held, so it must not use the store.
  void SetCommitListener(std::function<void()> listener);

  /// Every stored preference, sorted by key (byte order); the scenario runner's snapshot.
  std::vector<Entry> All() const;

  /// True when the values are kept in memory only (asked for, or the file was unusable).
  bool InMemory() const { return in_memory_; }
  /// True when the file could only be opened for reading: writes fail and are not saved.
  bool ReadOnly() const { return read_only_; }
  /// The file the values are saved to; empty when in memory.
  const std::filesystem::path& File() const { return file_; }

 private:
  enum class Outcome { Ok, BadFile, Unusable };
  struct Row;

  PrefStore() = default;
  Outcome TryOpenFile(const std::filesystem::path& file, std::string& reason);
  /// Opens a good file for reading only; false (with `reason`) when even that fails.
  bool TryOpenReadOnly(const std::filesystem::path& file, std::string& reason);
  /// Logs a failed write or delete of `key`, under the rule stated at the top.
  void ReportWriteFailure(const char* what, std::string_view key, int rc);
  void OpenMemory();
  bool Prepare(std::string& reason);
  void Close();
  bool Lookup(std::string_view key, Row& row) const;
  void Write(std::string_view key, bool isInt, int intValue, std::string_view text);
  /// After a change was committed to the file: tells the commit listener.
  void CommittedToFile();
  /// Runs one statement of transaction control; logs and returns false when it fails.
  bool Exec(const char* sql);
  std::string Where() const;

  /// Recursive: a step holds it from its start to its commit while its writes take it again.
  mutable std::recursive_mutex mutex_;
  /// How deep the running step is nested; 0 outside any step.
  int stepDepth_ = 0;
  /// A write of the running step failed: the step is rolled back at its end.
  bool stepFailed_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::filesystem::path file_;
  bool in_memory_ = false;
  bool read_only_ = false;
  std::function<void()> commitListener_;
  /// Write failures of the file's own already reported (one line per kind for the run).
  std::vector<std::string> reportedFailures_;
};

/// Makes `store` the one bb::Prefs reads and writes; null goes back to "none set". The
/// caller keeps ownership (a store that is destroyed stops being current by itself).
void SetCurrentPrefStore(PrefStore* store);

/// The store bb::Prefs uses right now; never null. When no store was set, the first use
/// creates a process-wide in-memory store, so unit tests of game code need no setup (but
/// values then also carry over between such tests and nothing is saved).
PrefStore* CurrentPrefStore();

/// For ~PrefStore: forgets `store` if it is the current one.
void ForgetCurrentPrefStore(const PrefStore* store);

}  // namespace bb
