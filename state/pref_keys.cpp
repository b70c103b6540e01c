#include "state/pref_keys.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/log.h"

namespace bb {

int CountKey::Get(int defaultValue) const {
  const int value = IntKey::Get(defaultValue);
  if (value >= 0) return value;
  // Read at every refresh of a screen: the same bad value is worth one line, not one a frame.
  static std::mutex mutex;
  static std::set<std::pair<std::string, int>> reported;
  std::lock_guard lock(mutex);
  if (reported.emplace(std::string(name), value).second)
    Log::Error("The stored \"" + std::string(name) + "\" " + std::to_string(value) +
               " is below 0, which the game never stores; read as 0");
  return 0;
}

}  // namespace bb
