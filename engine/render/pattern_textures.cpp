#include "engine/render/pattern_textures.h"

#include <algorithm>
#include <bit>

namespace bb::render {

int PatternTextures::SideOf(int pattern) {
  switch (pattern) {
    case 3:  // grid: thin lines, ten to a period
    case 4:  // grass: 160 blades across a period
      return 512;
    default:  // checker, stripes, water, bark: broad shapes
      return 256;
  }
}

bool PatternTextures::Init(std::string* error) {
  program_ = BuildPatternBakeProgram(error);
  if (!program_.id) return false;
  // The bake's one triangle has no vertex data (its corners come from gl_VertexID), but a
  // vertex array must be bound to draw.
  glGenVertexArrays(1, &vertexArray_);
  return true;
}

void PatternTextures::Release() {
  for (GLuint& t : textures_)
    if (t) glDeleteTextures(1, &t), t = 0;
  failed_ = {};
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  vertexArray_ = 0;
  DestroyProgram(program_);
}

GLuint PatternTextures::Texture(int pattern) {
  if (pattern < 1 || pattern > kCount || !program_.id) return 0;
  auto at = static_cast<std::size_t>(pattern);
  if (!textures_[at] && !failed_[at]) {
    textures_[at] = Bake(pattern);
    failed_[at] = !textures_[at];  // drawn plain from then on, rather than tried every frame
  }
  return textures_[at];
}

GLuint PatternTextures::Bake(int pattern) {
  const int side = SideOf(pattern);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // A full chain of smaller copies: a floor seen at a slant then averages its detail instead of
  // shimmering as the camera moves.
  const auto levels = static_cast<GLsizei>(std::bit_width(static_cast<unsigned>(side)));
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, side, side);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint target = 0;
  glGenFramebuffers(1, &target);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(program_.id);
  glBindVertexArray(vertexArray_);
  // The pattern at full size, then each smaller copy from the one above it. (The driver's own
  // mipmap generation would do the same, but on a software renderer its first use costs
  // several frames' time.)
  bool complete = true;
  for (GLsizei level = 0; level < levels && complete; ++level) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) break;
    // Only the level above is read while this one is drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level > 0 ? level - 1 : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level > 0 ? level - 1 : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glViewport(0, 0, std::max(side >> level, 1), std::max(side >> level, 1));
    glUniform1i(program_.pattern, level == 0 ? pattern : 0);
    // The full-size pattern reads no texture, so none is bound while it is drawn into this one.
    if (level == 0) glBindTexture(GL_TEXTURE_2D, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (level == 0) glBindTexture(GL_TEXTURE_2D, texture);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &target);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!complete) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

}  // namespace bb::render
