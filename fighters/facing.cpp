/*
 * Measures the angle between rotations and limits how far one may turn toward another; Angle and
 * the shorter-arc choice in RotateTowards both rest on Dot.
 */
#include "fighters/facing.h"

#include <algorithm>
#include <cmath>

namespace bb::facing {

namespace {
constexpr float kSame = 0.999999f;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(Quat a, Quat b) {
  const float d = std::fabs(Dot(a, b));
  if (d > kSame) return 0.0f;
  return std::acos(std::min(d, 1.0f)) * 2.0f * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a cap of 30, t is 1/3.
  const float t = std::min(1.0f, std::max(0.0f, maxDegrees) / angle);
  if (t >= 1.0f) return to;
  // Spherical interpolation along the shorter arc.
  float d = Dot(from, to);
  Quat target = to;
  // A quaternion and its negation are the same rotation, so flipping the target avoids the long
  // way round.
  if (d < 0) {
    d = -d;
    target = {-to.x, -to.y, -to.z, -to.w};
  }
  const float theta = std::acos(std::min(d, 1.0f));
  // Not 0 here, since near-equal rotations already returned through Angle; the divisions below
  // depend on that.
  const float s = std::sin(theta);
  const float a = std::sin((1 - t) * theta) / s;
  const float b = std::sin(t * theta) / s;
  Quat q{from.x * a + target.x * b, from.y * a + target.y * b, from.z * a + target.z * b,
         from.w * a + target.w * b};
  const float len = std::sqrt(Dot(q, q));
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace bb::facing
