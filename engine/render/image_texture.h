#pragma once
/// PNG textures made by an artist, read with stb_image into plain pixels (no GL here, so
/// headless runs read and check them too, and tests can look at them). The draw list numbers
/// them above the procedural patterns; ImageTextures puts them on the GPU.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bb::render {

/// The longest side a made texture may have: a phone's GPU takes it, and its pixels stay
/// within 16 MB.
inline constexpr int kMaxImageSide = 2048;
/// Texture numbers from here up are made images (image number = texture number - kImageBase);
/// the procedural patterns are numbered below it.
inline constexpr int kImageBase = 1000;

/// An image as RGBA bytes, bottom row first: texture coordinate (0, 0) is its lower left
/// corner, as on the generated meshes, and glTF models' coordinates are turned to match.
struct ImageData {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

/// Reads the PNG image in `bytes` into `out`; false with the reason in `why` ("is not a PNG
/// image", "is 4096 x 4096 pixels, more than 2048 a side", stb_image's word for a broken one).
bool ReadImage(std::string_view bytes, ImageData& out, std::string* why);

/// The number (1 and up) of the made texture at `relative` in the data folder, read on the
/// first ask and the same for every later one; 0 after one error line naming the file when it
/// cannot be used, so the renderer shows its stand-in.
int LoadImage(const std::string& relative);

/// The pixels of image `number`, or nullptr for 0 and numbers never given.
const ImageData* ImageOf(int number);

/// How many made images have been read so far.
std::size_t ImageCount();

}  // namespace bb::render
