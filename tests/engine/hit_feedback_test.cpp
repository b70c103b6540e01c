// What only the drawn view shows of a blow: the camera director's shake and the flashes of the
// fighters that are hit, and that a headless run (nothing drawn) is left without either.
#include <cmath>

#include "engine/render/camera_director.h"
#include "support/engine_fixture.h"
#include "platform/render.h"

namespace bb::test {
namespace {

class HitFeedbackTest : public EngineTest {
 protected:
  render::CameraDirector& director() { return render::CameraDirector::Of(engine()); }
  float ShakeSize() {
    Vec3 o = director().shakeOffset();
    return std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
  }
  /// The largest shake offset over `seconds` of frames.
  float LargestShake(double seconds) {
    float largest = 0;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      Frames(1);
      largest = std::max(largest, ShakeSize());
    }
    return largest;
  }
  /// A fighter of two drawn parts, one of them under an inactive child.
  MeshRenderer* MakeFighter(const std::string& name, MeshRenderer** hidden = nullptr) {
    engine();
    GameObject* root = GameObject::Create(name);
    GameObject* arm = GameObject::Create(name + "Arm", root);
    GameObject* off = GameObject::Create(name + "Off", root, false);
    root->AddComponent<MeshRenderer>();
    MeshRenderer* drawn = arm->AddComponent<MeshRenderer>();
    MeshRenderer* unseen = off->AddComponent<MeshRenderer>();
    if (hidden) *hidden = unseen;
    return drawn;
  }
};

TEST_F(HitFeedbackTest, AHeadlessRunIgnoresShakesAndFlashes) {
  MeshRenderer* arm = MakeFighter("Rival");
  Camera::Shake(0.5f);
  MeshRenderer::Flash(arm->gameObject(), 0.2f);
  Frames(1);
  EXPECT_EQ(ShakeSize(), 0.0f);
  EXPECT_FALSE(director().flashing());
  EXPECT_EQ(director().FlashOf(arm), 0.0f);
}

TEST_F(HitFeedbackTest, AShakeStaysWithinItsStrengthAndDiesOutInItsTime) {
  struct Case {
    float asked, largest;
  } cases[] = {{0.2f, 0.2f}, {0.6f, 0.6f}, {50.0f, render::CameraDirector::kMaxShake}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    director().Shake(c.asked);
    float largest = LargestShake(render::CameraDirector::kShakeSeconds);
    EXPECT_GT(largest, c.largest * 0.3f);
    EXPECT_LE(largest, c.largest);
    Frames(2);
    EXPECT_EQ(ShakeSize(), 0.0f);
  }
}

TEST_F(HitFeedbackTest, NoShakeFromANumberThatIsNoStrength) {
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
    SCOPED_TRACE(bad);
    director().Shake(bad);
    EXPECT_EQ(LargestShake(0.1), 0.0f);
  }
}

TEST_F(HitFeedbackTest, AWeakerBlowDoesNotDampAStrongerShakeGoing) {
  director().Shake(0.6f);
  Frames(1);
  director().Shake(0.05f);
  // Still the knock-out's shake: it dies out on its own clock, not the weak one's.
  EXPECT_GT(LargestShake(0.05), 0.2f);
  // A stronger one than what is left takes over and starts again.
  Frames(12);
  director().Shake(0.4f);
  EXPECT_GT(LargestShake(0.05), 0.15f);
}

TEST_F(HitFeedbackTest, AFlashLightsTheFighterItsChildrenShownAndFadesOut) {
  MeshRenderer* hidden = nullptr;
  MeshRenderer* arm = MakeFighter("Rival", &hidden);
  MeshRenderer* other = MakeFighter("Player");
  GameObject& rival = *GameObject::Find("Rival");
  director().Flash(rival, 0.12f);
  Frames(1);
  EXPECT_GT(director().FlashOf(arm), 0.5f);
  EXPECT_GT(director().FlashOf(rival.GetComponent<MeshRenderer>()), 0.5f);
  EXPECT_EQ(director().FlashOf(hidden), 0.0f);  // not drawn: nothing to light
  EXPECT_EQ(director().FlashOf(other), 0.0f);
  float first = director().FlashOf(arm);
  Frames(3);
  EXPECT_LT(director().FlashOf(arm), first);
  Frames(6);
  EXPECT_EQ(director().FlashOf(arm), 0.0f);
  EXPECT_FALSE(director().flashing());
}

TEST_F(HitFeedbackTest, AFighterGoneInItsFlashLeavesNothingBehind) {
  MakeFighter("Rival");
  GameObject* rival = GameObject::Find("Rival");
  director().Flash(*rival, 0.5f);
  director().Flash(*rival, NAN);  // refused: the flash going is kept
  Frames(1);
  EXPECT_TRUE(director().flashing());
  GameObject::Destroy(rival);
  Frames(2);
  EXPECT_FALSE(director().flashing());
}

}  // namespace
}  // namespace bb::test
