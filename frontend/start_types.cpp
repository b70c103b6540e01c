#include "frontend/frontend_types.h"

namespace bb {

void RegisterStartTypes() {}

}  // namespace bb
