#pragma once
/// Registration of the match components (the two managers, the level event hooks and the
/// arena screens) with the type registry.
namespace bb {
/// Every match component, the arena screens too.
void RegisterMatchTypes();
/// The tutorial's guide and the rate-us prompt, the screens of the arenas.
void RegisterArenaScreenTypes();
}
