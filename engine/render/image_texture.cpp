// Made textures: read once per file and kept for the life of the process, like the meshes.
#include "engine/render/image_texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/render/made_files.h"

namespace bb::render {
namespace {

// The mutex guards both members. Entries are appended and never removed or changed, so a number,
// once given, keeps its meaning.
struct Images {
  std::mutex mutex;
  std::deque<ImageData> images;  // by number - 1; a deque keeps references stable
  std::unordered_map<std::string, int> byPlace;  // 0 for a file that could not be used
};

Images& TheImages() {
  static Images images;
  return images;
}

}  // namespace

bool ReadImage(std::string_view bytes, ImageData& out, std::string* why) {
  // Every failure goes through here, which also empties `out`, so a caller never finds half an
  // image in it.
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    out = {};
    return false;
  };
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // stb_image decodes other formats as well, so the signature is what holds made textures to PNG.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return fail("is not a PNG image");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header alone gives the size, so an image over the limit is refused before memory for its
  // pixels is taken.
  if (!stbi_info_from_memory(data, size, &w, &h, &channels))
    return fail(std::string("is a broken PNG image (") + stbi_failure_reason() + ")");
  if (w > kMaxImageSide || h > kMaxImageSide)
    return fail("is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                std::to_string(kMaxImageSide) + " a side");
  // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
  // count, which is not needed here.
  stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("is a broken PNG image (") + stbi_failure_reason() + ")");
  out.width = w, out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // PNG rows run top to bottom; the texture's start from the bottom.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // In an image 3 rows high, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<std::size_t>(h - 1 - y) * row], pixels + static_cast<std::size_t>(y) * row, row);
  stbi_image_free(pixels);
  return true;
}

int LoadImage(const std::string& relative) {
  std::string why;
  const std::filesystem::path file = made::Locate(relative, &why);
  // A name with no place still gets a key, so its failure is remembered too. The data folder is
  // part of that key, so the same name is tried afresh once the folder is a different one.
  const std::string key = file.empty() ? "unplaced " + made::DataFolder().string() + " " + relative : file.string();
  Images& lib = TheImages();
  {
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.byPlace.find(key); it != lib.byPlace.end()) return it->second;
  }
  // Reading and decoding happen without the lock, so a slow file does not hold up threads asking
  // for other images.
  ImageData image;
  std::string bytes;
  const bool ok = made::Read(relative, bytes, &why) && ReadImage(bytes, image, &why);
  std::lock_guard lock(lib.mutex);
  // Another thread may have read the same file meanwhile: the first one in is kept.
  if (auto it = lib.byPlace.find(key); it != lib.byPlace.end()) return it->second;
  int number = 0;
  if (ok) {
    lib.images.push_back(std::move(image));
    number = static_cast<int>(lib.images.size());
  } else {
    made::Refuse("Texture", relative, why, "texture");
  }
  // Failures are stored as 0 as well, which is why a broken file is neither read nor reported
  // again on later asks.
  lib.byPlace.emplace(key, number);
  return number;
}

const ImageData* ImageOf(int number) {
  Images& lib = TheImages();
  std::lock_guard lock(lib.mutex);
  if (number < 1 || static_cast<std::size_t>(number) > lib.images.size()) return nullptr;
  // The pointer stays good after the lock is released, because the deque only grows at its end.
  return &lib.images[static_cast<std::size_t>(number) - 1];
}

std::size_t ImageCount() {
  Images& lib = TheImages();
  std::lock_guard lock(lib.mutex);
  return lib.images.size();
}

}  // namespace bb::render
