#pragma once
/// Compiling and linking the renderer's GLSL ES 3.0 programs.
#include <string>

#include "engine/render/gl.h"

namespace bb::render {

/// A linked program and the uniform locations the scene pass sets (per-object values come as
/// instance attributes, engine/render/meshes.h).
struct LitProgram {
  GLuint id = 0;
  GLint viewProj = -1;
  GLint lightDir = -1, lightColor = -1, ambient = -1;
  GLint pattern = -1, uvTransform = -1;
  GLint shadowColor = -1;
};

/// Builds the lit program (`shadow` false) or the planar-shadow program (`shadow` true).
/// Returns an empty program and fills `error` when the driver rejects the sources.
LitProgram BuildLitProgram(bool shadow, std::string* error);

/// Deletes the program (safe on an empty one).
void DestroyProgram(LitProgram& program);

}  // namespace bb::render
