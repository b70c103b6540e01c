#include "frontend/frontend_types.h"

namespace bb {

void RegisterMenuTypes() {}

}  // namespace bb
