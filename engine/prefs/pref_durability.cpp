// The desktop's durability: SQLite syncs each commit itself (synchronous=FULL), nothing to add.
#include "engine/prefs/pref_durability.h"

namespace bb::PrefDurability {

const char* JournalMode() { return "wal"; }

void Committed() {}

}  // namespace bb::PrefDurability
