#pragma once
/// The arena's goal on screen: the level being played, how many rivals are left, the player's
/// own health at the top, and an arrow at the screen edge towards every rival out of view.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace bb {

class Enemy_Script;

/// Writes the arena's labels and places its arrows every frame from what the match manager of
/// the scene (jungle, tutorial or city) knows. It looks the manager, the rivals and their
/// colours up once, in its first late frame (after every start hook has run), and keeps them.
class ArenaHud : public Component {
 public:
  /// Shows "LEVEL n", the level counted from 1 (or `LevelTitle` when that is set).
  Ref<Text> LevelText;
  /// Shown instead of the level number when not empty (the tutorial's "TUTORIAL").
  std::string LevelTitle;
  /// Shows how many rivals are left (the number; the words are the scene's caption).
  Ref<Text> RivalsText;
  /// The top-of-screen copy of the player's health bar (its value follows the player's bar).
  Ref<Slider> HealthBar;
  /// The copy's fill, coloured as the player's own fill is.
  Ref<Image> HealthFill;
  /// The screen area the arrows keep inside (the whole canvas in the shipped arenas). The
  /// arrows are its children, anchored at its top left.
  Ref<Rect> ArrowArea;
  /// Arrow images (sprite "arrow"), one per rival in level order; a rival beyond the last arrow
  /// gets none.
  std::vector<Ref<Image>> Arrows;
  /// The rivals to count and point at when the manager found none at its start (the
  /// tutorial's rival comes in later, hidden until then).
  std::vector<Ref<GameObject>> Rivals;
  /// How far inside the screen's edge (canvas units) an arrow's centre sits.
  float edgeMargin = 48.0f;
  /// How far above a rival's feet (in its own scaled units) the point the arrow aims at is.
  float aimHeight = 1.0f;

  void LateUpdate() override;

  /// The level number shown (from 1), 0 before the first frame or without a manager.
  int levelShown() const { return levelShown_; }
  /// The rivals left as last shown, -1 before the first frame or without a manager.
  int rivalsLeft() const { return rivalsShown_; }

 private:
  struct Tracked {
    Ref<GameObject> rival;
    Ref<Enemy_Script> script;
    Color color;
  };

  void Bind();
  int CountRivalsLeft() const;
  void ShowRivalsLeft(int left);
  void FollowPlayerHealth();
  void PlaceArrows();
  Vec2 ClearOfOthers(Vec2 at, Vec2 direction, const ScreenRect& bounds, float spacing) const;

  bool bound_ = false;
  bool city_ = false;
  std::vector<Tracked> tracked_;
  int levelShown_ = 0;
  int rivalsShown_ = -1;
  /// Where this frame's arrows were put, kept between frames so placing them allocates nothing.
  std::vector<Vec2> arrowsAt_;
};

}  // namespace bb
