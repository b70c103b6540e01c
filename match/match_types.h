#pragma once
/// Registration of the match components (the two managers and the level event hooks) with the
/// type registry.
namespace bb {
void RegisterMatchTypes();
}
