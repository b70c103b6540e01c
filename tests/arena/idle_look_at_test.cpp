// The look-at target rides along with its object's world position each frame; without a target
// nothing happens.
#include <gtest/gtest.h>

#include "arena/idle_look_at.h"
#include "support/arena_fixture.h"

namespace bb::test {
namespace {

using IdleLookAtTest = ArenaTest;

TEST_F(IdleLookAtTest, TheTargetFollowsTheWorldPositionOnly) {
  GameObject* body = Object("Body", {1, 0, 1});
  body->transform().SetLocalEulerAngles({0, 90, 0});
  // The follower sits on a turned parent, so its world position differs from its local one.
  GameObject* head = GameObject::Create("Head", body);
  head->transform().SetLocalPosition({0, 2, 1});
  GameObject* target = Object("Target", {9, 9, 9});
  target->transform().SetLocalEulerAngles({0, 45, 0});
  head->AddComponent<IdleLookAt>()->LookAt = target;

  for (Vec3 place : {Vec3{1, 0, 1}, Vec3{-3, 0, 4}, Vec3{10, 1, -2}}) {
    body->transform().SetPosition(place);
    Frames(1);
    ExpectNear(target->transform().position(), head->transform().position(), 1e-5f, "target on the head");
    EXPECT_NEAR(target->transform().eulerAngles().y, 45, 1e-3f) << "the target's rotation is its own";
  }
}

TEST_F(IdleLookAtTest, AMissingTargetIsHarmless) {
  GameObject* body = Object("Body", {1, 2, 3});
  auto* look = body->AddComponent<IdleLookAt>();
  Frames(2);  // never set
  GameObject* target = Object("Target");
  look->LookAt = target;
  Frames(1);
  GameObject::Destroy(target);
  Frames(3);  // destroyed
  ExpectNear(body->transform().position(), {1, 2, 3}, 0, "the object itself stays put");
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

}  // namespace
}  // namespace bb::test
