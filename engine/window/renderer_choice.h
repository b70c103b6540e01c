#pragma once
/// Choices that depend on the GL renderer the window got.
#include <string_view>

namespace bb {

/// Whether a GL_RENDERER string names a renderer that draws on the CPU (Mesa's llvmpipe and
/// softpipe, SwiftShader), where every extra sample per pixel costs CPU time.
bool IsSoftwareRenderer(std::string_view renderer);

/// Samples per pixel that "auto" multisampling means on `renderer`: none on a CPU renderer,
/// where 4x made nearly all of a frame's cost; 4 on a GPU, where it is cheap.
int AutoSamples(std::string_view renderer);

}  // namespace bb
