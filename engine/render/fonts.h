#pragma once
/// The game's font loaded into Dear ImGui's atlas at a few pixel sizes.
#include <string>
#include <vector>

struct ImFont;

namespace bb::render {

/// Holds the loaded sizes and picks the one that draws a given size most sharply.
class Fonts {
 public:
  /// Loads `file` at each of the standard sizes into the current ImGui context's atlas. When
  /// the file is missing or not a font, logs one error line and uses ImGui's built-in font.
  void Load(const std::string& file);
  /// The loaded font best suited to drawing text `pixels` tall.
  ImFont* Pick(float pixels) const;
  /// Whether the game's own font (rather than the built-in one) is in use.
  bool usingGameFont() const { return gameFont_; }

 private:
  std::vector<ImFont*> fonts_;  // ascending size
  bool gameFont_ = false;
};

}  // namespace bb::render
