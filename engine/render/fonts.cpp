#include "engine/render/fonts.h"

#include <imgui.h>

#include <array>
#include <fstream>

#include "platform/log.h"

namespace bb::render {
namespace {

constexpr float kSizes[] = {18.0f, 36.0f, 72.0f};

/// ImGui aborts on a file it cannot read, so the file is checked first: readable, and starting
/// like a TrueType or OpenType font.
bool LooksLikeFont(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 4> magic{};
  if (!in.read(reinterpret_cast<char*>(magic.data()), magic.size())) return false;
  const std::array<unsigned char, 4> trueType{0, 1, 0, 0}, otto{'O', 'T', 'T', 'O'}, tru{'t', 'r', 'u', 'e'};
  return magic == trueType || magic == otto || magic == tru;
}

}  // namespace

void Fonts::Load(const std::string& file) {
  ImGuiIO& io = ImGui::GetIO();
  fonts_.clear();
  gameFont_ = false;
  if (!file.empty() && LooksLikeFont(file)) {
    for (float size : kSizes) {
      ImFontConfig config;
      config.OversampleH = 2;
      config.OversampleV = 1;
      if (ImFont* f = io.Fonts->AddFontFromFileTTF(file.c_str(), size, &config)) fonts_.push_back(f);
    }
    gameFont_ = !fonts_.empty();
  }
  if (!gameFont_) {
    Log::Error("font " + (file.empty() ? std::string("(none)") : file) +
               " could not be read; using the built-in font");
    fonts_.push_back(io.Fonts->AddFontDefault());
  }
  io.FontDefault = fonts_.front();
}

ImFont* Fonts::Pick(float pixels) const {
  if (fonts_.empty()) return nullptr;
  for (ImFont* f : fonts_)
    if (f->FontSize >= pixels * 0.9f) return f;
  return fonts_.back();
}

}  // namespace bb::render
