#pragma once
/// The autoplay bot's thumb on the joystick and the punch button: it walks the paths to the
/// nearest rival (or a banana when hungry or close by), gets round what it is stuck on, and
/// punches a rival in reach.
#include <optional>

#include "app/autoplay/bot_view.h"

namespace bb::autoplay {

class Stick {
 public:
  /// A new level: no way round from the last one is kept.
  void NewLevel();
  /// This frame's stick (and punch) for the level of `scene` that began at `startedAt`.
  void Steer(const View& v, int scene, double startedAt);

 private:
  /// Where to walk: the nearest rival, or a banana when hungry or close by.
  std::optional<Vec3> Target(const View& v, bool& fighting, GameObject*& foe) const;
  /// The full stick toward `next`, the path's next corner, or toward a way round what the
  /// fighter (of scale `scale`) is stuck on; none when it stands on the spot.
  std::optional<Vec2> Walk(Vec3 me, Vec3 next, float scale, double now);
  /// The fighter has made headway now (or is not pushing the stick): the stuck clock restarts.
  void Headway(Vec3 me, double now);
  /// The unit stick direction from `me` toward `to` on the ground; none when they meet.
  static std::optional<Vec2> Way(Vec3 me, Vec3 to);

  /// Where the fighter last made headway with the stick pushed, and when.
  Vec3 headwayFrom_{};
  double headwaySince_ = 0;
  /// The point it walks to, straight, to get round; until `detourUntil_` at the latest.
  std::optional<Vec3> detour_;
  double detourUntil_ = 0;
  /// Ways round tried at the same obstacle, and when the last one began.
  int detours_ = 0;
  double lastDetour_ = -100;
  /// When the stick was last pushed toward where the fighter is going.
  double pushedAt_ = -100;
  /// When the punch button was last pressed, in game seconds.
  double lastPunch_ = -10;
};

}  // namespace bb::autoplay
