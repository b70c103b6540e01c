#pragma once
/// The autoplay bot: plays an arena level through the on-screen controls only, as a finger
/// would. It looks at what a player sees (where the fighters and bananas are, the health bars
/// over them, which panels and buttons are shown), steers the joystick, presses the buttons,
/// and keeps the score of the level for a one-line summary.
#include <memory>
#include <optional>
#include <string>

namespace bb {

class Engine;

/// How one level went, as the summary line tells it.
struct LevelSummary {
  int scene = -1;
  int level = 0;
  bool won = false;
  /// False for a level still being played when the run ended.
  bool ended = true;
  double gameSeconds = 0;
  int blowsDealt = 0;
  int blowsTaken = 0;
  int bananasEaten = 0;
  int coins = 0;

  /// "level 3 (jungle): won in 84.2 s of play; 23 blows dealt, 9 taken; 6 bananas eaten; 50 coins"
  std::string Line() const;
};

class AutoplayBot {
 public:
  /// `continueAfterLevel`: press the complete panel's next button (or try again after a loss)
  /// and play on; otherwise the bot stands once a level has ended.
  explicit AutoplayBot(bool continueAfterLevel);
  ~AutoplayBot();

  /// One frame's look and moves, before the frame's game logic runs.
  void Step(Engine& engine);
  /// Lets go of the joystick.
  void Release();

  /// The summary of a level that ended since the last call, if one did.
  std::optional<LevelSummary> TakeFinished();
  /// The level being played so far (not ended), if one is.
  std::optional<LevelSummary> Progress() const;
  /// Whether the last level ended and the bot does not play on.
  bool done() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace bb
