// The cached world pose: it follows every change of an ancestor, and the change count says
// which objects moved.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "support/engine_fixture.h"

namespace bb::test {
namespace {

class TransformTest : public EngineTest {
 protected:
  /// A chain root > mid > leaf, each one unit up from its parent, the middle turned 90° about Y
  /// and scaled 2x.
  void SetUp() override {
    EngineTest::SetUp();
    engine();
    root = GameObject::Create("Root");
    mid = GameObject::Create("Mid", root);
    leaf = GameObject::Create("Leaf", mid);
    mid->transform().SetLocalPosition({0, 1, 0});
    mid->transform().SetLocalEulerAngles({0, 90, 0});
    mid->transform().SetLocalScale({2, 2, 2});
    leaf->transform().SetLocalPosition({1, 0, 0});
  }
  static void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
  GameObject *root, *mid, *leaf;
};

TEST_F(TransformTest, WorldPoseFollowsEveryKindOfAncestorChange) {
  // Mid turns +X into -Z; scale 2 makes the leaf's one unit two.
  ExpectNear(leaf->transform().position(), {0, 1, -2});
  struct Case {
    const char* change;
    std::function<void()> apply;
    Vec3 leafPosition;
  };
  const Case cases[] = {
      {"root moves", [&] { root->transform().SetPosition({10, 0, 0}); }, {10, 1, -2}},
      {"root turns", [&] { root->transform().SetLocalEulerAngles({0, 90, 0}); }, {8, 1, 0}},
      {"mid scales", [&] { mid->transform().SetLocalScale({3, 3, 3}); }, {7, 1, 0}},
      // Root and mid together turn 180°: the leaf's +Z is the world's -Z, three units long.
      {"leaf moves itself", [&] { leaf->transform().SetLocalPosition({0, 0, 1}); }, {10, 1, -3}},
      {"mid is translated", [&] { mid->transform().Translate({0, 5, 0}); }, {10, 6, -3}},
      {"leaf goes to the top level keeping its pose", [&] { leaf->transform().SetParent(nullptr); }, {10, 6, -3}},
      {"root moves without the leaf", [&] { root->transform().SetPosition({0, 0, 0}); }, {10, 6, -3}},
      // Its local position (10, 6, -3) now counts from mid at (0, 6, 0), turned 180°, scale 3.
      {"leaf goes back under mid without keeping its pose", [&] { leaf->transform().SetParent(mid, false); },
       {-30, 24, 9}},
  };
  for (const Case& c : cases) {
    c.apply();
    SCOPED_TRACE(c.change);
    ExpectNear(leaf->transform().position(), c.leafPosition);
    // The cached pose agrees with the pose built from the parent's.
    const Transform* parent = leaf->transform().parent() ? &leaf->transform().parent()->transform() : nullptr;
    if (parent) ExpectNear(parent->TransformPoint(leaf->transform().localPosition()), c.leafPosition);
  }
}

TEST_F(TransformTest, ChangeCountGoesUpForTheMovedSubtreeOnly) {
  auto counts = [&] {
    return std::array<std::uint64_t, 3>{root->transform().changeCount(), mid->transform().changeCount(),
                                        leaf->transform().changeCount()};
  };
  auto before = counts();
  leaf->transform().position();  // reading moves nothing
  EXPECT_EQ(counts(), before);

  leaf->transform().SetLocalScale({2, 2, 2});
  auto after = counts();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_GT(after[2], before[2]);

  before = after;
  root->transform().SetPosition({0, 0, 1});
  after = counts();
  for (int i = 0; i < 3; ++i) EXPECT_GT(after[i], before[i]) << "the whole subtree moved, index " << i;

  before = after;
  GameObject* other = GameObject::Create("Other");
  leaf->transform().SetParent(other, true);
  after = counts();
  EXPECT_GT(after[2], before[2]) << "reparenting counts, even when the pose stays";
  EXPECT_EQ(after[0], before[0]);
}

TEST_F(TransformTest, DeepChainsGiveTheSamePoseAsTheirParents) {
  GameObject* parent = leaf;
  for (int depth = 0; depth < 8; ++depth) {
    GameObject* child = GameObject::Create("D" + std::to_string(depth), parent);
    child->transform().SetLocalPosition({0, 0, 1});
    child->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    ExpectNear(child->transform().position(), parent->transform().TransformPoint({0, 0, 1}));
    parent = child;
  }
  Vec3 tip = parent->transform().position();
  root->transform().SetPosition({0, -3, 0});
  ExpectNear(parent->transform().position(), tip + Vec3{0, -3, 0});
}

}  // namespace
}  // namespace bb::test
