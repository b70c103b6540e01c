#pragma once
/// For the tests that run the game in a real window and look at its screenshot: the picture
/// read back for its pixels, and the run with the leak check off for the child.
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"

namespace bbtest {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
/// How a failed comparison shows a colour.
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

/// A PNG file's pixels; `ok()` is false when it could not be read (then every pixel is -1s).
class Picture {
 public:
  explicit Picture(const std::filesystem::path& png) { data_ = stbi_load(png.c_str(), &w_, &h_, &channels_, 3); }
  ~Picture() { stbi_image_free(data_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return data_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  /// The pixel at column `x`, row `y` from the top.
  Rgb Pixel(int x, int y) const {
    if (!data_ || x < 0 || y < 0 || x >= w_ || y >= h_) return {-1, -1, -1};
    const unsigned char* p = data_ + (static_cast<std::size_t>(y) * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  /// The pixel at a fraction of the width and height.
  Rgb At(double fx, double fy) const {
    return Pixel(static_cast<int>(fx * (w_ - 1)), static_cast<int>(fy * (h_ - 1)));
  }

 private:
  unsigned char* data_ = nullptr;
  int w_ = 0, h_ = 0, channels_ = 0;
};

/// Sets an environment variable for as long as it lives, then gives the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name.c_str())) old_ = old;
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

/// The sanitizer options a windowed child runs with: the GL drivers (Mesa, D-Bus) leave
/// allocations behind at exit that are not ours, so its leak check is off. Every headless run
/// stays checked.
inline std::string WindowedAsanOptions() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return asan && *asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
}

/// Runs the game in a window, as Run does.
inline RunResult RunWindowed(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  ScopedEnv asan("ASAN_OPTIONS", WindowedAsanOptions());
  return Run(args, dir);
}

}  // namespace bbtest
