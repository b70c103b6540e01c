#pragma once
/// The game's font in Dear ImGui's atlas, at the pixel sizes the screens draw it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font_glyphs.h"
#include "engine/render/font_lookup.h"

namespace bb::render {

/// Holds the font file and the atlas sizes, and picks the size that draws text most sharply.
///
/// Sizes come on demand: a size that no text has asked for is never rasterised. A text asks for
/// its size through Pick(); when the atlas has nothing near it, the window rebuilds the atlas
/// between two passes of the same frame, so new text shows crisp on the frame it appears. A
/// text with a character the atlas lacks (and the font has) asks for a rebuild the same way.
///
/// Every size holds the same characters (GlyphSet). The atlas is at most kAtlasSide pixels a
/// side: when the sizes asked for do not fit, those drawn least lately are left out and their
/// texts drawn from the nearest size that is in, so the atlas never grows past what every
/// OpenGL ES 3 device can hold.
class Fonts {
 public:
  /// What the picks of the current frame need of the atlas.
  enum class Need {
    Nothing,  ///< every text found its own size
    Soon,     ///< a text drew from a nearby size; rebuild after this frame for its own
    Now,      ///< a text found nothing near its size; rebuild and paint the frame again
  };

  /// The atlas's width, and the most it may be high: OpenGL ES 3 promises textures of 2048
  /// pixels a side and no more.
  static constexpr int kAtlasSide = 2048;

  /// The game's font, found through fontconfig: GameFont(), see FindFont(). Starts the atlas as
  /// Load(file) does; when fontconfig finds nothing fit, one error line and the built-in font.
  void Load();
  /// Asks fontconfig for `request` (Load() with another request: tests, diagnostics).
  void Load(const FontRequest& request);
  /// Reads `file` and starts the atlas (in the current ImGui context) with one small size, as
  /// ImGui wants a font before its first frame. When the file is missing or not a font, logs
  /// one error line and uses ImGui's built-in font, scaled to every size. An empty name is the
  /// game's font, as Load(): a build that names no font file passes one.
  void Load(const std::string& file);
  /// The font to draw text `pixels` tall with: the atlas size for that height when it has it,
  /// else the nearest one it has, noting the height for the next Rebuild().
  ImFont* Pick(float pixels) const;
  /// Pick(pixels) for `text` (UTF-8): the characters of it that the atlas lacks and the font
  /// has are noted for the next Rebuild(), which need() then asks for at once (Now), so the
  /// text is painted again with them on the same frame.
  ImFont* Pick(float pixels, std::string_view text) const;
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
  /// The face in use: its file, family and style (all empty with the built-in font).
  const FontFace& face() const { return face_; }
  /// The characters baked at every size.
  const GlyphSet& glyphs() const { return glyphs_; }
  /// The game's request: DejaVu Sans Bold, or a sans-serif stand-in with printable ASCII, in
  /// which every text the game ships is written.
  static FontRequest GameFont();
  /// The atlas sizes, ascending (for tests and diagnostics).
  std::vector<int> builtSizes() const;

  /// The atlas size that stands for text `pixels` tall: whole pixels, in coarser steps for
  /// large text, within the sizes the atlas builds at all.
  static int SizeFor(float pixels);

 private:
  struct Size {
    ImFont* font = nullptr;  ///< null until the next rebuild
    long lastPicked = 0;     ///< frame of the last pick
    bool noRoom = false;     ///< left out of the last rebuild to keep the atlas in size
  };
  /// Starts over with `face`, or with the built-in font and the error line `whyNot` without one.
  void Start(const std::optional<FontFace>& face, const std::string& whyNot);
  /// Builds a fresh atlas with every size that is not left out.
  void Bake();
  /// Whether the atlas just built keeps to kAtlasSide.
  bool Fits() const;
  /// Leaves out the sizes drawn least lately until the rest should fit; false with one size in.
  bool LeaveOut();
  std::vector<unsigned char> file_;  // kept for rebuilds; the atlas only borrows it
  FontFace face_;
  mutable GlyphSet glyphs_;
  mutable std::map<int, Size> sizes_;
  mutable Need need_ = Need::Nothing;
  ImFont* builtIn_ = nullptr;
  long frame_ = 0, lastRebuild_ = 0;
  bool gameFont_ = false;
};

}  // namespace bb::render
