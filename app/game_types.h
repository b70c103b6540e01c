#pragma once
/// Registration of every component type (the engine's and the game's) with the type registry,
/// in one place, once per process.
namespace bb {
void RegisterAllTypes();
}
