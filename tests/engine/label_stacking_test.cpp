// Keeping world-space labels apart on screen, and where world points land on the canvas (for
// arrows at the screen edge towards what is out of view).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/label_stacking.h"
#include "engine/ui/ui_layout.h"
#include "support/engine_fixture.h"
#include "platform/render.h"

namespace bb::test {
namespace {

using render::LabelBox;

/// A box of `w` x `h` with its top left at (x, y).
LabelBox Box(float x, float y, float w = 100, float h = 30) { return {{x, y}, {x + w, y + h}}; }

bool Overlap(const LabelBox& a, const LabelBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y - a.lift < b.max.y - b.lift &&
         b.min.y - b.lift < a.max.y - a.lift;
}

TEST(LabelStacking, EachBoxKeepsItsPlaceOrClimbsJustClearOfThoseSettledBefore) {
  struct Case {
    const char* what;
    std::vector<LabelBox> boxes;
    std::vector<float> lifts;
  } cases[] = {
      {"apart", {Box(0, 100), Box(200, 100)}, {0, 0}},
      {"one above the other", {Box(0, 100), Box(0, 60)}, {0, 0}},
      // The farther label, drawn a little higher, clears the nearer one's top by the gap.
      {"covering from above", {Box(0, 100), Box(20, 90)}, {0, 22}},
      // Settled order wins over screen height: the second climbs even from below the first.
      {"covering from below", {Box(0, 100), Box(20, 110)}, {0, 42}},
      // The third clears the first and then the second, which was itself lifted.
      {"a heap of three", {Box(0, 100), Box(10, 100), Box(20, 100)}, {0, 32, 64}},
      // The third would clear the second where it stood, but not where it was lifted to.
      {"a chain", {Box(0, 100), Box(50, 95), Box(120, 50)}, {0, 27, 14}},
      // Ends of the frames touching across by less than a tenth of a width are no heap.
      {"side by side", {Box(0, 100), Box(95, 100)}, {0, 0}},
      {"one box", {Box(0, 0)}, {0}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    render::StackLabels(c.boxes, 2.0f, 0.1f);
    ASSERT_EQ(c.boxes.size(), c.lifts.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) EXPECT_FLOAT_EQ(c.boxes[i].lift, c.lifts[i]) << "box " << i;
  }
}

TEST(LabelStacking, ACrowdEndsWithNoTwoLabelsOnEachOther) {
  // Six fighters in a huddle: labels of the same size, a few units apart on screen.
  std::vector<LabelBox> boxes;
  for (int k = 0; k < 6; ++k) boxes.push_back(Box(40.0f * (k % 3), 200.0f - 7.0f * k, 120, 36));
  render::StackLabels(boxes, 2.0f);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_GE(boxes[i].lift, 0.0f);
    for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << i << " and " << j;
  }
  EXPECT_FLOAT_EQ(boxes[0].lift, 0.0f);  // the nearest stays over its fighter
}

TEST(LabelStacking, ALiftGlidesToItsTargetAndArrivesExactly) {
  float shown = 0;
  shown = render::EaseLift(shown, 100, 1.0f / 60);
  EXPECT_GT(shown, 0.0f);
  EXPECT_LT(shown, 100.0f);
  for (int frame = 0; frame < 60 && shown != 100; ++frame) shown = render::EaseLift(shown, 100, 1.0f / 60);
  EXPECT_EQ(shown, 100.0f) << "within a second it is there, not forever almost there";
  // No time passed (a frame painted twice), or a broken clock: it stays where it is.
  for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) EXPECT_EQ(render::EaseLift(30, 100, dt), 30.0f);
}

class CanvasPointTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine();
    UiLayout::SetCanvasHeight(1280);
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->fieldOfView = 90;  // one unit up at one unit ahead is the canvas's top edge
  }
  Camera* camera = nullptr;
};

TEST_F(CanvasPointTest, PointsAheadLandOnTheCanvasAndPointsBehindKeepTheirSide) {
  struct Case {
    Vec3 world;
    float x, y;
    bool inFront;
  } cases[] = {
      {{0, 0, 10}, 360, 640, true},   // straight ahead: the middle
      {{0, 10, 10}, 360, 0, true},    // up by the half field of view: the top edge
      {{5, 0, 10}, 680, 640, true},   // to the right: the field of view is the vertical one
      {{5, 0, -10}, 680, 640, false}, // behind and to the right: still on the right
      {{0, -10, -10}, 360, 1280, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
    Camera::CanvasPoint p = camera->WorldToCanvasPoint(c.world);
    EXPECT_NEAR(p.position.x, c.x, 0.05f);
    EXPECT_NEAR(p.position.y, c.y, 0.05f);
    EXPECT_EQ(p.inFront, c.inFront);
  }
  // On the camera's own plane there is no screen position: a finite one far out, not a NaN.
  Camera::CanvasPoint side = camera->WorldToCanvasPoint({3, 0, 0});
  EXPECT_TRUE(std::isfinite(side.position.x) && std::isfinite(side.position.y));
  EXPECT_FALSE(side.inFront);
  EXPECT_GT(side.position.x, 720.0f);
}

}  // namespace
}  // namespace bb::test
