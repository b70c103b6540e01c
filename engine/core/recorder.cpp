/*
 * Keeps emitted JSON records in one list guarded by a mutex: Emit appends while recording is on,
 * Drain takes the whole list by swapping it with an empty one, and turning recording off clears
 * it.
 */
#include "engine/core/recorder.h"

#include <atomic>
#include <mutex>

namespace bb::Recorder {
namespace {
std::atomic<bool> g_enabled{false};
std::mutex g_mutex;
std::vector<nlohmann::json> g_records;
}  // namespace

void SetEnabled(bool enabled) {
  g_enabled = enabled;
  if (!enabled) {
    std::lock_guard lock(g_mutex);
    g_records.clear();
  }
}

bool Enabled() { return g_enabled; }

void Emit(nlohmann::json record) {
  if (!g_enabled) return;
  std::lock_guard lock(g_mutex);
  g_records.push_back(std::move(record));
}

std::vector<nlohmann::json> Drain() {
  std::lock_guard lock(g_mutex);
  std::vector<nlohmann::json> out;
  out.swap(g_records);
  return out;
}

}  // namespace bb::Recorder
