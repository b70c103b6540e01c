#pragma once
/// The procedural patterns (checker, stripes, grid, grass, water, bark) as repeating textures,
/// each drawn once by the bake program on the first frame that shows it. Sampling a texture
/// costs a pixel far less than working the pattern's noise out again every frame, on a phone's
/// GPU and on a software renderer alike.
#include <array>
#include <string>

#include "engine/render/gl.h"
#include "engine/render/shaders.h"

namespace bb::render {

class PatternTextures {
 public:
  /// The highest pattern number (PatternOf in draw_list.h); 0 is no pattern.
  static constexpr int kCount = 6;

  /// Compiles the bake program; false (with `error`) when the driver rejects it.
  bool Init(std::string* error);
  /// Frees the textures and the program; call while the context is still current.
  void Release();
  /// The texture of `pattern` (1..kCount), drawn now if this is its first use; 0 for any other
  /// number or when it could not be drawn. Drawing it changes the viewport and the bound
  /// program and vertex array: call it before the frame's pass sets them.
  GLuint Texture(int pattern);

  /// The side in texels of the square texture of `pattern`: enough for its finest detail to
  /// stay sharp where the arena's floor is nearest the camera.
  static int SideOf(int pattern);

 private:
  GLuint Bake(int pattern);

  BakeProgram program_;
  GLuint vertexArray_ = 0;
  std::array<GLuint, kCount + 1> textures_{};
  std::array<bool, kCount + 1> failed_{};
};

}  // namespace bb::render
