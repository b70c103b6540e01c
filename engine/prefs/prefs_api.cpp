// bb::Prefs, as the game sees it, forwards every call to the current PrefStore.
//
// The app opens the store file at start-up and makes it current. Code that runs without that
// set-up (unit tests of game code) gets a process-wide in-memory store on first use, so it
// works as usual except that nothing is saved and values carry over from one such user to
// the next.
#include <mutex>

#include "engine/prefs/pref_store.h"
#include "platform/prefs.h"

namespace bb {
namespace {

std::mutex g_mutex;
PrefStore* g_current = nullptr;
// Created on first use without a current store; lives until the process ends.
std::unique_ptr<PrefStore> g_fallback;

}  // namespace

void SetCurrentPrefStore(PrefStore* store) {
  std::lock_guard lock(g_mutex);
  g_current = store;
}

PrefStore* CurrentPrefStore() {
  std::lock_guard lock(g_mutex);
  if (g_current) return g_current;
  if (!g_fallback) g_fallback = PrefStore::OpenInMemory();
  return g_fallback.get();
}

void ForgetCurrentPrefStore(const PrefStore* store) {
  std::lock_guard lock(g_mutex);
  if (g_current == store) g_current = nullptr;
}

namespace Prefs {

int GetInt(std::string_view key, int defaultValue) {
  return CurrentPrefStore()->GetInt(key, defaultValue);
}
void SetInt(std::string_view key, int value) { CurrentPrefStore()->SetInt(key, value); }
bool HasKey(std::string_view key) { return CurrentPrefStore()->HasKey(key); }
std::string GetString(std::string_view key, std::string_view defaultValue) {
  return CurrentPrefStore()->GetString(key, defaultValue);
}
void SetString(std::string_view key, std::string_view value) {
  CurrentPrefStore()->SetString(key, value);
}
void DeleteKey(std::string_view key) { CurrentPrefStore()->DeleteKey(key); }
bool Atomically(const std::function<void()>& change) { return CurrentPrefStore()->Atomically(change); }

}  // namespace Prefs
}  // namespace bb
