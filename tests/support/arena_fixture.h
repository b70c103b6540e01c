#pragma once
// A fresh headless engine with the arena's presentation components registered, and small helpers
// to read poses at a tolerance.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/arena_types.h"
#include "support/engine_fixture.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace bb::test {

class ArenaTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterArenaTypes();
  }
  /// An active top-level object at `position`.
  GameObject* Object(const std::string& name, Vec3 position = {}) {
    engine();
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    return o;
  }
  /// Runs `seconds` of 1/60-second frames.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace bb::test
