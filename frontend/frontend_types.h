#pragma once
/// Registration of the front-end components (the screens around the arenas) with the type
/// registry.
namespace bb {
void RegisterFrontendTypes();
}
