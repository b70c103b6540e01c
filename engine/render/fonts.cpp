#include "engine/render/fonts.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log.h"

namespace bb::render {
namespace {

/// Smallest and largest atlas sizes. Larger text scales the largest up: one glyph set at 128 px
/// already fills a 2048-wide texture, and no screen draws text that big.
constexpr int kSmallest = 8, kLargest = 128;
/// The size the atlas starts with, before any text has asked: small, so it costs little.
constexpr int kFirstSize = 16;
/// Below this height glyphs are rasterised at twice the width, which keeps the strokes of tiny
/// text even where glyphs land between pixels. From the game's smallest text (24 px in a
/// 540-wide window) up it only softened the strokes, at twice the atlas.
constexpr int kOversampledBelow = 18;
/// A nearby size within this ratio draws a text until its own size is built.
constexpr float kNearEnough = 1.25f;
/// Frames between rebuilds for nearby sizes, and frames a size stays unpicked before it goes.
constexpr long kRebuildGap = 30, kKeepFrames = 120;

/// The characters baked at every size: printable ASCII, which is every text the game shows.
/// ImGui's default adds Latin-1 as well, more than doubling the atlas, and it is rebuilt at
/// every new size a screen asks for. A character outside these draws as '?'.
constexpr ImWchar kGlyphs[] = {0x0020, 0x007E, 0};

/// ImGui aborts on a file it cannot read, so the file is checked first: readable, and starting
/// like a TrueType or OpenType font.
bool ReadFont(const std::string& file, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.size() < 12) return false;
  const std::array<unsigned char, 4> trueType{0, 1, 0, 0}, otto{'O', 'T', 'T', 'O'}, tru{'t', 'r', 'u', 'e'};
  std::array<unsigned char, 4> magic{bytes[0], bytes[1], bytes[2], bytes[3]};
  return magic == trueType || magic == otto || magic == tru;
}

}  // namespace

int Fonts::SizeFor(float pixels) {
  float p = std::clamp(pixels, static_cast<float>(kSmallest), static_cast<float>(kLargest));
  // Steps of about 2%: a text drawn from its step is scaled by at most 1%, which reads as exact.
  int step = p < 48 ? 1 : (p < 96 ? 2 : 4);
  return std::min(kLargest, static_cast<int>(std::lround(p / static_cast<float>(step))) * step);
}

void Fonts::Load(const std::string& file) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  sizes_.clear();
  builtIn_ = nullptr;
  gameFont_ = !file.empty() && ReadFont(file, file_);
  if (!gameFont_) {
    file_.clear();
    Log::Error("font " + (file.empty() ? std::string("(none)") : file) +
               " could not be read; using the built-in font");
    builtIn_ = io.Fonts->AddFontDefault();
    io.FontDefault = builtIn_;
    return;
  }
  Rebuild();
}

ImFont* Fonts::Pick(float pixels) const {
  if (!gameFont_) return builtIn_;
  if (!(pixels > 0)) pixels = kSmallest;
  Size& wanted = sizes_[SizeFor(pixels)];
  wanted.lastPicked = frame_;
  if (wanted.font) return wanted.font;

  ImFont* nearest = nullptr;
  float nearestRatio = 0;
  for (const auto& [size, s] : sizes_) {
    if (!s.font) continue;
    float ratio = std::max(size / pixels, pixels / size);
    if (!nearest || ratio < nearestRatio) nearest = s.font, nearestRatio = ratio;
  }
  if (!nearest || nearestRatio > kNearEnough) need_ = Need::Now;
  else if (need_ == Need::Nothing) need_ = Need::Soon;
  return nearest;
}

void Fonts::NewFrame() {
  ++frame_;
  need_ = Need::Nothing;
}

Fonts::Need Fonts::need() const {
  if (need_ == Need::Soon && frame_ - lastRebuild_ < kRebuildGap) return Need::Nothing;
  return need_;
}

void Fonts::Rebuild() {
  if (!gameFont_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // GL ES 3 takes any height; less to fill
  for (auto it = sizes_.begin(); it != sizes_.end();) {
    if (frame_ - it->second.lastPicked > kKeepFrames) it = sizes_.erase(it);
    else (it++)->second.font = nullptr;
  }
  if (sizes_.empty()) sizes_[kFirstSize].lastPicked = frame_ - kKeepFrames;  // goes once text asks
  for (auto& [size, s] : sizes_) {
    ImFontConfig config;
    // Told that it owns the data, the atlas reads file_ where it is instead of copying the whole
    // file for every size; the flag is put back at once, so it never frees what is ours.
    config.FontDataOwnedByAtlas = true;
    config.OversampleH = size < kOversampledBelow ? 2 : 1;
    config.OversampleV = 1;
    s.font = io.Fonts->AddFontFromMemoryTTF(file_.data(), static_cast<int>(file_.size()), static_cast<float>(size),
                                            &config, kGlyphs);
    io.Fonts->ConfigData.back().FontDataOwnedByAtlas = false;
  }
  io.Fonts->Build();
  // The glyphs are baked; a rebuild adds the sizes again from file_.
  io.Fonts->ClearInputData();
  io.FontDefault = sizes_.begin()->second.font;
  lastRebuild_ = frame_;
  need_ = Need::Nothing;
}

std::vector<int> Fonts::builtSizes() const {
  std::vector<int> out;
  for (const auto& [size, s] : sizes_)
    if (s.font) out.push_back(size);
  return out;
}

}  // namespace bb::render
