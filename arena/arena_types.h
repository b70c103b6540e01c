#pragma once
/// Registration of the arena's presentation components with the type registry, so that scene
/// files set their fields and scenarios read them.
namespace bb {
void RegisterArenaTypes();
}
