#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/objects.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace bb {

namespace {

constexpr int kMenuScene = 1;
constexpr int kTutorialScene = 3;
constexpr int kCityScene = 4;
/// How far past its own centre the player's straight lands, with room to spare, at the
/// fighter's first size (scale 3); it grows with the fighter.
constexpr float kArm = 2.3f;
/// A rival's body, centre to side, at its first size (scale 3); it grows with the rival. The
/// fist lands on the body, so a bigger rival is hit from farther away.
constexpr float kRivalBody = 0.9f;
/// The scale of a fighter at its first size.
constexpr float kFirstSize = 3.0f;
/// Seconds between punch presses: a little longer than the attack window, so each press opens
/// a new one.
constexpr float kPunchEvery = 0.6f;
/// Below this share of health the bot goes for bananas before rivals.
constexpr float kHungry = 0.55f;
/// Bananas this close are picked up on the way whatever the health.
constexpr float kOnTheWay = 5.0f;
/// Seconds of the tutorial before the bot first steers: its first hint comes after 1.5.
constexpr double kReadTheHint = 2.0;
/// Walking with the stick pushed, the fighter counts as stuck when it has not come this far
/// (metres) in this long (seconds of play): a grown fighter is wider than the gaps that the
/// paths go through (between the idol and a fallen log, say) and stands pressed into one.
constexpr float kHeadway = 0.5f;
constexpr double kStuckSeconds = 1.0;
/// A way round, at the fighter's first size: this far to the side of where it was going (and a
/// third of that back). Stuck again soon after, it tries the other side, and every second time
/// a step further out, up to this many steps.
constexpr float kDetour = 4.0f;
constexpr int kDetourSteps = 3;
/// Being stuck again within this many seconds of the last time counts as the same obstacle.
constexpr double kSameObstacle = 10.0;
/// A slow fighter's pace at full stick, metres per second, for how long a way round may take.
constexpr float kDetourPace = 4.0f;
/// A gap longer than this (seconds) between two pushes of the stick is a pause, not walking.
constexpr double kPaused = 0.25;

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// The health bar that floats over a fighter: the slider somewhere under it.
const Slider* BarOf(GameObject& fighter) {
  std::vector<GameObject*> stack{&fighter};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (auto* s = o->GetComponent<Slider>()) return s;
    for (GameObject* c : o->transform().children()) stack.push_back(c);
  }
  return nullptr;
}

/// The shown, pressable button named `name` somewhere under `root` (itself included).
Button* ShownUnder(GameObject* root, std::string_view name) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf()) continue;
    if (o->name() == name)
      if (auto* b = o->GetComponent<Button>(); b && b->interactable) return b;
    for (GameObject* c : o->transform().children()) stack.push_back(c);
  }
  return nullptr;
}

float Share(const Slider* bar) {
  return bar ? bar->normalizedValue() : 1.0f;
}

/// What a player sees this frame.
struct View {
  GameObject* player = nullptr;
  float health = 1;
  struct Rival {
    GameObject* object;
    float health;
  };
  std::vector<Rival> rivals;
  std::vector<Vec3> bananas;
  /// The pickup labels shown over the player now.
  bool bananaLabel = false, bunchLabel = false;
  /// A loading screen covers the arena: the next scene is on its way.
  bool loading = false;
  /// The on-screen joystick is shown (the arena hides its controls once a level is won).
  bool stick = false;
  /// The buttons shown now, by object name (the topmost of a name wins; names are unique
  /// enough on one screen).
  std::unordered_map<std::string, Button*> buttons;

  Button* Shown(std::string_view name) const {
    auto it = buttons.find(std::string(name));
    return it == buttons.end() ? nullptr : it->second;
  }
};

View Look(Engine& engine) {
  View v;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Player")) {
    v.player = o;
    v.health = Share(BarOf(*o));
    break;
  }
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Enemy")) {
    float h = Share(BarOf(*o));
    if (h > 0) v.rivals.push_back({o, h});
  }
  for (const char* tag : {"single_Banana", "Bunch"})
    for (GameObject* o : GameObject::FindGameObjectsWithTag(tag))
      v.bananas.push_back((o->transform().parent() ? o->transform().parent() : o)->transform().position());
  for (GameObject* o : engine.Objects()) {
    if (!o->activeInHierarchy()) continue;
    if (auto* b = o->GetComponent<Button>(); b && b->interactable) v.buttons[o->name()] = b;
    if (o->name() == "BananaLabel") v.bananaLabel = true;
    if (o->name() == "BunchLabel") v.bunchLabel = true;
    if (o->name() == "LoadingScreen") v.loading = true;
    if (o->GetComponent<Joystick>()) v.stick = true;
  }
  return v;
}

}  // namespace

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

struct AutoplayBot::State {
  bool playOn = false;
  bool finishedLevel = false;
  std::optional<LevelSummary> finished;

  // The level being played.
  bool playing = false;
  /// What marks the level in front of the bot: the arena's punch button, or in the tutorial
  /// its player (the punch button comes later there). A new level begins only with a new mark
  /// (a new scene's objects), not while the old scene waits for its successor.
  std::uint64_t arenaMark = 0;
  /// The mark of the level that ended last.
  std::uint64_t endedWith = 0;
  LevelSummary level;
  double startedAt = 0;
  int coinsAtStart = 0;
  float lastHealth = 1;
  std::unordered_map<std::uint64_t, float> rivalHealth;
  /// Whether each pickup label ("+1 Banana!", "+3 Bunch!") was shown last frame.
  std::unordered_map<std::string, bool> labelShown;

  // Getting round what the fighter is stuck on.
  /// Where the fighter last made headway with the stick pushed, and when.
  Vec3 headwayFrom{};
  double headwaySince = 0;
  /// The point it walks to, straight, to get round; until `detourUntil` at the latest.
  std::optional<Vec3> detour;
  double detourUntil = 0;
  /// Ways round tried at the same obstacle, and when the last one began.
  int detours = 0;
  double lastDetour = -100;
  /// When the stick was last pushed toward where the fighter is going.
  double pushedAt = -100;

  // Timers of the hands, in game seconds.
  double lastPunch = -10;
  double lastPanelPress = -10;
  std::unordered_map<std::string, int> offersTaken;

  void BeginLevel(const View& v) {
    playing = true;
    // Labels already up when the level begins were not this level's meals.
    labelShown = {{"banana", v.bananaLabel}, {"bunch", v.bunchLabel}};
    level = {};
    level.scene = Scenes::ActiveIndex();
    level.level = Prefs::GetInt(level.scene == kCityScene ? "CurrentCityLevel" : "CurrentLevel");
    startedAt = Time::time();
    coinsAtStart = Prefs::GetInt("TotalCoins");
    lastHealth = 1;
    detour.reset();
    detours = 0;
    rivalHealth.clear();
    offersTaken.clear();
  }

  void EndLevel(bool won) {
    level.won = won;
    level.gameSeconds = Time::time() - startedAt;
    level.coins = Prefs::GetInt("TotalCoins") - coinsAtStart;
    finished = level;
    playing = false;
    // The tutorial leads on to the jungle by itself: only an arena level ends the bot's play.
    if (level.scene != kTutorialScene) finishedLevel = true;
    endedWith = arenaMark;
  }

  /// A finger needs a moment between taps; true when it may tap now.
  bool MayTap() const { return Time::realtimeSinceStartup() - lastPanelPress >= 0.4; }
  bool Tap(Button* b) {
    b->Press();
    lastPanelPress = Time::realtimeSinceStartup();
    return true;
  }

  /// The main menu, the way a player goes from it into the next level: the day's reward when
  /// the calendar offers one, Play, the character shown, then the level the glow marks (the
  /// highest open one when none glows). Notices and offers that come up are put away.
  void Menu() {
    if (!MayTap()) return;
    if (GameObject* calendar = GameObject::Find("DailyRewards/Canvas")) {
      if (Button* ok = ShownUnder(calendar, "OkBtn")) {
        Tap(ok);
      } else if (Button* claim = ShownUnder(calendar, "ClaimBtn"); claim && offersTaken["claim"]++ == 0) {
        Tap(claim);
      } else if (Button* close = ShownUnder(calendar, "CloseBtn")) {
        Tap(close);
      }
      return;
    }
    if (GameObject* levels = GameObject::Find("MenuCanvas/LevelScreen")) {
      for (const char* notice : {"lvlLocked", "CitylvlLocked", "JungleRewardedLocked", "CityRewardedLocked"}) {
        GameObject* panel = GameObject::Find(std::string("MenuCanvas/LevelScreen/") + notice);
        if (!panel) continue;
        if (Button* away = ShownUnder(panel, "OkBtn"); away || (away = ShownUnder(panel, "CloseBtn"))) Tap(away);
        return;
      }
      if (!GameObject::Find("MenuCanvas/LevelScreen/JungleList")) {
        if (Button* tab = ShownUnder(levels, "JungleTab")) Tap(tab);
        return;
      }
      Button* chosen = nullptr;
      const int open = Prefs::GetInt("UnlockedLevels");
      for (int i = 0; i < 1000; ++i) {
        const std::string name = "JungleLevel" + std::to_string(i + 1);
        Button* b = ShownUnder(levels, name);
        if (!b) break;
        if (GameObject::Find("MenuCanvas/LevelScreen/JungleList/Content/" + name + "/Glow")) {
          chosen = b;
          break;
        }
        if (i <= open) chosen = b;
      }
      if (chosen) Tap(chosen);
      return;
    }
    if (Button* select = ShownUnder(GameObject::Find("MenuCanvas/PickerScreen"), "SelectBtn")) {
      Tap(select);
      return;
    }
    if (Button* play = ShownUnder(GameObject::Find("MenuCanvas/MainScreen"), "PlayBtn")) Tap(play);
  }

  /// The tutorial's own controls: the next lesson, the first punch that brings in the rival,
  /// and the way on once it is down. True when the finger is busy with them.
  bool Lessons(const View& v) {
    if (Button* on = v.Shown("ContinueTutorialBtn")) {
      if (playing) EndLevel(true);
      return MayTap() ? Tap(on) : true;
    }
    if (!MayTap()) return false;
    if (Button* next = v.Shown("NextLessonBtn")) return Tap(next);
    if (GameObject::Find("PunchFinger")) {
      if (Button* punch = v.Shown("PunchBtn")) return Tap(punch);
    }
    return false;
  }

  /// Counts what changed since the last frame: blows by the health bars, bananas by the
  /// pickup labels that come up over the player.
  void Keep(const View& v) {
    // A label that comes up means the player just ate.
    for (auto [name, shown] : {std::pair{"banana", v.bananaLabel}, std::pair{"bunch", v.bunchLabel}}) {
      bool& was = labelShown[name];
      if (shown && !was) ++level.bananasEaten;
      was = shown;
    }
    if (v.player) {
      if (v.health < lastHealth - 1e-4f) ++level.blowsTaken;
      lastHealth = v.health;
    }
    for (const View::Rival& r : v.rivals) {
      auto [it, fresh] = rivalHealth.try_emplace(r.object->id(), r.health);
      if (!fresh && r.health < it->second - 1e-4f) ++level.blowsDealt;
      it->second = r.health;
    }
    // A knocked-out rival leaves the list with its last blow uncounted: count it here.
    for (auto it = rivalHealth.begin(); it != rivalHealth.end();) {
      bool seen = false;
      for (const View::Rival& r : v.rivals) seen = seen || r.object->id() == it->first;
      if (!seen) {
        if (it->second > 0) ++level.blowsDealt;
        it = rivalHealth.erase(it);
      } else {
        ++it;
      }
    }
  }

  /// Panels first: a shown panel takes the finger before the fight does. True when a button
  /// was pressed or the bot waits for a panel.
  bool Panels(const View& v) {
    if (!MayTap()) return true;
    if (Button* next = v.Shown("NextBtn")) {
      if (playing) EndLevel(true);
      return playOn ? Tap(next) : true;
    }
    // The city's level-2 panel, or the jungle's rate-us prompt, before the complete panel.
    Button* go = v.Shown("ContinueBtn");
    if (!go) go = v.Shown("SkipRatingBtn");
    if (go) {
      if (playing) EndLevel(true);
      return Tap(go);
    }
    if (Button* ok = v.Shown("OkBtn")) return Tap(ok);
    if (Button* replay = v.Shown("ReplayBtn")) {
      // The tutorial is tried again whatever: it is the way on to the jungle.
      const bool tutorial = level.scene == kTutorialScene;
      if (playing) EndLevel(false);
      return playOn || tutorial ? Tap(replay) : true;
    }
    if (Button* revive = v.Shown("ReviveBtn")) {
      // One try per offer: when no video comes the countdown runs out to the failed panel.
      if (offersTaken["revive"]++ == 0) return Tap(revive);
      return true;
    }
    if (Button* heal = v.Shown("GetHealthBtn")) {
      if (v.health < 0.6f && offersTaken["heal"]++ == 0) return Tap(heal);
      if (Button* close = v.Shown("CloseBtn")) return Tap(close);
      return true;
    }
    if (Button* coins = v.Shown("GetCoinsBtn")) {
      if (offersTaken["coins"]++ == 0) return Tap(coins);
      if (Button* close = v.Shown("CloseBtn")) return Tap(close);
      return true;
    }
    if (Button* power = v.Shown("PowerUpBtn")) {
      if (offersTaken["power"]++ == 0) Tap(power);
    }
    return false;
  }

  /// Where to walk: the nearest rival, or a banana when hungry or close by.
  std::optional<Vec3> Target(const View& v, bool& fighting, GameObject*& foe) const {
    const Vec3 me = v.player->transform().position();
    const Vec3* banana = nullptr;
    float bananaDistance = 1e9f;
    for (const Vec3& b : v.bananas) {
      float d = Flat(me, b);
      if (d < bananaDistance) bananaDistance = d, banana = &b;
    }
    const View::Rival* rival = nullptr;
    float rivalDistance = 1e9f;
    for (const View::Rival& r : v.rivals) {
      float d = Flat(me, r.object->transform().position());
      if (d < rivalDistance) rivalDistance = d, rival = &r;
    }
    const bool hungry = v.health < kHungry && banana && bananaDistance < 30;
    if (banana && (hungry || (bananaDistance < kOnTheWay && v.health < 0.95f) || !rival)) {
      fighting = false;
      return *banana;
    }
    if (rival) {
      fighting = true;
      foe = rival->object;
      return rival->object->transform().position();
    }
    return std::nullopt;
  }

  void Steer(const View& v) {
    Vec2& stick = InputState::Current().gamepadStick;
    stick = {};
    if (!v.player || !v.player->activeInHierarchy() || !v.stick) return;
    // In the tutorial a player waits for the first hint before touching the stick.
    if (level.scene == kTutorialScene && Time::time() - startedAt < kReadTheHint) return;
    bool fighting = false;
    GameObject* foe = nullptr;
    auto target = Target(v, fighting, foe);
    if (!target) return;
    const Vec3 me = v.player->transform().position();
    // Where the straight lands, from the sizes both fighters show: the reach of a grown player
    // reaches a rival that stands off (or that the player cannot step closer to) without
    // stepping in.
    const float reach = kArm * std::fmax(1.0f, v.player->transform().lossyScale().x / kFirstSize) +
                        (foe ? kRivalBody * foe->transform().lossyScale().x / kFirstSize : 0.0f);
    const float distance = Flat(me, *target);
    // Walk the way the paths go, around trees, rocks and cars.
    Vec3 next = *target;
    std::vector<Vec3> path = Navigation::CalculatePath(me, *target);
    for (std::size_t i = 1; i < path.size(); ++i)
      if (Flat(me, path[i]) > 0.6f) {
        next = path[i];
        break;
      }
    const double now = Time::time();
    if (fighting && distance < reach) {
      // In reach: a light touch turns the fighter to face the rival without running past it.
      // It turns to the rival itself, not the way a path round something between them goes:
      // the fist reaches over a log.
      detour.reset();
      const std::optional<Vec2> to = Way(me, *target);
      if (!to) return;
      stick = {to->x * 0.15f, to->y * 0.15f};
      const Vec3 f = v.player->transform().forward();
      const float facing = f.x * to->x + f.z * to->y;
      if (facing > 0.8f && now - lastPunch >= kPunchEvery) {
        if (Button* punch = v.Shown("PunchBtn")) {
          punch->Press();
          lastPunch = now;
        }
      }
      return;
    }
    const std::optional<Vec2> to = Walk(me, next, v.player->transform().lossyScale().x, now);
    if (to) stick = *to;
  }

  /// The full stick toward `next`, the path's next corner, or toward a way round what the
  /// fighter (of scale `scale`) is stuck on; none when it stands on the spot.
  std::optional<Vec2> Walk(Vec3 me, Vec3 next, float scale, double now) {
    // The stuck clock runs only while the stick is pushed: a pause (a panel, a fight in reach)
    // starts it afresh.
    if (now - pushedAt > kPaused) Headway(me, now);
    pushedAt = now;
    if (detour) {
      if (now < detourUntil && Flat(me, *detour) > kHeadway) return Way(me, *detour);
      detour.reset();
      Headway(me, now);
    }
    const std::optional<Vec2> dir = Way(me, next);
    if (!dir) return std::nullopt;
    if (Flat(me, headwayFrom) > kHeadway) {
      Headway(me, now);
    } else if (now - headwaySince > kStuckSeconds) {
      // Pushed into something for a second: step back and to the side, as a player would, and
      // take the path again from there.
      detours = now - lastDetour < kSameObstacle ? detours + 1 : 0;
      lastDetour = now;
      const float side = detours % 2 == 0 ? 1.0f : -1.0f;
      const float far =
          kDetour * std::fmax(1.0f, scale / kFirstSize) * static_cast<float>(1 + std::min(detours / 2, kDetourSteps - 1));
      const Vec2 across{-dir->y * side, dir->x * side};
      detour = Vec3{me.x + (across.x - dir->x / 3) * far, me.y, me.z + (across.y - dir->y / 3) * far};
      // Time enough to walk there, and no more: a way round that runs into something itself is
      // given up and the path is tried again.
      detourUntil = now + far / kDetourPace + 0.5;
      Headway(me, now);
      return Way(me, *detour);
    }
    return dir;
  }

  /// The fighter has made headway now (or is not pushing the stick): the stuck clock restarts.
  void Headway(Vec3 me, double now) {
    headwayFrom = me;
    headwaySince = now;
  }

  /// The unit stick direction from `me` toward `to` on the ground; none when they meet.
  static std::optional<Vec2> Way(Vec3 me, Vec3 to) {
    Vec2 d{to.x - me.x, to.z - me.z};
    const float len = std::hypot(d.x, d.y);
    if (len < 1e-3f) return std::nullopt;
    return Vec2{d.x / len, d.y / len};
  }
};

AutoplayBot::AutoplayBot(bool continueAfterLevel) : s_(std::make_unique<State>()) { s_->playOn = continueAfterLevel; }
AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Step(Engine& engine) {
  State& s = *s_;
  const View v = Look(engine);
  InputState::Current().gamepadStick = {};
  if (v.loading) return;  // a finger waits for the next screen
  const int scene = Scenes::ActiveIndex();
  if (scene == kMenuScene) {
    s.Menu();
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
  if (s.playing) s.Keep(v);
  if (tutorial && s.Lessons(v)) return;
  // The match's own complete panel has no say in the tutorial, whose way on is its own.
  if (!(tutorial && v.Shown("NextBtn")) && s.Panels(v)) return;
  if (s.playing) s.Steer(v);
}

void AutoplayBot::Release() { InputState::Current().gamepadStick = {}; }

std::optional<LevelSummary> AutoplayBot::TakeFinished() {
  auto out = std::move(s_->finished);
  s_->finished.reset();
  return out;
}

std::optional<LevelSummary> AutoplayBot::Progress() const {
  if (!s_->playing) return std::nullopt;
  LevelSummary now = s_->level;
  now.ended = false;
  now.gameSeconds = Time::time() - s_->startedAt;
  now.coins = Prefs::GetInt("TotalCoins") - s_->coinsAtStart;
  return now;
}

bool AutoplayBot::done() const { return s_->finishedLevel && !s_->playOn; }

}  // namespace bb
