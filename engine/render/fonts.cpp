#include "engine/render/fonts.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log.h"

namespace bb::render {
namespace {

/// Smallest and largest atlas sizes. Larger text scales the largest up: one glyph set at 128 px
/// already takes half of the largest atlas, and no screen draws text that big.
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

/// ImGui aborts on a file it cannot read, so the file is checked first: readable, and starting
/// like a TrueType or OpenType font or a collection of them.
bool ReadFont(const std::string& file, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.size() < 12) return false;
  const std::array<unsigned char, 4> trueType{0, 1, 0, 0}, otto{'O', 'T', 'T', 'O'}, tru{'t', 'r', 'u', 'e'},
      collection{'t', 't', 'c', 'f'};
  std::array<unsigned char, 4> magic{bytes[0], bytes[1], bytes[2], bytes[3]};
  return magic == trueType || magic == otto || magic == tru || magic == collection;
}

/// What a size takes of the atlas, in proportion: glyphs grow with the square of the size, and
/// oversampled ones are twice as wide.
double Footprint(int size) {
  double side = size + 2.0;  // the padding around each glyph
  return side * side * (size < kOversampledBelow ? 2 : 1);
}

}  // namespace

int Fonts::SizeFor(float pixels) {
  float p = std::clamp(pixels, static_cast<float>(kSmallest), static_cast<float>(kLargest));
  // Steps of about 2%: a text drawn from its step is scaled by at most 1%, which reads as exact.
  int step = p < 48 ? 1 : (p < 96 ? 2 : 4);
  return std::min(kLargest, static_cast<int>(std::lround(p / static_cast<float>(step))) * step);
}

FontRequest Fonts::GameFont() {
  FontRequest request;
  for (char32_t c = 0x20; c <= 0x7E; ++c) request.needs.push_back(c);
  return request;
}

void Fonts::Load() { Load(GameFont()); }

void Fonts::Load(const FontRequest& request) {
  std::string whyNot;
  std::optional<FontFace> face = FindFont(request, &whyNot);
  if (face && face->standIn)
    Log::Info(request.family + " is not installed; the text is drawn in " + face->family + " " + face->style + " (" +
              face->file + ")");
  Start(face, "font: " + whyNot);
}

void Fonts::Load(const std::string& file) {
  if (file.empty()) return Load();
  std::optional<FontFace> face = DescribeFontFile(file);
  if (face) face->file = file;
  else if (std::error_code ec; std::filesystem::is_regular_file(file, ec)) {
    face.emplace();  // a font fontconfig cannot read may still be one the atlas can
    face->file = file;
    face->coverage = Coverage::All();
  }
  Start(face, "font " + file + " could not be read");
}

void Fonts::Start(const std::optional<FontFace>& face, const std::string& whyNot) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  sizes_.clear();
  glyphs_ = GlyphSet();
  face_ = {};
  builtIn_ = nullptr;
  gameFont_ = face && ReadFont(face->file, file_);
  if (!gameFont_) {
    file_.clear();
    Log::Error((face ? "font " + face->file + " could not be read" : whyNot) + "; using the built-in font");
    builtIn_ = io.Fonts->AddFontDefault();
    io.FontDefault = builtIn_;
    return;
  }
  face_ = *face;
  Rebuild();
}

ImFont* Fonts::Pick(float pixels, std::string_view text) const {
  if (gameFont_ && glyphs_.Note(text, face_.coverage)) need_ = Need::Now;
  return Pick(pixels);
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
  if (wanted.noRoom && nearest) return nearest;  // a rebuild would leave it out again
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
  for (auto it = sizes_.begin(); it != sizes_.end();) {
    if (frame_ - it->second.lastPicked > kKeepFrames) it = sizes_.erase(it);
    else (it++)->second.noRoom = false;  // what did not fit last time may fit beside the sizes now asked
  }
  if (sizes_.empty()) sizes_[kFirstSize].lastPicked = frame_ - kKeepFrames;  // goes once text asks
  Bake();
  while (!Fits() && LeaveOut()) Bake();
  ImGuiIO& io = ImGui::GetIO();
  // The glyphs are baked; a rebuild adds the sizes again from file_.
  io.Fonts->ClearInputData();
  for (const auto& [size, s] : sizes_)
    if (s.font) {
      io.FontDefault = s.font;
      break;
    }
  lastRebuild_ = frame_;
  need_ = Need::Nothing;
}

void Fonts::Bake() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // GL ES 3 takes any height; less to fill
  io.Fonts->TexDesiredWidth = kAtlasSide;  // as wide as it may be, so the height is the only limit
  const ImWchar* glyphs = glyphs_.Ranges();
  for (auto& [size, s] : sizes_) {
    s.font = nullptr;
    if (s.noRoom) continue;
    ImFontConfig config;
    // Told that it owns the data, the atlas reads file_ where it is instead of copying the whole
    // file for every size; the flag is put back at once, so it never frees what is ours.
    config.FontDataOwnedByAtlas = true;
    config.FontNo = face_.index;
    config.OversampleH = size < kOversampledBelow ? 2 : 1;
    config.OversampleV = 1;
    s.font = io.Fonts->AddFontFromMemoryTTF(file_.data(), static_cast<int>(file_.size()), static_cast<float>(size),
                                            &config, glyphs);
    io.Fonts->ConfigData.back().FontDataOwnedByAtlas = false;
  }
  io.Fonts->Build();
}

bool Fonts::Fits() const {
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  return atlas.TexWidth <= kAtlasSide && atlas.TexHeight <= kAtlasSide;
}

bool Fonts::LeaveOut() {
  std::vector<std::pair<const int, Size>*> in;
  double total = 0;
  for (auto& entry : sizes_)
    if (entry.second.font) in.push_back(&entry), total += Footprint(entry.first);
  if (in.size() < 2) return false;  // one size alone: drawn even if it overflows, never nothing
  // The sizes drawn least lately go first, and of those the largest, which free the most; they
  // go until the rest takes nine tenths of the atlas by their share of the atlas just built,
  // which leaves room for the packing to come out a little worse.
  std::sort(in.begin(), in.end(), [](auto* a, auto* b) {
    return a->second.lastPicked != b->second.lastPicked ? a->second.lastPicked < b->second.lastPicked
                                                        : a->first > b->first;
  });
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  double perUnit = static_cast<double>(atlas.TexWidth) * atlas.TexHeight / total;
  double budget = 0.9 * kAtlasSide * kAtlasSide;
  for (std::size_t i = 0; i + 1 < in.size() && total * perUnit > budget; ++i) {
    in[i]->second.noRoom = true;
    total -= Footprint(in[i]->first);
  }
  return true;
}

std::vector<int> Fonts::builtSizes() const {
  std::vector<int> out;
  for (const auto& [size, s] : sizes_)
    if (s.font) out.push_back(size);
  return out;
}

}  // namespace bb::render
