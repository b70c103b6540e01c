#include "frontend/frontend_types.h"

namespace bb {

void RegisterArenaScreenTypes() {}

}  // namespace bb
