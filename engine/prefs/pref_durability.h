#pragma once
/// What makes a committed preference last where the game runs. On the desktop SQLite's own
/// sync already puts every commit on the disk before the call returns. In a browser the store's
/// folder is memory that web/persistent_store.js copies to IndexedDB, so the store says when it
/// committed a change, and asks for the journal that such a copy can take whole.
namespace bb::PrefDurability {

/// The SQLite journal mode the store asks for, lower case as SQLite answers it: "wal" on the
/// desktop (a commit is one small sequential write), "delete" in a browser, where each copy
/// takes whole files: a write-ahead log grows between checkpoints (420 KB and a 64 KB index
/// after 100 small commits on emscripten's file system, up to 4 MB before SQLite folds it in)
/// and would be copied whole after every commit, while the store file alone stays 8 KB.
const char* JournalMode();

/// The session's store calls it after each change committed to its file (a single write or
/// delete, a step of Atomically(): PrefStore::SetCommitListener).
void Committed();

}  // namespace bb::PrefDurability
