/*
 * Counts blows and meals by comparing each frame's View with what the last one left, and takes
 * time and coins as differences from the start. Begin sets the baselines, Keep has to run every
 * frame because a change shows only between two calls, and End or SoFar fills in the totals.
 */
#include "app/autoplay/level_score.h"

#include "platform/objects.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb::autoplay {

void LevelScore::Begin(const View& v) {
  labelShown_ = {{"banana", v.bananaLabel}, {"bunch", v.bunchLabel}};
  level_ = {};
  level_.scene = Scenes::ActiveIndex();
  level_.level = Prefs::GetInt(level_.scene == kCityScene ? Keys::CurrentCityLevel.name : Keys::CurrentLevel.name);
  startedAt_ = Time::time();
  coinsAtStart_ = Prefs::GetInt(Keys::TotalCoins.name);
  lastHealth_ = 1;
  rivalHealth_.clear();
}

void LevelScore::Keep(const View& v) {
  // A label that comes up means the player just ate.
  for (auto [name, shown] : {std::pair{"banana", v.bananaLabel}, std::pair{"bunch", v.bunchLabel}}) {
    bool& was = labelShown_[name];
    if (shown && !was) ++level_.bananasEaten;
    was = shown;
  }
  if (v.player) {
    // Healing only moves the baseline, and two hits within one frame count as one.
    if (v.health < lastHealth_ - 1e-4f) ++level_.blowsTaken;
    lastHealth_ = v.health;
  }
  for (const View::Rival& r : v.rivals) {
    // A rival first seen only sets its baseline. One that goes 1.0, 0.7, 0.4 and is then gone
    // scores two blows here and the third below.
    auto [it, fresh] = rivalHealth_.try_emplace(r.object->id(), r.health);
    if (!fresh && r.health < it->second - 1e-4f) ++level_.blowsDealt;
    it->second = r.health;
  }
  // A knocked-out rival leaves the list with its last blow uncounted: count it here.
  for (auto it = rivalHealth_.begin(); it != rivalHealth_.end();) {
    bool seen = false;
    for (const View::Rival& r : v.rivals) seen = seen || r.object->id() == it->first;
    if (!seen) {
      if (it->second > 0) ++level_.blowsDealt;
      it = rivalHealth_.erase(it);
    } else {
      ++it;
    }
  }
}

LevelSummary LevelScore::End(bool won) {
  level_.won = won;
  level_.gameSeconds = Time::time() - startedAt_;
  // A net change: 120 coins grown to 170 give 50, and coins spent meanwhile lower it.
  level_.coins = Prefs::GetInt(Keys::TotalCoins.name) - coinsAtStart_;
  return level_;
}

LevelSummary LevelScore::SoFar() const {
  LevelSummary now = level_;
  now.ended = false;
  now.gameSeconds = Time::time() - startedAt_;
  now.coins = Prefs::GetInt(Keys::TotalCoins.name) - coinsAtStart_;
  return now;
}

}  // namespace bb::autoplay
