#pragma once
/// The autoplay bot's finger on the screens: the menu's way into the next level, the tutorial's
/// lessons, and the panels that come up over an arena (complete, failed, revive, the offers).
#include <functional>
#include <string>
#include <unordered_map>

#include "app/autoplay/bot_view.h"

namespace bb {
class Button;
}

namespace bb::autoplay {

/// What the screens need to know of the level in play, and how they end it.
struct LevelInPlay {
  /// A level is being played (it has begun and not ended).
  bool playing = false;
  /// Go on after a level: press next, and try again after a loss.
  bool playOn = false;
  /// The scene of the level being played.
  int scene = -1;
  /// Ends the level being played, won or lost.
  std::function<void(bool won)> end;
};

class Finger {
 public:
  /// A new level: every offer may be taken once again.
  void NewLevel() { offersTaken_.clear(); }

  /// The main menu, the way a player goes from it into the next level: the day's reward when
  /// the calendar offers one, Play, the character shown, then the level the glow marks (the
  /// highest open one when none glows). Notices and offers that come up are put away.
  void Menu();
  /// The tutorial's own controls: the next lesson, the first punch that brings in the rival,
  /// and the way on once it is down. True when the finger is busy with them.
  bool Lessons(const View& v, const LevelInPlay& level);
  /// Panels first: a shown panel takes the finger before the fight does. True when a button
  /// was pressed or the bot waits for a panel.
  bool Panels(const View& v, const LevelInPlay& level);

 private:
  /// A finger needs a moment between taps; true when it may tap now.
  bool MayTap() const;
  bool Tap(Button* b);

  double lastPanelPress_ = -10;
  std::unordered_map<std::string, int> offersTaken_;
};

}  // namespace bb::autoplay
