// The player's steering and attacks: velocity and turning from the stick, the walking
// parameters, the facing held while the stick is released, the half-second attack windows
// and the upper punch that the first press unlocks.
#include <gtest/gtest.h>

#include "support/fighters_fixture.h"

namespace bb::test {
namespace {

// The tests boot the engine, create a fighter, then drive it through the stick or by calling its
// attack methods directly, and step frames before reading results. What they read comes from three
// places: the velocity written to the body, the parameters written to the animator, and the
// fighter's own fields, chiefly check, which is true while an attack window is open. The first
// stepped frame also runs scene start, which overwrites parameters set before it, so the attack
// tests step at least one frame before pressing.
class PlayerMovementTest : public FightersTest {};

struct SteerCase {
  const char* name;
  // x steers along world X and y along world Z; the velocity is this deflection times Walkspeed.
  Vec2 stick;
  Vec3 velocity;  // for a Walkspeed of 4
  // Degrees about the vertical axis, with 0 facing +Z and 90 facing +X.
  float yaw;      // where the fighter ends up facing
};

class Steering : public PlayerMovementTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, VelocityFollowsTheDeflectionWhileWalkSpeedStaysFull) {
  const SteerCase& c = GetParam();
  Boot();
  PlayerMovement* player = MakePlayer(4.0f);
  Stick(c.stick.x, c.stick.y);
  Frames(1);

  EXPECT_NEAR(body->velocity().x, c.velocity.x, 1e-5);
  EXPECT_EQ(body->velocity().y, 0.0f);
  EXPECT_NEAR(body->velocity().z, c.velocity.z, 1e-5);
  EXPECT_TRUE(animator->GetBool("Walk"));
  EXPECT_FALSE(animator->GetBool("idle"));
  // The parameter ignores the deflection: HalfRight moves the body at 2 while WalkSpeed still
  // reads 4.
  EXPECT_EQ(animator->GetFloat("WalkSpeed"), player->Walkspeed);

  Frames(60);  // long enough for any turn at 700 degrees per second
  EXPECT_NEAR(Yaw(player->transform()), c.yaw, 1e-3);
}

// DownRight shows both rules at once: 0.6 * 4 gives 2.4 on each axis, and the direction (+X, -Z)
// is a yaw of 135. The lambda turns each name into a test-name suffix, so names must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sticks, Steering,
    ::testing::Values(SteerCase{"FullRight", {1, 0}, {4, 0, 0}, 90},
                      SteerCase{"HalfRight", {0.5f, 0}, {2, 0, 0}, 90},
                      SteerCase{"FullUp", {0, 1}, {0, 0, 4}, 0},
                      SteerCase{"HalfLeft", {-0.5f, 0}, {-2, 0, 0}, -90},
                      SteerCase{"DownRight", {0.6f, -0.6f}, {2.4f, 0, -2.4f}, 135}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovementTest, TurnsAtSevenHundredDegreesPerSecondAndLandsOnTheTarget) {
  Boot();
  PlayerMovement* player = MakePlayer();
  Stick(1, 0);
  // This one frame covers both scene start and the first turning step, 700 / 60 = 11.67 degrees,
  // so the turn loses no frame to start-up.
  Frames(1);
  EXPECT_NEAR(Yaw(player->transform()), 700.0f / 60.0f, 1e-2);
  Frames(3);
  EXPECT_NEAR(Yaw(player->transform()), 4 * 700.0f / 60.0f, 1e-2);
  Frames(4);  // 8 frames are 93 degrees' worth: the last frame stops exactly on +X
  EXPECT_NEAR(Yaw(player->transform()), 90.0f, 1e-4);
}

TEST_F(PlayerMovementTest, ReleasingTheStickKeepsTheFacingAndStopsTheBodyOnAllAxes) {
  Boot();
  PlayerMovement* player = MakePlayer();
  Stick(1, 0);
  Frames(3);  // mid-turn
  const float reached = Yaw(player->transform());
  // Three frames give 35 degrees. The bounds prove the turn is unfinished; at 0 or 90 a held
  // facing could not be told from the starting one or the stick's target.
  ASSERT_GT(reached, 30.0f);
  ASSERT_LT(reached, 40.0f);

  Stick(0, 0);
  body->SetVelocity({1, -5, 1});  // a fall or a knock
  Frames(1);
  EXPECT_EQ(body->velocity().x, 0.0f);
  EXPECT_EQ(body->velocity().y, 0.0f);
  EXPECT_EQ(body->velocity().z, 0.0f);
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_TRUE(animator->GetBool("idle"));
  EXPECT_EQ(animator->GetFloat("WalkSpeed"), 0.0f);

  // Something else turning the fighter is undone: the held facing is written every frame.
  player->transform().SetRotation(Quat::Euler(0, 170, 0));
  Frames(2);
  EXPECT_NEAR(Yaw(player->transform()), reached, 1e-3);
}

TEST_F(PlayerMovementTest, BeforeTheStickFirstMovesTheSceneFacingIsKept) {
  Boot();
  PlayerMovement* player = MakePlayer();
  player->transform().SetRotation(Quat::Euler(0, -120, 0));
  Frames(5);
  EXPECT_FALSE(player->hasLastRotation());
  EXPECT_NEAR(Yaw(player->transform()), -120.0f, 1e-3);
  // The yaw check says nothing of the quaternion's length, so this rules out an unset, all-zero
  // rotation having been written.
  const Quat q = player->transform().rotation();
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5);  // a real rotation
}

TEST_F(PlayerMovementTest, SceneStartResetsTheParametersAndTheScore) {
  Boot();
  PlayerMovement* player = MakePlayer();
  player->Score = 70;
  // These values are set before the first frame on purpose, so that only scene start can account
  // for their being cleared.
  animator->SetBool("Walk", true);
  animator->SetFloat("WalkSpeed", 3);
  Frames(1);
  EXPECT_EQ(PlayerMovement::instance.get(), player);
  EXPECT_EQ(player->Score, 0);
  EXPECT_FALSE(animator->GetBool("Walk"));
  EXPECT_TRUE(animator->GetBool("idle"));
  EXPECT_FALSE(animator->GetBool("Attack"));
  EXPECT_FALSE(animator->GetBool("UpperPunch"));
  EXPECT_EQ(animator->GetFloat("WalkSpeed"), 0.0f);
}

TEST_F(PlayerMovementTest, PunchWhileWalkingLeavesTheWalkingParametersAloneForHalfASecond) {
  Boot();
  PlayerMovement* player = MakePlayer(4.0f);
  Stick(1, 0);
  // WalkSpeed must already hold 4 before the punch, or the later check could not show that the
  // window leaves it untouched.
  Frames(2);
  player->Punch();
  player->Walkspeed = 6.0f;  // a change the window must not write
  RunFor(0.4);
  EXPECT_TRUE(player->check);
  EXPECT_TRUE(animator->GetBool("Attack"));
  EXPECT_EQ(animator->GetFloat("WalkSpeed"), 4.0f);
  EXPECT_NEAR(body->velocity().x, 6.0f, 1e-5);  // still steered

  RunFor(0.2);
  EXPECT_FALSE(player->check);
  EXPECT_FALSE(animator->GetBool("Attack"));
  EXPECT_EQ(animator->GetFloat("WalkSpeed"), 6.0f);
}

// The presses share one flag, not a count. Their routines end at 0.5 s and 0.8 s, and whichever
// ends first clears it, so the second press does not extend the window.
TEST_F(PlayerMovementTest, TwoPunchesThreeTenthsApartCloseTheWindowAtHalfASecond) {
  Boot();
  PlayerMovement* player = MakePlayer();
  Frames(1);
  player->Punch();
  RunFor(0.3);
  player->Punch();
  RunFor(0.15);  // 0.45 s after the first press
  EXPECT_TRUE(player->check);
  RunFor(0.1);  // 0.55 s: the first routine has ended
  EXPECT_FALSE(player->check);
  EXPECT_FALSE(animator->GetBool("Attack"));
  RunFor(0.2);  // 0.75 s: the second routine still runs, and the window stays closed
  EXPECT_FALSE(player->check);
  RunFor(0.1);  // 0.85 s
  EXPECT_FALSE(player->check);
  EXPECT_FALSE(animator->GetBool("Attack"));
}

TEST_F(PlayerMovementTest, FrozenTimeNeitherTurnsTheFighterNorClosesTheWindow) {
  Boot();
  PlayerMovement* player = MakePlayer(4.0f);
  Frames(1);
  player->Punch();
  engine().SetTimeScale(0);
  Stick(1, 0);
  // On an unscaled clock, two seconds would be ample both to finish the turn and to outlast the
  // half-second window.
  RunFor(2);
  EXPECT_NEAR(Yaw(player->transform()), 0.0f, 1e-4);
  EXPECT_TRUE(player->check);
  EXPECT_TRUE(animator->GetBool("Attack"));

  engine().SetTimeScale(1);
  RunFor(0.6);
  EXPECT_FALSE(player->check);
  EXPECT_NEAR(Yaw(player->transform()), 90.0f, 1e-3);
}

// Deactivation ends the routine that would clear check, and reactivation does not resume it: a
// full active second later the flag is still set. Only the routine of a new punch clears it.
TEST_F(PlayerMovementTest, WindowStaysOpenAcrossADeactivationUntilTheNextPunchEnds) {
  Boot();
  PlayerMovement* player = MakePlayer();
  Frames(1);
  player->Punch();
  player->gameObject().SetActive(false);
  RunFor(1);
  player->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_TRUE(player->check);
  player->Punch();
  RunFor(0.6);
  EXPECT_FALSE(player->check);
}

TEST_F(PlayerMovementTest, FirstUpperPunchWithoutAVideoOnlyUnlocksTheButton) {
  Boot();
  PlayerMovement* player = MakePlayer();
  auto* button = Make<Image>("UpperPunchBtn");
  button->sprite = "lock";
  player->PunchBtnImg = button;
  player->NewPunchBtnImg = "fist";
  Frames(1);

  player->UpperPunch();  // no rewarded video service at all
  EXPECT_EQ(player->upperPunchCount(), 1);
  EXPECT_EQ(button->sprite, "fist");
  EXPECT_FALSE(player->check);
  EXPECT_FALSE(animator->GetBool("UpperPunch"));

  player->UpperPunch();
  EXPECT_TRUE(player->check);
  EXPECT_TRUE(animator->GetBool("UpperPunch"));
  // The count stays at 1 because only the unlocking press raises it; later presses go straight to
  // the punch.
  EXPECT_EQ(player->upperPunchCount(), 1);
  RunFor(0.6);
  EXPECT_FALSE(player->check);
  EXPECT_FALSE(animator->GetBool("UpperPunch"));
}

TEST_F(PlayerMovementTest, FirstUpperPunchWithAWatchedVideoPunchesWhenTheRewardArrives) {
  Boot();
  ReadyAds();
  PlayerMovement* player = MakePlayer();
  Frames(1);
  player->UpperPunch();
  EXPECT_EQ(player->upperPunchCount(), 1);
  EXPECT_FALSE(player->check);
  // The reward arrives some frames after the press, so the test waits for the window to open and
  // reads the animator at once, before the window can close.
  ASSERT_TRUE(RunUntil([&] { return player->check; }));
  EXPECT_TRUE(animator->GetBool("UpperPunch"));
}

TEST_F(PlayerMovementTest, FighterWithoutItsPartsReportsThemOnceAndRunsOn) {
  Boot();
  auto* player = GameObject::Create("player")->AddComponent<PlayerMovement>();
  // Empties the log, so the counts below cover just the 30 frames and the punch. One line per
  // absent part shows that the report is not repeated each frame.
  Take();
  Frames(30);
  player->Punch();
  RunFor(0.6);
  const auto lines = Take();
  EXPECT_EQ(Lines(lines, "error", "no joystick", false), 1);
  EXPECT_EQ(Lines(lines, "error", "no body", false), 1);
  EXPECT_EQ(Lines(lines, "error", "no animation controller", false), 1);
  // The window's timing does not depend on an animator: the routine still runs to its end and
  // clears the flag.
  EXPECT_FALSE(player->check);
}

}  // namespace
}  // namespace bb::test
