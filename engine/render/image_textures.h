#pragma once
/// Made images (image_texture.h) on the GPU: each uploaded the first time a frame shows it, as
/// a repeating texture with its full chain of smaller copies, sampled like the baked patterns.
#include <cstddef>
#include <vector>

#include "engine/render/gl.h"

namespace bb::render {

class ImageTextures {
 public:
  /// The texture of image `number`, uploaded now if this is its first use; 0 for an image that
  /// does not exist.
  GLuint Texture(int number);
  /// Frees every texture; needs the GL context still current.
  void Release();
  /// How many images have been uploaded.
  std::size_t uploaded() const { return uploads_; }

 private:
  std::vector<GLuint> textures_;  // by image number
  std::size_t uploads_ = 0;
};

}  // namespace bb::render
