#pragma once
// A headless arena built in code: the player's fighter with its joystick, body and controller,
// and helpers to steer it, on top of the services fixture (for the rewarded video).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/input_state.h"
#include "fighters/enavling_chracter.h"
#include "fighters/enemy_script.h"
#include "fighters/fighters_types.h"
#include "fighters/player_movement.h"
#include "fighters/ui_controls.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "support/services_fixture.h"

namespace bb::test {

class FightersTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    RegisterFightersTypes();
    InputState::Current() = InputState{};
  }
  void TearDown() override {
    InputState::Current() = InputState{};
    ServicesTest::TearDown();
  }

  /// The player's fighter: joystick (no dead zone, so a deflection reads as given), a body
  /// without gravity, the "player" controller and the movement component.
  PlayerMovement* MakePlayer(float walkspeed = 4.0f) {
    stick = Make<Joystick>("Joystick");
    stick->deadZone = 0.0f;
    GameObject* fighter = GameObject::Create("player");
    body = fighter->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->SetFreezeRotation(true);
    animator = fighter->AddComponent<Animator>();
    animator->SetController("player");
    PlayerMovement* player = fighter->AddComponent<PlayerMovement>();
    player->js = stick;
    player->rb = body;
    player->animator = animator;
    player->Walkspeed = walkspeed;
    return player;
  }

  /// Holds the gamepad stick that steers the joystick.
  static void Stick(float x, float y) { InputState::Current().gamepadStick = Vec2{x, y}; }

  /// The yaw of a transform's forward on the ground, degrees from +Z toward +X.
  static float Yaw(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.29577951308232f;
  }

  Joystick* stick = nullptr;
  Rigidbody* body = nullptr;
  Animator* animator = nullptr;
};

}  // namespace bb::test
