#include "app/game_types.h"

#include <mutex>

#include "engine/core/engine_types.h"

namespace bb {

void RegisterAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterEngineTypes(); });
}

}  // namespace bb
