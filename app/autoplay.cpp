#include "app/autoplay.h"

#include <sstream>

#include "app/autoplay/bot_view.h"
#include "app/autoplay/finger.h"
#include "app/autoplay/level_score.h"
#include "app/autoplay/stick.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "state/scene_index.h"

namespace bb {

std::string LevelSummary::Line() const {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  if (scene == kTutorialScene)
    s << "tutorial: ";
  else
    // The number the player sees on the screens (and gives to --level); the store counts from 0.
    s << "level " << level + 1 << " (" << (scene == kCityScene ? "city" : "jungle") << "): ";
  s << (!ended ? "still playing after" : won ? "won in" : "lost in")
    << " " << gameSeconds << " s of play; " << blowsDealt << " blows dealt, " << blowsTaken << " taken; "
    << bananasEaten << " bananas eaten; " << coins << " coins";
  return s.str();
}

/// The bot's parts: what it sees (bot_view), its finger on the screens (finger), its thumb on
/// the stick (stick) and the score it keeps (level_score); here, when each has its turn.
struct AutoplayBot::State {
  bool playOn = false;
  bool finishedLevel = false;
  std::optional<LevelSummary> finished;

  /// A level is being played.
  bool playing = false;
  /// What marks the level in front of the bot: the arena's punch button, or in the tutorial
  /// its player (the punch button comes later there). A new level begins only with a new mark
  /// (a new scene's objects), not while the old scene waits for its successor.
  std::uint64_t arenaMark = 0;
  /// The mark of the level that ended last.
  std::uint64_t endedWith = 0;

  autoplay::LevelScore score;
  autoplay::Finger finger;
  autoplay::Stick stick;

  void BeginLevel(const autoplay::View& v) {
    playing = true;
    score.Begin(v);
    stick.NewLevel();
    finger.NewLevel();
  }

  void EndLevel(bool won) {
    finished = score.End(won);
    playing = false;
    // The tutorial leads on to the jungle by itself: only an arena level ends the bot's play.
    if (score.scene() != kTutorialScene) finishedLevel = true;
    endedWith = arenaMark;
  }

  /// What the screens need of the level in play.
  autoplay::LevelInPlay InPlay() {
    return {playing, playOn, score.scene(), [this](bool won) { EndLevel(won); }};
  }
};

AutoplayBot::AutoplayBot(bool continueAfterLevel) : s_(std::make_unique<State>()) { s_->playOn = continueAfterLevel; }
AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Step(Engine& engine) {
  State& s = *s_;
  const autoplay::View v = autoplay::Look(engine);
  InputState::Current().gamepadStick = {};
  if (v.loading) return;  // a finger waits for the next screen
  const int scene = Scenes::ActiveIndex();
  if (scene == kMenuScene) {
    s.finger.Menu();
    return;
  }
  const bool tutorial = scene == kTutorialScene;
  Button* punch = v.Shown("PunchBtn");
  // The tutorial's punch button comes only with its lesson: the level is the scene itself.
  const std::uint64_t arena = tutorial ? (v.player ? v.player->id() : 0) : (punch ? punch->gameObject().id() : 0);
  s.arenaMark = arena;
  const bool ended = v.Shown("NextBtn") || v.Shown("ReplayBtn") || v.Shown("ContinueBtn") ||
                     v.Shown("SkipRatingBtn") || v.Shown("ContinueTutorialBtn");
  if (!s.playing && arena && !ended && arena != s.endedWith && !(s.finishedLevel && !s.playOn)) {
    s.BeginLevel(v);
    s.finishedLevel = false;
  }
  if (s.playing) s.score.Keep(v);
  if (tutorial && s.finger.Lessons(v, s.InPlay())) return;
  // The match's own complete panel has no say in the tutorial, whose way on is its own.
  if (!(tutorial && v.Shown("NextBtn")) && s.finger.Panels(v, s.InPlay())) return;
  if (s.playing) s.stick.Steer(v, s.score.scene(), s.score.startedAt());
}

void AutoplayBot::Release() { InputState::Current().gamepadStick = {}; }

std::optional<LevelSummary> AutoplayBot::TakeFinished() {
  auto out = std::move(s_->finished);
  s_->finished.reset();
  return out;
}

std::optional<LevelSummary> AutoplayBot::Progress() const {
  if (!s_->playing) return std::nullopt;
  return s_->score.SoFar();
}

bool AutoplayBot::done() const { return s_->finishedLevel && !s_->playOn; }

}  // namespace bb
