#pragma once
/// Turning helpers for fighters: the facing along a ground direction and a capped turn toward
/// it, so steering turns at a fixed angular speed whatever the frame rate.
#include "platform/math.h"

namespace bb::facing {

/// Four-component dot product of two rotations.
float Dot(Quat a, Quat b);
/// The angle in degrees between two rotations; 0 when they are practically the same (the
/// absolute dot product above 0.999999), so near-equal rotations never wobble.
float Angle(Quat a, Quat b);
/// Turns `from` toward `to` by at most `maxDegrees`, landing exactly on `to` when less remains.
/// A cap of 0 (a frozen clock) leaves `from` as it is unless the two are practically equal.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace bb::facing
