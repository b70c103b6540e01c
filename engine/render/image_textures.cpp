/*
 * Turns decoded images into GL textures on first request and hands back the same texture name
 * afterwards. Names are kept in a table indexed by image number, where 0 means not uploaded yet.
 * Each upload builds its chain of halved copies on the CPU before the name is stored. Releasing
 * empties the table, so a later request uploads again; both uploading and releasing need a current
 * GL context.
 */
#include "engine/render/image_textures.h"

#include <algorithm>

#include "engine/render/image_texture.h"

namespace bb::render {

GLuint ImageTextures::Texture(int number) {
  const ImageData* image = ImageOf(number);
  if (!image) return 0;
  const auto at = static_cast<std::size_t>(number);
  // Image numbers start at 1, so slot 0 stays unused.
  if (textures_.size() <= at) textures_.resize(at + 1, 0);
  if (textures_[at]) return textures_[at];

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The smaller copies are averaged here rather than by the driver, whose first mipmap
  // generation costs a software renderer several frames (as with the patterns).
  std::vector<unsigned char> level = image->rgba, next;
  int w = image->width, h = image->height, n = 0;
  // Each pass uploads one level and halves it, down to 1 x 1: a 4 x 2 image gives 4 x 2, 2 x 1 and
  // 1 x 1, leaving n at 2.
  while (true) {
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (w == 1 && h == 1) break;
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    next.assign(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4, 0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              // The clamp matters once a side is down to 1, where the same pixel is counted twice.
              // An odd side drops its last column or row: 5 wide becomes 2, read from columns 0 to
              // 3.
              const int sx = std::min(2 * x + dx, w - 1), sy = std::min(2 * y + dy, h - 1);
              sum += level[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4 +
                           static_cast<std::size_t>(c)];
            }
          // Adding 2 rounds to the nearest value instead of down: a sum of 3 gives 1, not 0.
          next[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * 4 +
               static_cast<std::size_t>(c)] = static_cast<unsigned char>((sum + 2) / 4);
        }
    level.swap(next);
    w = nw, h = nh, ++n;
  }
  // 4 is GL's default, put back for uploads elsewhere that rely on it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, n);
  glBindTexture(GL_TEXTURE_2D, 0);
  textures_[at] = texture;
  ++uploads_;
  return texture;
}

void ImageTextures::Release() {
  for (GLuint& t : textures_)
    if (t) glDeleteTextures(1, &t), t = 0;
  textures_.clear();
  uploads_ = 0;
}

}  // namespace bb::render
