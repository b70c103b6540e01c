#pragma once
/// Whether a frame needs drawing at all. A still screen (a menu nobody touches) would otherwise
/// be drawn again at the display's rate, each time the same picture, which on a CPU renderer
/// keeps two cores busy and on a phone drains the battery. Each frame's content is summed up in
/// a signature (the 3D items' matrices and colours, the particles, the camera, the interface's
/// vertices and texts as drawn); a frame whose signature equals the one last shown, with no
/// event in between, is not drawn: the picture on screen is already that frame.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/math.h"

struct ImDrawData;

namespace bb {

/// A 64-bit running hash of bytes (FNV-1a over 8-byte words, with a final mix): cheap enough
/// to take over a whole frame's vertices.
class FrameHash {
 public:
  void Add(const void* data, std::size_t bytes);
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t value() const;

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

/// The 3D part of the current engine's frame at `pixels` size: the main camera's view and
/// background, the light, every instance the scene renderer would draw (matrices, colours,
/// meshes, textures) and the live particles.
std::uint64_t SceneSignature(Vec2 pixels);

/// The interface part: every vertex, index, clip rectangle and texture of ImGui's draw data.
std::uint64_t DrawDataSignature(const ImDrawData& data);

/// The decision, frame by frame: draw when asked to (an event, a new size, the window shown
/// again) or when the signature differs from the last frame drawn.
class RedrawGate {
 public:
  /// The next frame is drawn whatever its signature.
  void Force() { forced_ = true; }
  /// Whether the frame of `signature` is to be drawn; when it is, it counts as shown.
  bool ShouldDraw(std::uint64_t signature) {
    if (!forced_ && shown_ == signature) return false;
    forced_ = false;
    shown_ = signature;
    return true;
  }

 private:
  std::optional<std::uint64_t> shown_;
  bool forced_ = true;
};

}  // namespace bb
