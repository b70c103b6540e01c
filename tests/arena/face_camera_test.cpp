// The health bar and the two pickup labels face the camera: their forward axis points from the
// camera to them after every frame, whatever moved during it; a missing camera is harmless. The
// labels register as their class's instance and hide themselves at start.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "arena/health_bar_roatation.h"
#include "arena/text_rotation.h"
#include "arena/text_rotation2.h"
#include "support/arena_fixture.h"

namespace bb::test {
namespace {

/// Adds a camera-facing component of one of the three kinds and hands out its camera field.
struct Kind {
  std::string name;
  std::function<Ref<GameObject>&(GameObject&)> add;
};

template <class T>
Kind KindOf(std::string name) {
  return {std::move(name), [](GameObject& o) -> Ref<GameObject>& { return o.AddComponent<T>()->CameraTransform; }};
}

const Kind kKinds[] = {KindOf<HealthBarRoatation>("HealthBarRoatation"), KindOf<TextRotation>("TextRotation"),
                       KindOf<TextRotation2>("TextRotation2")};

class FaceCamera : public ArenaTest {
 protected:
  /// A label of `kind` at `position` facing `camera`, shown after its start (as the pickup
  /// code shows the labels) so that it turns every frame.
  GameObject* Label(const Kind& kind, Vec3 position, GameObject* camera, GameObject* parent = nullptr) {
    GameObject* label = GameObject::Create(kind.name, parent);
    label->transform().SetPosition(position);
    kind.add(*label) = camera;
    Frames(1);
    label->SetActive(true);
    return label;
  }
  static Vec3 Toward(Vec3 from, Vec3 to) { return (to - from).Normalized(); }
  /// 1 when two rotations are the same (a quaternion and its negation are one rotation).
  static float Sameness(Quat a, Quat b) { return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); }
};

TEST_F(FaceCamera, ForwardPointsFromTheCameraToTheObject) {
  struct Place {
    Vec3 camera, label;
  };
  const Place places[] = {
      {{0, 0, 0}, {0, 0, 5}},      // straight ahead: no turn
      {{0, 0, 0}, {0, 0, -5}},     // behind the camera: half a turn
      {{0, 10, -9}, {2, 1.5f, 3}}, // the game's camera, above and behind a fighter
      {{-4, 2, 0}, {4, 2, 0}},     // level, from the side
  };
  for (const Kind& kind : kKinds)
    for (const Place& p : places) {
      GameObject* camera = Object("Cam", p.camera);
      GameObject* label = Label(kind, p.label, camera);
      label->transform().SetLocalScale({2, 3, 4});
      Frames(1);
      std::string what = kind.name + " at " + std::to_string(p.label.x) + "," + std::to_string(p.label.z);
      ExpectNear(label->transform().forward(), Toward(p.camera, p.label), 1e-4f, what + ": forward");
      // Upright: the label's right axis stays level, so text reads horizontally.
      EXPECT_NEAR(label->transform().right().y, 0, 1e-4f) << what;
      // Only the rotation is theirs to change.
      ExpectNear(label->transform().position(), p.label, 1e-5f, what + ": position");
      ExpectNear(label->transform().localScale(), {2, 3, 4}, 1e-5f, what + ": scale");
      GameObject::Destroy(label);
      GameObject::Destroy(camera);
      Frames(1);
    }
}

TEST_F(FaceCamera, KeepsFacingAMovingCameraInTheSameFrame) {
  for (const Kind& kind : kKinds) {
    GameObject* camera = Object("Cam", {0, 3, -10});
    // The camera moves in every frame's updates; the label must see where it ended up.
    auto* mover = camera->AddComponent<Probe>();
    mover->actions["Update"] = [](Probe& p) { p.transform().Translate({0.5f, 0, 0.1f}); };
    GameObject* label = Label(kind, {0, 1, 0}, camera);
    for (int frame = 0; frame < 30; ++frame) {
      Frames(1);
      Vec3 cam = camera->transform().position();
      ExpectNear(label->transform().forward(), Toward(cam, {0, 1, 0}), 1e-4f,
                 kind.name + " frame " + std::to_string(frame));
    }
    GameObject::Destroy(label);
    GameObject::Destroy(camera);
    Frames(1);
  }
}

TEST_F(FaceCamera, WorldRotationIsRightUnderATurnedParent) {
  for (const Kind& kind : kKinds) {
    GameObject* camera = Object("Cam", {0, 5, -8});
    // A health bar rides on its fighter, which turns as it walks.
    GameObject* fighter = Object("Fighter", {3, 0, 2});
    fighter->transform().SetLocalEulerAngles({0, 135, 0});
    GameObject* label = Label(kind, {3, 2.5f, 2}, camera, fighter);
    Frames(1);
    ExpectNear(label->transform().forward(), Toward({0, 5, -8}, {3, 2.5f, 2}), 1e-4f, kind.name);
    GameObject::Destroy(fighter);
    GameObject::Destroy(camera);
    Frames(1);
  }
}

TEST_F(FaceCamera, WithoutACameraTheRotationStaysAsItIs) {
  struct Case {
    std::string what;
    std::function<void(GameObject& camera, Ref<GameObject>& field)> spoil;
  };
  const Case cases[] = {
      {"never set", [](GameObject&, Ref<GameObject>& field) { field = nullptr; }},
      {"camera destroyed", [](GameObject& camera, Ref<GameObject>&) { GameObject::Destroy(&camera); }},
      {"camera on the object", [](GameObject& camera, Ref<GameObject>&) { camera.transform().SetPosition({1, 2, 3}); }},
  };
  for (const Kind& kind : kKinds)
    for (const Case& c : cases) {
      GameObject* camera = Object("Cam", {0, 0, -5});
      GameObject* label = GameObject::Create(kind.name);
      label->transform().SetPosition({1, 2, 3});
      Ref<GameObject>& field = kind.add(*label);
      field = camera;
      Frames(1);
      label->SetActive(true);
      c.spoil(*camera, field);
      Frames(1);  // a destroyed camera is gone at the end of the frame
      label->transform().SetLocalEulerAngles({10, 20, 30});
      Quat before = label->transform().rotation();
      Frames(3);
      Quat after = label->transform().rotation();
      EXPECT_NEAR(Sameness(before, after), 1.0f, 1e-5f) << kind.name << ": " << c.what;
      EXPECT_TRUE(Errors().empty()) << kind.name << ": " << c.what << "\n" << ErrorText();
      GameObject::Destroy(label);
      if (GameObject::Find("Cam")) GameObject::Destroy(camera);
      Frames(1);
    }
}

TEST_F(FaceCamera, LabelsRegisterOnCreationAndHideAtStart) {
  Object("First")->AddComponent<TextRotation>();
  GameObject* single = Object("Single");
  auto* singleLabel = single->AddComponent<TextRotation>();
  GameObject* bunch = Object("Bunch");
  auto* bunchLabel = bunch->AddComponent<TextRotation2>();
  // The last one created wins, before any frame has run.
  EXPECT_EQ(TextRotation::instance.get(), singleLabel);
  EXPECT_EQ(TextRotation2::instance.get(), bunchLabel);
  EXPECT_TRUE(single->activeSelf());
  Frames(1);
  EXPECT_FALSE(single->activeSelf());
  EXPECT_FALSE(bunch->activeSelf());
  // Shown again by the pickup code, a label stays shown: it hides only at its first start.
  TextRotation::instance->gameObject().SetActive(true);
  Frames(2);
  EXPECT_TRUE(single->activeSelf());
  EXPECT_EQ(TextRotation::instance.get(), singleLabel);
}

TEST_F(FaceCamera, TheHealthBarStaysShown) {
  GameObject* bar = Object("Bar");
  bar->AddComponent<HealthBarRoatation>();
  Frames(2);
  EXPECT_TRUE(bar->activeSelf());
}

}  // namespace
}  // namespace bb::test
