// What stands between the camera and the player fades: a scenery piece (an obstacle, or an
// object tagged "Scenery") whose bounds meet the line of sight to the player's upper body goes
// to the see-through pass as a whole, eased over a fifth of a second, and comes back once it
// is out of the way; anything else (the ground, other fighters, scenery beside the line) is
// drawn as it always was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/draw_registry.h"
#include "support/engine_fixture.h"
#include "platform/navigation.h"
#include "platform/render.h"

namespace bb::test {
namespace {

using render::SeeThrough;

/// The camera looks at the player from behind and above, as the follow camera does.
constexpr glm::vec3 kView{0, 15, -14};

class SeeThroughTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine();
    player_ = GameObject::Create("Player");
    player_->SetTag("Player");
    player_->transform().SetLocalScale({3, 3, 3});
    body_ = Part(player_, "Body", {0, 0.5f, 0}, {0.5f, 1, 0.5f});
  }

  static MeshRenderer* Part(GameObject* parent, const std::string& name, Vec3 at, Vec3 scale,
                            Mesh mesh = Mesh::Of(Shape::Sphere)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    return r;
  }

  /// A tree of two parts standing at `x, z` (a trunk and a crown), marked as scenery by `mark`.
  struct Tree {
    MeshRenderer* trunk;
    MeshRenderer* crown;
  };
  static Tree MakeTree(float x, float z, const std::function<void(GameObject&)>& mark) {
    GameObject* root = GameObject::Create("Tree");
    root->transform().SetPosition({x, 0, z});
    mark(*root);
    return {Part(root, "Trunk", {0, 2, 0}, {0.8f, 4, 0.8f}, Mesh::Of(Shape::Cylinder)),
            Part(root, "Crown", {0, 6, 0}, {5, 4, 5})};
  }

  /// Runs `frames` engine frames, building the draw list after each as the renderer does.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      render::BuildDrawList(render::DrawRegistry::Of(engine()), kView, true, list_);
    }
  }

  /// The alpha `r` was drawn with last time: 1 when it was drawn solid.
  float AlphaOf(const MeshRenderer* r) const {
    for (const render::Batch& b : list_.transparent)
      for (std::size_t i = b.first; i < b.first + b.count; ++i)
        if (list_.sources[i] == r) return list_.instances[i].color[3];
    for (const render::Batch& b : list_.opaque)
      for (std::size_t i = b.first; i < b.first + b.count; ++i)
        if (list_.sources[i] == r) return 1.0f;
    ADD_FAILURE() << "not drawn at all";
    return -1.0f;
  }

  GameObject* player_ = nullptr;
  MeshRenderer* body_ = nullptr;
  render::DrawList list_;
};

/// Frames of 1/60 s that make up more than the whole fade.
constexpr int kWholeFade = 20;

TEST_F(SeeThroughTest, ScenerySeeThroughOnlyWhileInTheWay) {
  const auto scenery = [](GameObject& o) { o.SetTag("Scenery"); };
  const auto obstacle = [](GameObject& o) { o.AddComponent<NavMeshObstacle>(); };
  const auto plain = [](GameObject&) {};
  struct Case {
    const char* what;
    float x, z;  // where the tree stands; the player is at the origin, the camera behind it
    std::function<void(GameObject&)> mark;
    bool fades;
  };
  const Case cases[] = {
      {"scenery in the way", 0, -6, scenery, true},
      {"an obstacle in the way", 0, -6, obstacle, true},
      {"scenery in the way, off to one side of the line by less than its crown", 1.8f, -6, scenery, true},
      {"scenery beside the line", 6, -6, scenery, false},
      {"scenery behind the player", 0, 6, scenery, false},
      {"something in the way that is not scenery", 0, -6, plain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree = MakeTree(c.x, c.z, c.mark);
    Run(kWholeFade);
    // The piece fades as a whole, the trunk too, which is not on the line itself.
    EXPECT_NEAR(AlphaOf(tree.crown), c.fades ? SeeThrough::kAlpha : 1.0f, 1e-4f);
    EXPECT_NEAR(AlphaOf(tree.trunk), c.fades ? SeeThrough::kAlpha : 1.0f, 1e-4f);
    EXPECT_EQ(AlphaOf(body_), 1.0f);
    GameObject::Destroy(tree.crown->transform().parent());
    Run(1);
  }
}

TEST_F(SeeThroughTest, FadesOutAndBackEasedOverAFifthOfASecond) {
  Tree tree = MakeTree(0, -6, [](GameObject& o) { o.SetTag("Scenery"); });
  Run(1);
  const float first = AlphaOf(tree.crown);
  EXPECT_LT(first, 1.0f);
  EXPECT_GT(first, 0.98f) << "eased: it starts slowly";
  Run(5);  // 0.1 s in: half way
  EXPECT_NEAR(AlphaOf(tree.crown), 0.5f * (1.0f + SeeThrough::kAlpha), 0.02f);
  Run(6);  // 0.2 s in: done
  EXPECT_NEAR(AlphaOf(tree.crown), SeeThrough::kAlpha, 1e-4f);

  // The player steps aside: the tree comes back the same way.
  player_->transform().SetPosition({12, 0, 0});
  Run(6);
  EXPECT_NEAR(AlphaOf(tree.crown), 0.5f * (1.0f + SeeThrough::kAlpha), 0.02f);
  Run(kWholeFade);
  EXPECT_EQ(AlphaOf(tree.crown), 1.0f);
  EXPECT_TRUE(list_.transparent.empty());
}

TEST_F(SeeThroughTest, GroundNeverFadesAndAHiddenPlayerFadesNothing) {
  // A deck of ground (a plane) that the line of sight crosses, tagged as scenery all the same.
  GameObject* deck = GameObject::Create("Deck");
  deck->SetTag("Scenery");
  deck->transform().SetPosition({0, 9, -4});
  deck->transform().SetLocalScale({6, 1, 6});
  auto* plane = deck->AddComponent<MeshRenderer>();
  plane->mesh = Mesh::Of(Shape::Plane);
  Tree tree = MakeTree(0, -6, [](GameObject& o) { o.SetTag("Scenery"); });
  Run(kWholeFade);
  EXPECT_EQ(AlphaOf(plane), 1.0f);
  EXPECT_NEAR(AlphaOf(tree.crown), SeeThrough::kAlpha, 1e-4f);

  // A hidden player is no player: what it faded comes back.
  player_->SetActive(false);
  Run(kWholeFade);
  EXPECT_EQ(AlphaOf(tree.crown), 1.0f);

  // Another one shown later is found again.
  GameObject* other = GameObject::Create("Other");
  other->SetTag("Player");
  other->transform().SetLocalScale({3, 3, 3});
  Run(SeeThrough::kSearchEvery + kWholeFade);
  EXPECT_NEAR(AlphaOf(tree.crown), SeeThrough::kAlpha, 1e-4f);
}

}  // namespace
}  // namespace bb::test
