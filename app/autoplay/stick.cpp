#include "app/autoplay/stick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/input_state.h"
#include "platform/navigation.h"
#include "platform/objects.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "state/scene_index.h"

namespace bb::autoplay {
namespace {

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

}  // namespace

void Stick::NewLevel() {
  detour_.reset();
  detours_ = 0;
}

std::optional<Vec3> Stick::Target(const View& v, bool& fighting, GameObject*& foe) const {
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

void Stick::Steer(const View& v, int scene, double startedAt) {
  Vec2& stick = InputState::Current().gamepadStick;
  stick = {};
  if (!v.player || !v.player->activeInHierarchy() || !v.stick) return;
  // In the tutorial a player waits for the first hint before touching the stick.
  if (scene == kTutorialScene && Time::time() - startedAt < kReadTheHint) return;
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
    detour_.reset();
    const std::optional<Vec2> to = Way(me, *target);
    if (!to) return;
    stick = {to->x * 0.15f, to->y * 0.15f};
    const Vec3 f = v.player->transform().forward();
    const float facing = f.x * to->x + f.z * to->y;
    if (facing > 0.8f && now - lastPunch_ >= kPunchEvery) {
      if (Button* punch = v.Shown("PunchBtn")) {
        punch->Press();
        lastPunch_ = now;
      }
    }
    return;
  }
  const std::optional<Vec2> to = Walk(me, next, v.player->transform().lossyScale().x, now);
  if (to) stick = *to;
}

std::optional<Vec2> Stick::Walk(Vec3 me, Vec3 next, float scale, double now) {
  // The stuck clock runs only while the stick is pushed: a pause (a panel, a fight in reach)
  // starts it afresh.
  if (now - pushedAt_ > kPaused) Headway(me, now);
  pushedAt_ = now;
  if (detour_) {
    if (now < detourUntil_ && Flat(me, *detour_) > kHeadway) return Way(me, *detour_);
    detour_.reset();
    Headway(me, now);
  }
  const std::optional<Vec2> dir = Way(me, next);
  if (!dir) return std::nullopt;
  if (Flat(me, headwayFrom_) > kHeadway) {
    Headway(me, now);
  } else if (now - headwaySince_ > kStuckSeconds) {
    // Pushed into something for a second: step back and to the side, as a player would, and
    // take the path again from there.
    detours_ = now - lastDetour_ < kSameObstacle ? detours_ + 1 : 0;
    lastDetour_ = now;
    const float side = detours_ % 2 == 0 ? 1.0f : -1.0f;
    const float far =
        kDetour * std::fmax(1.0f, scale / kFirstSize) * static_cast<float>(1 + std::min(detours_ / 2, kDetourSteps - 1));
    const Vec2 across{-dir->y * side, dir->x * side};
    detour_ = Vec3{me.x + (across.x - dir->x / 3) * far, me.y, me.z + (across.y - dir->y / 3) * far};
    // Time enough to walk there, and no more: a way round that runs into something itself is
    // given up and the path is tried again.
    detourUntil_ = now + far / kDetourPace + 0.5;
    Headway(me, now);
    return Way(me, *detour_);
  }
  return dir;
}

void Stick::Headway(Vec3 me, double now) {
  headwayFrom_ = me;
  headwaySince_ = now;
}

std::optional<Vec2> Stick::Way(Vec3 me, Vec3 to) {
  Vec2 d{to.x - me.x, to.z - me.z};
  const float len = std::hypot(d.x, d.y);
  if (len < 1e-3f) return std::nullopt;
  return Vec2{d.x / len, d.y / len};
}

}  // namespace bb::autoplay
