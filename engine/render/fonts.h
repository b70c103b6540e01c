#pragma once
/// The game's font in Dear ImGui's atlas, at the pixel sizes the screens draw it.
#include <map>
#include <string>
#include <vector>

struct ImFont;

namespace bb::render {

/// Holds the font file and the atlas sizes, and picks the size that draws text most sharply.
///
/// Sizes come on demand: a size that no text has asked for is never rasterised. A text asks for
/// its size through Pick(); when the atlas has nothing near it, the window rebuilds the atlas
/// between two passes of the same frame, so new text shows crisp on the frame it appears.
class Fonts {
 public:
  /// What the picks of the current frame need of the atlas.
  enum class Need {
    Nothing,  ///< every text found its own size
    Soon,     ///< a text drew from a nearby size; rebuild after this frame for its own
    Now,      ///< a text found nothing near its size; rebuild and paint the frame again
  };

  /// Reads `file` and starts the atlas (in the current ImGui context) with one small size, as
  /// ImGui wants a font before its first frame. When the file is missing or not a font, logs
  /// one error line and uses ImGui's built-in font, scaled to every size.
  void Load(const std::string& file);
  /// The font to draw text `pixels` tall with: the atlas size for that height when it has it,
  /// else the nearest one it has, noting the height for the next Rebuild().
  ImFont* Pick(float pixels) const;
  /// Starts a frame's picks.
  void NewFrame();
  /// What this frame's picks need (Soon only once the last rebuild is a little while ago, so a
  /// text that changes size every frame does not rebuild the atlas every frame).
  Need need() const;
  /// Builds the atlas again with the sizes picked lately; sizes not picked for a while are
  /// dropped. Only outside an ImGui frame; the font texture must be uploaded again after it.
  void Rebuild();

  /// Whether the game's own font (rather than the built-in one) is in use.
  bool usingGameFont() const { return gameFont_; }
  /// The atlas sizes, ascending (for tests and diagnostics).
  std::vector<int> builtSizes() const;

  /// The atlas size that stands for text `pixels` tall: whole pixels, in coarser steps for
  /// large text, within the sizes the atlas builds at all.
  static int SizeFor(float pixels);

 private:
  struct Size {
    ImFont* font = nullptr;  ///< null until the next rebuild
    long lastPicked = 0;     ///< frame of the last pick
  };
  std::vector<unsigned char> file_;  // kept for rebuilds; the atlas only borrows it
  mutable std::map<int, Size> sizes_;
  mutable Need need_ = Need::Nothing;
  ImFont* builtIn_ = nullptr;
  long frame_ = 0, lastRebuild_ = 0;
  bool gameFont_ = false;
};

}  // namespace bb::render
