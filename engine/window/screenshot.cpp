// Screenshots: the frame drawn again into the back buffer, read back and written as a PNG.
#include <stb_image_write.h>  // the implementation comes with libstb

#include <system_error>
#include <vector>

#include "engine/render/gl.h"
#include "engine/window/window_state.h"

namespace bb {

bool Window::SaveScreenshot(const std::filesystem::path& png, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (png.empty()) return fail("no screenshot file given");
  // OpenGL ES cannot read the front buffer, so the current frame is drawn again, unshown.
  DrawFrame();
  Vec2 size = SizeInPixels();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w < 1 || h < 1) return fail("the window has no visible area");
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
  // The ImGui backend, built for desktop GL, leaves harmless errors behind on ES; drop them.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (GLenum e = glGetError(); e != GL_NO_ERROR) return fail("reading the frame failed (GL error " + std::to_string(e) + ")");

  // Bottom-up RGBA to top-down RGB.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
    unsigned char* dst = rgb.data() + static_cast<std::size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  std::error_code ec;
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
  if (!stbi_write_png(png.string().c_str(), w, h, 3, rgb.data(), w * 3))
    return fail("cannot write " + png.string());
  return true;
}

}  // namespace bb
