// The on-screen joystick: drags that begin on it, its dead zone and snapping, and the gamepad
// stick and keys that steer it when no finger does.
#include <gtest/gtest.h>

#include "engine/input/input_state.h"
#include "engine/ui/ui_layout.h"
#include "support/engine_fixture.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bb::test {
namespace {

/// A joystick whose rect is (100,900)-(300,1100): centre (200,1000), half-size 100.
class JoystickTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UiLayout::SetCanvasHeight(1280);
    InputState::Current() = InputState{};
    engine();
    GameObject* canvas = GameObject::Create("UI");
    canvas->AddComponent<Canvas>();
    pad = GameObject::Create("Joystick", canvas);
    Rect* r = pad->AddComponent<Rect>();
    // With anchors and pivot all at 0, anchoredPosition is the top left corner in canvas units, y
    // growing downwards, and sizeDelta is the whole size. The pointer positions in the tests rely
    // on the rect this gives.
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {100, 900};
    r->sizeDelta = {200, 200};
    stick = pad->AddComponent<Joystick>();
    GameObject* knob = GameObject::Create("Knob", pad);
    stick->handle = knob->AddComponent<Rect>();
    stick->onTouched.AddListener([this] { ++touches; });
    Frames(1);
  }
  // The input state is shared by the whole process, and some tests end with keys down or the stick
  // pushed, so it is cleared here as well as in SetUp.
  void TearDown() override {
    InputState::Current() = InputState{};
    EngineTest::TearDown();
  }
  Vec2 Axes() const { return {stick->Horizontal(), stick->Vertical()}; }

  GameObject* pad = nullptr;
  Joystick* stick = nullptr;
  int touches = 0;
};

TEST_F(JoystickTest, DragFromTheCentreGivesAxesAfterTheDeadZone) {
  struct Case {
    const char* what;
    Vec2 to;
    float deadZone;
    bool snap;
    Vec2 axes;
  };
  // Axes are the offset from the centre over the half-size, with y flipped: (150,1050) is 50 left
  // and 50 down, so (-0.5,-0.5). Past the dead zone the rest is stretched back to 0..1: (220,1000)
  // is 0.2 out, and (0.2 - 0.1) / (1 - 0.1) = 1/9. Snapping turns 0.6 into a full 1 but 0.4 into
  // 0.
  const Case cases[] = {
      {"right edge", {300, 1000}, 0.0f, false, {1, 0}},
      {"up is positive", {200, 900}, 0.0f, false, {0, 1}},
      {"down and left", {150, 1050}, 0.0f, false, {-0.5f, -0.5f}},
      {"beyond the rim stops at length 1", {600, 1000}, 0.0f, false, {1, 0}},
      {"inside the dead zone", {205, 1000}, 0.1f, false, {0, 0}},
      {"just past the dead zone starts near 0", {220, 1000}, 0.1f, false, {1.0f / 9, 0}},
      {"the dead zone still reaches 1", {300, 1000}, 0.1f, false, {1, 0}},
      {"snapping", {140, 940}, 0.0f, true, {-1, 1}},
      {"snapping keeps small deflections at 0", {210, 960}, 0.0f, true, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stick->deadZone = c.deadZone;
    stick->snapX = stick->snapY = c.snap;
    UiLayout::PointerDown({200, 1000});
    UiLayout::PointerMove(c.to);
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4);
    EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4);
    // The release and the frame after it bring the stick back to rest, so that each case starts
    // from the centre.
    UiLayout::PointerUp(c.to);
    Frames(1);
    EXPECT_EQ(Axes(), (Vec2{0, 0})) << "released: back to the centre";
  }
}

TEST_F(JoystickTest, EveryTouchThatBeginsOnItIsReported) {
  EXPECT_FALSE(stick->touched());
  UiLayout::PointerDown({600, 200});  // elsewhere on the screen
  // The drag crosses the joystick and ends on it; only where it began counts.
  UiLayout::PointerMove({200, 1000});
  UiLayout::PointerUp({200, 1000});
  Frames(1);
  EXPECT_EQ(touches, 0);
  EXPECT_FALSE(stick->touched()) << "a drag that began elsewhere does not steer it";
  // No frame runs between the two taps, so each press has to be counted as it comes, not by
  // polling once a frame.
  for (int i = 0; i < 2; ++i) {
    UiLayout::PointerDown({250, 1000});
    UiLayout::PointerUp({250, 1000});
  }
  EXPECT_EQ(touches, 2);
  EXPECT_TRUE(stick->touched());
}

TEST_F(JoystickTest, GamepadStickThenKeysSteerItWhenNoFingerDoes) {
  InputState& in = InputState::Current();
  in.SetKey(Key::A, true);
  in.SetKey(Key::Up, true);
  Frames(1);
  EXPECT_NEAR(stick->Horizontal(), -0.7071f, 1e-3) << "keys: a unit diagonal";
  EXPECT_GT(stick->Vertical(), 0.6f);

  // A and Up stay down, and alone would give a positive vertical; the negative one shows that the
  // sources are not added together.
  in.gamepadStick = {0.5f, -0.25f};
  Frames(1);
  EXPECT_GT(stick->Horizontal(), 0.3f) << "the stick wins over the keys";
  EXPECT_LT(stick->Vertical(), 0.0f);

  UiLayout::PointerDown({200, 1000});
  UiLayout::PointerMove({200, 1100});
  Frames(1);
  EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4) << "a finger wins over both";
  EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-4);
  UiLayout::PointerUp({200, 1100});
}

TEST_F(JoystickTest, TheStickOrTheKeysStartingFromRestCountAsATouch) {
  InputState& in = InputState::Current();
  // The dead zone is the component's own default here, as the test sets none.
  in.gamepadStick = {0.05f, 0};  // inside the dead zone: not steering
  Frames(1);
  EXPECT_EQ(touches, 0);
  in.gamepadStick = {0.8f, 0};
  Frames(3);
  EXPECT_EQ(touches, 1) << "one touch for as long as it steers";
  // The stick is let go and the key pressed before the next frame, so no frame sees the joystick
  // at rest.
  in.gamepadStick = {};
  in.SetKey(Key::D, true);
  Frames(2);
  EXPECT_EQ(touches, 1) << "the keys took over without a rest in between";
  in.SetKey(Key::D, false);
  // This frame with nothing held is what makes W a new touch; without it W would carry on from D.
  Frames(1);
  in.SetKey(Key::W, true);
  Frames(1);
  EXPECT_EQ(touches, 2) << "from rest again";
  EXPECT_TRUE(stick->touched());
  in.SetKey(Key::W, false);
}

TEST_F(JoystickTest, SwitchedOffItLetsGoAndTheKnobFollowsTheDrag) {
  UiLayout::PointerDown({200, 1000});
  UiLayout::PointerMove({250, 1000});
  Frames(1);
  EXPECT_NEAR(stick->handle->anchoredPosition.x, 50.0f, 1e-3);
  // The pointer is never lifted, so it is the switching off that must end the drag.
  pad->SetActive(false);
  pad->SetActive(true);
  Frames(1);
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(Axes(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace bb::test
