/*
 * Turns a viewing direction into a quaternion and a quaternion back into yaw, pitch and roll in
 * degrees. Both conversions have a separate branch for directions where the usual formula breaks
 * down.
 */
#include <cmath>

#include "platform/math.h"

namespace bb {
namespace {
constexpr float kRadToDeg = 57.29577951308232f;
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Rounding noise just below zero would read as a full turn: -0.0001 becomes 359.9999, then 0.
  if (r >= 359.9995f) r = 0;
  return r;
}
}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.Length() < 1e-6f) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r.Length() < 1e-6f) r = Vec3::Cross(Vec3::Forward(), f).Normalized();  // looking straight up/down
  // Still no side axis when up and f both lie along Forward.
  if (r.Length() < 1e-6f) r = Vec3::Right();
  Vec3 u = Vec3::Cross(f, r);
  // Columns r, u, f form the rotation matrix; convert to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by a component that is well away from zero. For the identity, trace is 3,
  // s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): yaw (Y) * pitch (X) * roll (Z).
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin gives NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Near straight up or down, yaw and roll turn about the same axis, so yaw takes the whole
    // turn.
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace bb
