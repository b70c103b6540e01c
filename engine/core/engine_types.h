#pragma once
/// Registration of the engine's own component types (widgets, cameras, lights, renderers).
namespace bb {
void RegisterEngineTypes();
}
