// The web build's durability: the data folder is emscripten's IDBFS, kept in memory, and each
// commit asks web/persistent_store.js to copy it to IndexedDB (it runs one copy at a time and
// folds the commits that come meanwhile into one more). Where the browser refused storage the
// page left the folder in memory and the call does nothing.
#include <emscripten.h>

#include "engine/prefs/pref_durability.h"

namespace bb::PrefDurability {

const char* JournalMode() { return "delete"; }

void Committed() {
  EM_ASM({
    if (Module['persistentStore']) Module['persistentStore']['committed']();
  });
}

}  // namespace bb::PrefDurability
