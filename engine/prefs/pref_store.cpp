#include "engine/prefs/pref_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

#include "engine/prefs/pref_durability.h"
#include "platform/data_files.h"
#include "platform/log.h"

namespace bb {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'text')),"
    " value NOT NULL"
    ") WITHOUT ROWID";

// Files SQLite keeps next to the store; they belong to it and move with it.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

// How long a write waits for another connection (a second game instance) before failing.
constexpr int kBusyTimeoutMs = 2000;

std::string Message(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// A file SQLite says is not a database or is damaged gets moved aside; anything else (busy,
// I/O trouble, out of memory) says nothing about the file, so the file is left alone.
bool MeansBadFile(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int ClampToInt(sqlite3_int64 v) {
  return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

// SQLite binds a null pointer as SQL NULL, which an empty string_view may carry.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  static const char kEmpty[] = "";
  return sqlite3_bind_text64(stmt, index, text.empty() ? kEmpty : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

// Leaves a cached statement ready for its next use whatever way the caller leaves.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// True (with `reason`) when something other than a regular file stands where the store or one
// of its siblings belongs.
bool SpecialFileAt(const fs::path& file, std::string& reason) {
  std::vector<fs::path> names{file};
  for (const char* s : kSiblings) names.emplace_back(file.string() + s);
  for (const fs::path& name : names) {
    const std::string why = DataFiles::NotRegular(name);
    if (why.empty()) continue;
    reason = Quoted(name.filename()) + " is not a file of the store: " + why;
    return true;
  }
  return false;
}

bool AnyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* s : kSiblings)
    if (fs::exists(base + s, ec)) return true;
  return false;
}

// Renames `file` and its siblings to `<file>.corrupt-<UTC time>` (plus a counter when that
// name is taken). Returns the new name, or empty with `error` set.
fs::path MoveAside(const fs::path& file, std::string& error) {
  const std::string stem = file.string() + ".corrupt-" + UtcStamp();
  std::string target = stem;
  for (int n = 2; AnyExists(target); ++n) target = stem + "-" + std::to_string(n);

  // The siblings go first: a stale journal or WAL left beside a fresh store would be
  // replayed into it, while a main file left behind alone is simply met again next time.
  std::error_code ec;
  for (const char* s : kSiblings) {
    const fs::path sibling = file.string() + s;
    if (!fs::exists(sibling, ec)) continue;
    fs::rename(sibling, target + s, ec);
    if (ec) {
      error = "cannot rename " + Quoted(sibling) + ": " + ec.message();
      return {};
    }
  }
  if (fs::exists(file, ec)) {
    fs::rename(file, target, ec);
    if (ec) {
      error = "cannot rename it to " + Quoted(target) + ": " + ec.message();
      return {};
    }
  }
  return target;
}

// Runs `sql` and collects the first column of every row as text. Returns SQLITE_DONE when
// every row was read, otherwise the failing code.
int Rows(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  return rc;
}

// What a look inside a store file found: `bad` when the file is damaged or not ours;
// otherwise `rc` is SQLITE_OK, or the code of whatever stopped the look.
struct Contents {
  int rc = SQLITE_OK;
  bool bad = false;
  std::string reason;
};

// Log lines stay one line each.
std::string OneLine(std::vector<std::string> parts) {
  std::string out;
  for (auto& p : parts) {
    for (char& c : p)
      if (c == '\n' || c == '\r') c = ' ';
    out += (out.empty() ? "" : "; ") + p;
  }
  return out;
}

Contents CheckContents(sqlite3* db) {
  std::vector<std::string> rows;
  int rc = Rows(db, "PRAGMA quick_check", rows);
  if (rc != SQLITE_DONE) return {rc, false, Message(db, rc)};
  if (rows != std::vector<std::string>{"ok"}) return {SQLITE_OK, true, "damaged: " + OneLine(rows)};

  // The file must be empty or hold exactly our table with our columns.
  rows.clear();
  rc = Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
            rows);
  if (rc != SQLITE_DONE) return {rc, false, Message(db, rc)};
  if (rows.empty()) return {};
  if (rows != std::vector<std::string>{"prefs"})
    return {SQLITE_OK, true, "it holds tables of something else"};

  rows.clear();
  rc = Rows(db,
            "SELECT name || CASE WHEN pk THEN ' (key)' ELSE '' END FROM pragma_table_info('prefs') "
            "ORDER BY cid",
            rows);
  if (rc != SQLITE_DONE) return {rc, false, Message(db, rc)};
  if (rows != std::vector<std::string>{"key (key)", "type", "value"})
    return {SQLITE_OK, true, "its preference table has other columns: " + OneLine(rows)};
  return {};
}

// Opens `name` with `flags` into `db` and looks inside; the connection stays open for the
// caller, who closes it.
Contents OpenAndLook(sqlite3*& db, const char* name, int flags) {
  const int rc = sqlite3_open_v2(name, &db, flags, nullptr);
  if (rc != SQLITE_OK) return {rc, false, Message(db, rc)};
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return CheckContents(db);
}

}  // namespace

struct PrefStore::Row {
  bool is_int = false;
  sqlite3_int64 int_value = 0;
  std::string text;
};

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  std::unique_ptr<PrefStore> store(new PrefStore());
  store->OpenMemory();
  return store;
}

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& file) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  const std::string memoryOnly = "; preferences are kept in memory only and will not be saved";

  if (file.empty()) {
    Log::Error("No preference file given" + memoryOnly);
    store->OpenMemory();
    return store;
  }

  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    Log::Error("Cannot create the folder of the preference file " + Quoted(file) + ": " +
               ec.message() + memoryOnly);
    store->OpenMemory();
    return store;
  }

  std::string reason;
  // A FIFO, a device or a folder where the store or its journal should be would block the
  // start-up or be read as endless bytes: it is moved aside, as a damaged file is.
  Outcome outcome = SpecialFileAt(file, reason) ? Outcome::BadFile : store->TryOpenFile(file, reason);
  if (outcome == Outcome::Ok) return store;
  if (outcome == Outcome::Unusable && fs::exists(file, ec)) {
    // A good file on a disk that refuses writing still holds the player's progress: show it.
    std::string readOnlyReason;
    if (store->TryOpenReadOnly(file, readOnlyReason)) {
      Log::Error("Cannot open the preference file " + Quoted(file) + " for writing: " + reason +
                 "; showing the saved preferences read-only, changes will not be saved");
      return store;
    }
    reason += "; read-only too: " + readOnlyReason;
  }
  if (outcome == Outcome::Unusable) {
    Log::Error("Cannot open the preference file " + Quoted(file) + ": " + reason + memoryOnly);
    store->OpenMemory();
    return store;
  }

  std::string moveError;
  const fs::path aside = MoveAside(file, moveError);
  if (aside.empty()) {
    Log::Error("The preference file " + Quoted(file) + " is unusable (" + reason +
               ") and could not be moved aside (" + moveError + ")" + memoryOnly);
    store->OpenMemory();
    return store;
  }
  Log::Error("The preference file " + Quoted(file) + " is unusable (" + reason +
             "); moved it to " + Quoted(aside) + " and starting with empty preferences");

  outcome = store->TryOpenFile(file, reason);
  if (outcome != Outcome::Ok) {
    Log::Error("Cannot create a new preference file " + Quoted(file) + ": " + reason +
               memoryOnly);
    store->OpenMemory();
  }
  return store;
}

PrefStore::Outcome PrefStore::TryOpenFile(const fs::path& file, std::string& reason) {
  auto fail = [&](int code, std::string text) {
    reason = std::move(text);
    Close();
    return MeansBadFile(code) ? Outcome::BadFile : Outcome::Unusable;
  };

  // A file that is there already is first checked on a read-only connection: closing a
  // writable one would fold its WAL into the file (or delete a WAL it cannot read), and a
  // foreign or damaged file must be moved aside exactly as it was found. Trouble other than a
  // bad file (say, a hot journal a read-only connection may not roll back) is left to the
  // writable connection below, which checks again.
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    // Made empty here first, the owner's alone: SQLite gives its journal and WAL files the
    // same permissions as the store's.
    if (const std::string why = DataFiles::PrepareFile(file); !why.empty()) {
      reason = why;
      return Outcome::Unusable;
    }
  } else {
    const Contents contents = OpenAndLook(db_, file.c_str(), SQLITE_OPEN_READONLY);
    Close();
    if (contents.bad || MeansBadFile(contents.rc)) {
      reason = contents.reason;
      return Outcome::BadFile;
    }
  }

  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) return fail(rc, Message(db_, rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  const Contents contents = CheckContents(db_);
  if (contents.bad) {
    reason = contents.reason;
    Close();
    return Outcome::BadFile;
  }
  if (contents.rc != SQLITE_OK) return fail(contents.rc, contents.reason);

  // WAL keeps a commit to one small sequential write; FULL syncs it to disk before the call
  // returns, so a write survives the process being killed and the machine losing power. A
  // browser's copy of the folder wants the rollback journal instead (PrefDurability).
  const std::string journal = PrefDurability::JournalMode();
  std::vector<std::string> mode;
  rc = Rows(db_, ("PRAGMA journal_mode=" + journal).c_str(), mode);
  if (rc != SQLITE_DONE) return fail(rc, Message(db_, rc));
  // Some file systems cannot share memory for WAL; the rollback journal with FULL sync is
  // just as safe, only slower.
  if (mode != std::vector<std::string>{journal})
    Log::Info("The preference file " + Quoted(file) + " uses journal mode " +
              (mode.empty() ? std::string("?") : mode[0]));
  for (const char* sql : {"PRAGMA synchronous=FULL", kSchema}) {
    char* error = nullptr;
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
      std::string text = error ? error : sqlite3_errstr(rc);
      sqlite3_free(error);
      return fail(rc, text);
    }
  }
  if (!Prepare(reason)) {
    Close();
    return Outcome::Unusable;
  }
  file_ = file;
  in_memory_ = false;
  // SQLite quietly opens a file it may not write for reading only: say so, as the read-only
  // fallback does.
  read_only_ = sqlite3_db_readonly(db_, "main") == 1;
  if (read_only_)
    Log::Error("The preference file " + Quoted(file) +
               " can only be read; showing the saved preferences, changes will not be saved");
  return Outcome::Ok;
}

bool PrefStore::TryOpenReadOnly(const fs::path& file, std::string& reason) {
  // A plain read-only connection sees the WAL's last commits; on a read-only folder where the
  // WAL's shared-memory file cannot be made, the file is opened as immutable (nothing else
  // writes it while the game runs) and read as it is on disk.
  const std::string uri = "file:" + file.string() + "?immutable=1";
  for (const auto& [name, flags] : {std::pair{file.string(), SQLITE_OPEN_READONLY},
                                    std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
    const Contents contents = OpenAndLook(db_, name.c_str(), flags);
    if (contents.rc == SQLITE_OK && !contents.bad && Prepare(reason)) {
      file_ = file;
      in_memory_ = false;
      read_only_ = true;
      return true;
    }
    if (!contents.reason.empty()) reason = contents.reason;
    Close();
  }
  return false;
}

void PrefStore::ReportWriteFailure(const char* what, std::string_view key, int rc) {
  const std::string message = Message(db_, rc);
  const int primary = rc & 0xff;
  // A disk that cannot take writes: every lost write is worth its line. Anything else is the
  // file's own doing and would say the same at every write.
  const bool diskRefuses = read_only_ || primary == SQLITE_READONLY || primary == SQLITE_FULL ||
                           primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
  if (!diskRefuses) {
    if (std::find(reportedFailures_.begin(), reportedFailures_.end(), message) != reportedFailures_.end()) return;
    reportedFailures_.push_back(message);
  }
  Log::Error(std::string("Cannot ") + what + " preference \"" + std::string(key) + "\" " +
             (std::string(what) == "save" ? "to " : "from ") + Where() + ": " + message +
             (diskRefuses ? "" : " (further failures like this one are not reported)"));
}

void PrefStore::OpenMemory() {
  Close();
  file_.clear();
  in_memory_ = true;
  int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string reason;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    reason = Message(db_, rc);
  } else if (Prepare(reason)) {
    return;
  }
  // Only when out of memory; every operation then answers with the defaults.
  Log::Error("Cannot create an in-memory preference store: " + reason);
  Close();
}

bool PrefStore::Prepare(std::string& reason) {
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&select_, "SELECT type = 'int', value FROM prefs WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&all_, "SELECT key, type = 'int', value FROM prefs ORDER BY key"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      reason = Message(db_, rc);
      return false;
    }
  }
  return true;
}

void PrefStore::Close() {
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &all_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefStore::~PrefStore() {
  ForgetCurrentPrefStore(this);
  Close();
}

std::string PrefStore::Where() const {
  if (in_memory_) return "the in-memory preference store";
  return Quoted(file_) + (read_only_ ? " (opened read-only)" : "");
}

bool PrefStore::Lookup(std::string_view key, Row& row) const {
  if (!select_) return false;
  ResetOnExit reset{select_};
  BindText(select_, 1, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    row.is_int = sqlite3_column_int(select_, 0) != 0;
    if (row.is_int) {
      row.int_value = sqlite3_column_int64(select_, 1);
    } else {
      const unsigned char* text = sqlite3_column_text(select_, 1);
      row.text.assign(text ? reinterpret_cast<const char*>(text) : "",
                      static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
    }
    return true;
  }
  if (rc != SQLITE_DONE)
    Log::Error("Cannot read preference \"" + std::string(key) + "\" from " + Where() + ": " +
               Message(db_, rc));
  return false;
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  Row row;
  if (!Lookup(key, row) || !row.is_int) return defaultValue;
  return ClampToInt(row.int_value);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  Row row;
  if (!Lookup(key, row) || row.is_int) return std::string(defaultValue);
  return row.text;
}

bool PrefStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  Row row;
  return Lookup(key, row);
}

void PrefStore::Write(std::string_view key, bool isInt, int intValue, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!upsert_) {
    Log::Error("Cannot save preference \"" + std::string(key) + "\": no preference store");
    return;
  }
  // The rest of a failed step is rolled back with it; SQLite may even have ended the
  // transaction already, and a write now would then be committed on its own.
  if (stepDepth_ > 0 && stepFailed_) return;
  ResetOnExit reset{upsert_};
  BindText(upsert_, 1, key);
  sqlite3_bind_text(upsert_, 2, isInt ? "int" : "text", -1, SQLITE_STATIC);
  if (isInt)
    sqlite3_bind_int(upsert_, 3, intValue);
  else
    BindText(upsert_, 3, text);
  const int rc = sqlite3_step(upsert_);
  if (rc != SQLITE_DONE) {
    ReportWriteFailure("save", key, rc);
    if (stepDepth_ > 0) stepFailed_ = true;
  } else if (stepDepth_ == 0) {
    CommittedToFile();
  }
}

void PrefStore::SetInt(std::string_view key, int value) { Write(key, true, value, {}); }

void PrefStore::SetString(std::string_view key, std::string_view value) {
  Write(key, false, 0, value);
}

void PrefStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!delete_ || (stepDepth_ > 0 && stepFailed_)) return;
  ResetOnExit reset{delete_};
  BindText(delete_, 1, key);
  const int rc = sqlite3_step(delete_);
  if (rc != SQLITE_DONE) {
    ReportWriteFailure("delete", key, rc);
    if (stepDepth_ > 0) stepFailed_ = true;
  } else if (stepDepth_ == 0) {
    CommittedToFile();
  }
}

void PrefStore::CommittedToFile() {
  if (!in_memory_ && commitListener_) commitListener_();
}

void PrefStore::SetCommitListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  commitListener_ = std::move(listener);
}

bool PrefStore::Exec(const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc == SQLITE_OK) return true;
  Log::Error(std::string("Cannot ") + sql + " on " + Where() + ": " + (error ? error : sqlite3_errstr(rc)) +
             " (code " + std::to_string(rc) + ")");
  sqlite3_free(error);
  return false;
}

bool PrefStore::Atomically(const std::function<void()>& change) {
  std::lock_guard lock(mutex_);
  // Leaves the nesting count right however `change` leaves.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  };
  if (stepDepth_ > 0) {
    Depth inner(stepDepth_);
    change();
    return !stepFailed_;
  }
  // A store that cannot be written still runs the change, whose writes report themselves.
  if (!db_ || read_only_ || !Exec("BEGIN IMMEDIATE")) {
    change();
    return false;
  }
  stepFailed_ = false;
  auto rollBack = [this] {
    // A failed write may have ended the transaction already (a full disk does).
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  };
  try {
    Depth outer(stepDepth_);
    change();
  } catch (...) {
    rollBack();
    throw;
  }
  if (stepFailed_) {
    rollBack();
    Log::Error("A change to " + Where() + " was not saved: one of its writes failed; none of its writes was kept");
    return false;
  }
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string reason = std::string(error ? error : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
    sqlite3_free(error);
    rollBack();
    Log::Error("Cannot save a change to " + Where() + ": " + reason + "; none of its writes was kept");
    return false;
  }
  CommittedToFile();
  return true;
}

std::vector<PrefStore::Entry> PrefStore::All() const {
  std::lock_guard lock(mutex_);
  std::vector<Entry> entries;
  if (!all_) return entries;
  ResetOnExit reset{all_};
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    Entry e;
    const unsigned char* key = sqlite3_column_text(all_, 0);
    e.key.assign(key ? reinterpret_cast<const char*>(key) : "",
                 static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
    e.is_int = sqlite3_column_int(all_, 1) != 0;
    if (e.is_int) {
      e.int_value = ClampToInt(sqlite3_column_int64(all_, 2));
    } else {
      const unsigned char* text = sqlite3_column_text(all_, 2);
      e.text_value.assign(text ? reinterpret_cast<const char*>(text) : "",
                          static_cast<size_t>(sqlite3_column_bytes(all_, 2)));
    }
    entries.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE)
    Log::Error("Cannot list the preferences of " + Where() + ": " + Message(db_, rc));
  return entries;
}

}  // namespace bb
