#pragma once
/// Compiling and linking the renderer's GLSL ES 3.0 programs.
#include <string>

#include "engine/render/gl.h"

namespace bb::render {

/// What a lit program draws: each kind is a program of its own, so no pixel branches on it.
enum class MaterialKind {
  /// The material colour, lit.
  Plain,
  /// The material colour times a repeating pattern texture (PatternTextures), lit.
  Textured,
  /// The planar shadow: casters squashed onto the ground in one flat tint.
  Shadow,
};

/// A linked program and the uniform locations the scene pass sets (per-object values come as
/// instance attributes, engine/render/meshes.h).
struct LitProgram {
  GLuint id = 0;
  GLint viewProj = -1;
  GLint lightDir = -1, lightColor = -1, ambient = -1;
  GLint uvTransform = -1;
  GLint shadowColor = -1;
};

/// Builds the program for one kind of material. Returns an empty program and fills `error`
/// when the driver rejects the sources.
LitProgram BuildLitProgram(MaterialKind kind, std::string* error);

/// The program that draws one procedural pattern (uniform `pattern`, numbered as PatternOf in
/// draw_list.h) across a whole render target, once, into its texture; with `pattern` 0 it
/// draws the texture bound to unit 0 at half its size, for the next smaller copy.
struct BakeProgram {
  GLuint id = 0;
  GLint pattern = -1;
};

/// Builds the bake program; an empty one, with `error` filled, when the driver rejects it.
BakeProgram BuildPatternBakeProgram(std::string* error);

/// Delete a program (safe on an empty one) and empty it.
void DestroyProgram(LitProgram& program);
void DestroyProgram(BakeProgram& program);

}  // namespace bb::render
