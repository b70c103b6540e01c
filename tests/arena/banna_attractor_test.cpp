// A banana's drift toward the fighters, in-process: who pulls (within the range, the range
// itself included), how far one frame moves it (never past the fighter), in what order several
// fighters pull, which fighters count (those found when the banana starts), and that a paused
// game moves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena/banna_attractor.h"
#include "support/arena_fixture.h"
#include "platform/time.h"

namespace bb::test {
namespace {

constexpr float kFrame = 1.0f / 60;

class AttractorTest : public ArenaTest {
 protected:
  /// A fighter: the player ("Player") or a rival ("Enemy").
  GameObject* Fighter(const std::string& name, const char* tag, Vec3 at, bool active = true) {
    engine();
    GameObject* o = GameObject::Create(name, nullptr, active);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    return o;
  }
  /// A banana root at `at` with an attractor of this range and speed.
  BannaAttractor* Banana(Vec3 at, float range = 5, float speed = 2) {
    auto* a = Object("Banana", at)->AddComponent<BannaAttractor>();
    a->attractionRange = range;
    a->speed = speed;
    return a;
  }
  static Vec3 At(const BannaAttractor* a) { return a->transform().position(); }
};

TEST_F(AttractorTest, AFighterWithinTheRangeOrExactlyAtItPullsOneBeyondDoesNot) {
  struct Case {
    const char* what;
    Vec3 banana;
    Vec3 after;  // after one frame, the player standing at the origin
  };
  const float step = 2 * kFrame;
  const float hair = std::nextafter(5.0f, 6.0f);
  const Case cases[] = {
      {"exactly at the range", {5, 0, 0}, {5 - step, 0, 0}},
      {"exactly at the range, askew and in 3D", {0, 3, -4}, {0, 3 - step * 0.6f, -4 + step * 0.8f}},
      {"a hair beyond", {hair, 0, 0}, {hair, 0, 0}},
      {"beyond by height alone", {0, 5.5f, 0}, {0, 5.5f, 0}},
      {"well within", {0, 0, 2}, {0, 0, 2 - step}},
      {"closer than one step: lands on the fighter", {0.01f, 0, -0.01f}, {0, 0, 0}},
      {"on the fighter already", {0, 0, 0}, {0, 0, 0}},
  };
  Fighter("player", "Player", {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BannaAttractor* banana = Banana(c.banana);
    Frames(1);
    ExpectNear(At(banana), c.after, 1e-6f, c.what);
    if (c.after == Vec3{0, 0, 0}) {
      EXPECT_EQ(At(banana), (Vec3{0, 0, 0})) << "exactly on it, no overshoot";
    }
    GameObject::Destroy(&banana->gameObject());
    Frames(1);
  }
}

TEST_F(AttractorTest, ThePlayerPullsFirstThenEachRivalFromWhereTheBananaNowStands) {
  // One step of 1 unit: the player, 0.5 away, is reached; then the rival, 3 away from there,
  // pulls the banana 1 unit its way. Pulled the other way round it would end at 0.5.
  GameObject* player = Fighter("player", "Player", {0, 0, 0});
  Fighter("Rival", "Enemy", {3, 0, 0});
  BannaAttractor* banana = Banana({0.5f, 0, 0}, 5, 60);
  Frames(1);
  ExpectNear(At(banana), {1, 0, 0}, 1e-5f, "after the player and then the rival");
  EXPECT_EQ(banana->player(), player);
}

TEST_F(AttractorTest, TheFightersAreTheOnesFoundWhenTheBananaStarts) {
  Fighter("player", "Player", {0, 0, 100});
  GameObject* sleeper = Fighter("Sleeper", "Enemy", {0, 0, 3}, /*active=*/false);
  GameObject* knockedOut = Fighter("KnockedOut", "Enemy", {-3, 0, 50});
  BannaAttractor* early = Banana({0, 0, 0});
  Frames(1);
  ASSERT_EQ(early->AI().size(), 1u);
  EXPECT_EQ(early->AI()[0].get(), knockedOut);

  // Woken later, the sleeper is no puller of this banana; one made now is not either.
  sleeper->SetActive(true);
  Fighter("Newcomer", "Enemy", {3, 0, 0});
  Frames(30);
  EXPECT_EQ(At(early), (Vec3{0, 0, 0}));

  // A banana starting now finds both, and the first banana still does not.
  BannaAttractor* late = Banana({0, 0, 200});
  Frames(1);
  EXPECT_EQ(late->AI().size(), 3u);
  EXPECT_EQ(early->AI().size(), 1u);

  // A rival knocked out (made inactive) after the start still pulls to where it stands.
  knockedOut->SetActive(false);
  knockedOut->transform().SetPosition({-3, 0, 0});
  Frames(1);
  ExpectNear(At(early), {-2 * kFrame, 0, 0}, 1e-6f, "pulled toward the inactive rival");
}

TEST_F(AttractorTest, APausedGameMovesNothingAndTheRealFrameTimeDoesNotCount) {
  Fighter("player", "Player", {0, 0, 0});
  BannaAttractor* banana = Banana({4, 0, 0});
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(At(banana), (Vec3{4, 0, 0}));
  Time::SetTimeScale(0.5f);
  Frames(60);
  ExpectNear(At(banana), {3, 0, 0}, 1e-4f, "one second at half speed is half a second of pull");
  Time::SetTimeScale(1);
}

TEST_F(AttractorTest, AGoneFighterOrNoPlayerIsPassedOverWithoutAnError) {
  GameObject* rival = Fighter("Rival", "Enemy", {0, 0, 1});
  Fighter("Other", "Enemy", {0, 0, -4});
  BannaAttractor* banana = Banana({0, 0, 0});
  Frames(1);
  EXPECT_EQ(banana->player(), nullptr);
  GameObject::Destroy(rival);
  Frames(1);  // the rival goes at the end of this frame
  const Vec3 before = At(banana);
  Frames(1);
  const Vec3 moved = At(banana) - before;
  ExpectNear(moved, {0, 0, -2 * kFrame}, 1e-6f, "only the remaining rival pulls");
  EXPECT_EQ(banana->AI().size(), 2u);
  EXPECT_EQ(banana->AI()[0].get(), nullptr) << "the gone rival reads as null";
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(AttractorTest, ManyBananasMoveEachOnItsOwn) {
  // Bananas that start together share what they found; each still moves by its own place and
  // its own range and speed.
  Fighter("player", "Player", {0, 0, 0});
  BannaAttractor* slow = Banana({2, 0, 0}, 5, 1);
  BannaAttractor* fast = Banana({0, 0, 2}, 5, 3);
  BannaAttractor* short_ = Banana({-2, 0, 0}, 1, 3);
  Frames(1);
  ExpectNear(At(slow), {2 - kFrame, 0, 0}, 1e-6f, "slow");
  ExpectNear(At(fast), {0, 0, 2 - 3 * kFrame}, 1e-6f, "fast");
  EXPECT_EQ(At(short_), (Vec3{-2, 0, 0})) << "out of its own range";
}

TEST_F(AttractorTest, AFieldOfFightersPullsAsIfEveryFighterWereAskedInTurn) {
  // Fighters spread over the arena, bananas everywhere (on cell borders, far outside, right on
  // a fighter), with short and long ranges and slow and very fast pulls: each banana ends
  // where pulling toward every fighter in turn, from where it stands each time, puts it.
  std::vector<Vec3> fighters;
  Fighter("player", "Player", {0, 0, 0});
  fighters.push_back({0, 0, 0});
  for (int i = 0; i < 40; ++i) {
    const Vec3 at{-35.0f + 1.75f * static_cast<float>(i), 0, static_cast<float>((i * 37) % 70) - 35.0f};
    Fighter("Rival" + std::to_string(i), "Enemy", at);
    fighters.push_back(at);
  }
  struct Start {
    Vec3 at;
    float range, speed;
  };
  std::vector<Start> starts;
  for (int i = 0; i < 120; ++i) {
    const float x = -40.0f + 0.7f * static_cast<float>(i), z = static_cast<float>((i * 53) % 80) - 40.0f;
    const float range = (i % 4 == 0) ? 9.0f : (i % 4 == 1 ? 7.9f : 5.0f);
    const float speed = (i % 5 == 0) ? 400.0f : 2.0f;
    starts.push_back({{x, 0, z}, range, speed});
  }
  starts.push_back({{8, 0, 0}, 5, 2});       // on a cell border of the first fighter's cell
  starts.push_back({{500, 0, 500}, 5, 2});   // far outside every cell
  starts.push_back({fighters[5], 5, 2});     // on a fighter
  std::vector<BannaAttractor*> bananas;
  for (const Start& s : starts) bananas.push_back(Banana(s.at, s.range, s.speed));
  Frames(1);
  for (std::size_t b = 0; b < starts.size(); ++b) {
    Vec3 at = starts[b].at;
    const float step = starts[b].speed * kFrame;
    for (const Vec3& f : fighters) {
      const Vec3 offset = f - at;
      const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
      if (distance > starts[b].range) continue;
      at = distance <= step ? f : at + offset * (step / distance);
    }
    SCOPED_TRACE(b);
    EXPECT_EQ(At(bananas[b]), at);
  }
}

}  // namespace
}  // namespace bb::test
