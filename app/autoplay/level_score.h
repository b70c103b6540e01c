#pragma once
/// The score the autoplay bot keeps of the level it plays, from what a player sees: blows by
/// the health bars, bananas by the pickup labels over the player.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/autoplay.h"
#include "app/autoplay/bot_view.h"

namespace bb::autoplay {

class LevelScore {
 public:
  /// A level begins: the counts start from nothing, and labels already up are not its meals.
  void Begin(const View& v);
  /// Counts what changed since the last frame.
  void Keep(const View& v);
  /// The level ended, won or lost: its summary.
  LevelSummary End(bool won);
  /// The level so far, as if it ended now (not ended).
  LevelSummary SoFar() const;

  /// The scene of the level being scored.
  int scene() const { return level_.scene; }
  /// When (game time) it began.
  double startedAt() const { return startedAt_; }

 private:
  LevelSummary level_;
  double startedAt_ = 0;
  int coinsAtStart_ = 0;
  float lastHealth_ = 1;
  std::unordered_map<std::uint64_t, float> rivalHealth_;
  /// Whether each pickup label ("+1 Banana!", "+3 Bunch!") was shown last frame.
  std::unordered_map<std::string, bool> labelShown_;
};

}  // namespace bb::autoplay
