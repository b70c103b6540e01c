// Texture scrolling: the main texture's offset is game time times the speeds, frozen at time
// scale 0 and resumed from the same offset; only this renderer's material moves; a missing
// renderer or a material number it does not have is one error line and no scrolling.
#include <gtest/gtest.h>

#include <string>

#include "arena/uv_scroll.h"
#include "support/arena_fixture.h"
#include "platform/render.h"
#include "platform/time.h"

namespace bb::test {
namespace {

class UVscrollTest : public ArenaTest {
 protected:
  void TearDown() override {
    Time::SetTimeScale(1);
    ArenaTest::TearDown();
  }
  /// A water surface with a scroller of the given speeds.
  MeshRenderer* Surface(const std::string& name, float x, float y) {
    GameObject* o = Object(name);
    auto* r = o->AddComponent<MeshRenderer>();
    r->material.texture = "water";
    auto* s = o->AddComponent<UVscroll>();
    s->scrollSpeedX = x;
    s->scrollSpeedY = y;
    return r;
  }
  static Vec2 Offset(const MeshRenderer* r) { return r->material.GetTextureOffset("_MainTex"); }
};

TEST_F(UVscrollTest, OffsetIsGameTimeTimesTheSpeeds) {
  struct Case {
    float x, y;
  };
  const Case cases[] = {{0.5f, 0.5f}, {1, 0}, {-0.25f, 2}, {0, 0}};
  for (const Case& c : cases) {
    MeshRenderer* r = Surface("Water", c.x, c.y);
    for (double seconds : {0.5, 1.0, 3.0}) {
      Run(seconds);
      float t = static_cast<float>(Time::time());
      Vec2 offset = Offset(r);
      EXPECT_NEAR(offset.x, t * c.x, 1e-4f) << "speed " << c.x << " at t " << t;
      EXPECT_NEAR(offset.y, t * c.y, 1e-4f) << "speed " << c.y << " at t " << t;
    }
    GameObject::Destroy(&r->gameObject());
    Frames(1);
  }
}

TEST_F(UVscrollTest, StopsAtTimeScaleZeroAndResumesFromTheSameOffset) {
  MeshRenderer* r = Surface("Water", 0.5f, 0.25f);
  Run(1);
  Time::SetTimeScale(0);
  Frames(1);
  Vec2 frozen = Offset(r);
  EXPECT_GT(frozen.x, 0.4f);
  Run(2);
  EXPECT_EQ(Offset(r).x, frozen.x);
  EXPECT_EQ(Offset(r).y, frozen.y);
  Time::SetTimeScale(1);
  Frames(1);
  // One scaled frame on from where it stopped, not the two seconds of the pause.
  EXPECT_NEAR(Offset(r).x, frozen.x + 0.5f / 60, 1e-4f);
  EXPECT_NEAR(Offset(r).y, frozen.y + 0.25f / 60, 1e-4f);
}

TEST_F(UVscrollTest, KeepsGrowingWithoutWrapping) {
  MeshRenderer* r = Surface("Water", 0.5f, 0.5f);
  Run(10);
  EXPECT_GT(Offset(r).x, 4.9f);
  EXPECT_GT(Offset(r).y, 4.9f);
}

TEST_F(UVscrollTest, OtherRenderersOfTheSameLookStayStill) {
  MeshRenderer* scrolling = Surface("Water", 0.5f, 0.5f);
  GameObject* still = Object("Pond");
  auto* other = still->AddComponent<MeshRenderer>();
  other->material = scrolling->material;  // the same material, copied as the scene copies it
  Run(1);
  EXPECT_GT(Offset(scrolling).x, 0);
  EXPECT_EQ(Offset(other).x, 0);
  EXPECT_EQ(Offset(other).y, 0);
}

TEST_F(UVscrollTest, WithoutAUsableRendererNothingScrollsAndOneLineSaysWhy) {
  struct Case {
    std::string what;
    bool renderer;
    int materialId;
    std::string error;
  };
  const Case cases[] = {
      {"no renderer", false, 0, "no renderer"},
      {"material 1 of one", true, 1, "materialId 1"},
      {"negative material", true, -1, "materialId -1"},
  };
  for (const Case& c : cases) {
    Records().clear();  // each case counts its own lines
    GameObject* o = Object("Water");
    MeshRenderer* r = c.renderer ? o->AddComponent<MeshRenderer>() : nullptr;
    auto* s = o->AddComponent<UVscroll>();
    s->materialId = c.materialId;
    Run(1);
    EXPECT_EQ(Errors().size(), 1u) << c.what << "\n" << ErrorText();
    EXPECT_TRUE(HasError({"UVscroll", "Water", c.error})) << c.what << "\n" << ErrorText();
    if (r) {
      EXPECT_EQ(Offset(r).x, 0) << c.what;
    }
    GameObject::Destroy(o);
    Frames(1);
  }
}

}  // namespace
}  // namespace bb::test
