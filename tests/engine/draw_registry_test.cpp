// What drawing visits: renderers, lights, canvases and sliders are listed while enabled, in
// the engine's order, and the camera director picks the main camera by priority.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/camera_director.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_registry.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/widget_registry.h"
#include "support/engine_fixture.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace bb::test {
namespace {

// Checks what gets drawn and touched as objects come and go. Tests create objects with components,
// then enable, disable, move or destroy them, and read the result through the draw registry, the
// widget registry, the camera director, BuildDrawList or UiLayout. The accessors below ask the
// current engine for its registries on each call, because a test may stop the engine and start
// another, and a reference kept from before would belong to the old one. Activation shows in the
// lists at once, while destruction shows after a frame has run.
class DrawRegistryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Called for its side effect: an engine has to be running before a test body creates its first
    // object.
    engine();
  }
  render::DrawRegistry& registry() { return render::DrawRegistry::Of(engine()); }
  WidgetRegistry& widgets() { return WidgetRegistry::Of(engine()); }
  render::CameraDirector& director() { return render::CameraDirector::Of(engine()); }
};

/// Builds one object with a component of each registered kind, changes it, and says whether
/// each is listed afterwards.
TEST_F(DrawRegistryTest, MembershipFollowsEnableDisableAndDestroy) {
  // The change gets both the object and its parent, so a case can act on either. The single
  // expectation covers the five component kinds together.
  struct Case {
    const char* what;
    bool startActive;
    std::function<void(GameObject& object, GameObject& parent)> change;
    int frames;  // frames run after the change (destruction waits for the end of one)
    bool listed;
  };
  const Case cases[] = {
      {"enabled", true, [](GameObject&, GameObject&) {}, 0, true},
      {"created inactive", false, [](GameObject&, GameObject&) {}, 0, false},
      {"created inactive, then activated", false, [](GameObject& o, GameObject&) { o.SetActive(true); }, 0, true},
      {"deactivated", true, [](GameObject& o, GameObject&) { o.SetActive(false); }, 0, false},
      {"deactivated and back", true,
       [](GameObject& o, GameObject&) {
         // Both switches happen with no frame in between, so the object must leave the lists and
         // come back exactly once.
         o.SetActive(false);
         o.SetActive(true);
       },
       0, true},
      {"parent deactivated", true, [](GameObject&, GameObject& p) { p.SetActive(false); }, 0, false},
      {"destroyed, before the frame ends", true, [](GameObject& o, GameObject&) { GameObject::Destroy(&o); }, 0, true},
      {"destroyed", true, [](GameObject& o, GameObject&) { GameObject::Destroy(&o); }, 1, false},
      {"parent destroyed", true, [](GameObject&, GameObject& p) { GameObject::Destroy(&p); }, 1, false},
      {"destroyed while inactive", true,
       [](GameObject& o, GameObject&) {
         // The components have already left the lists when the destruction is carried out, so
         // removal must cope with entries that are no longer there.
         o.SetActive(false);
         GameObject::Destroy(&o);
       },
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts a new engine for this case, since the previous round ended by stopping its own.
    engine();
    GameObject* parent = GameObject::Create("Parent");
    GameObject* o = GameObject::Create("Thing", parent, c.startActive);
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* light = o->AddComponent<Light>();
    auto* camera = o->AddComponent<Camera>();
    auto* canvas = o->AddComponent<Canvas>();
    auto* slider = o->AddComponent<Slider>();
    c.change(*o, *parent);
    // With 0 frames nothing runs, so the lists are checked right after the change. That is how the
    // two "destroyed" cases differ: still listed at 0 frames, gone after 1.
    Frames(c.frames);
    auto& cams = director().cameras();
    if (c.listed) {
      EXPECT_TRUE(registry().renderers.Contains(*renderer));
      EXPECT_TRUE(registry().lights.Contains(*light));
      EXPECT_TRUE(widgets().canvases.Contains(*canvas));
      EXPECT_TRUE(widgets().sliders.Contains(*slider));
      // Counted instead of searched for, so a camera listed twice after being switched off and on
      // fails too.
      EXPECT_EQ(std::count(cams.begin(), cams.end(), camera), 1);
    } else {
      // Sizes are compared here because after a destroying case the component pointers no longer
      // point at live objects. The world holds just this one object with components, so an empty
      // list means the same as "not listed".
      EXPECT_EQ(registry().renderers.size(), 0u);
      EXPECT_EQ(registry().lights.size(), 0u);
      EXPECT_EQ(widgets().canvases.size(), 0u);
      EXPECT_EQ(widgets().sliders.size(), 0u);
      EXPECT_TRUE(cams.empty());
    }
    StopEngine();  // the next case starts from an empty world
  }
}

TEST_F(DrawRegistryTest, EngineTeardownEmptiesTheLists) {
  GameObject::Create("A")->AddComponent<MeshRenderer>();
  GameObject::Create("B")->AddComponent<Camera>();
  // Neither object is destroyed by hand: the shutdown itself has to take their components out of
  // the lists.
  engine().Shutdown();
  EXPECT_EQ(registry().renderers.size(), 0u);
  EXPECT_TRUE(director().cameras().empty());
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(DrawRegistryTest, DrawingFollowsTheEngineOrderNotTheEnableOrder) {
  // Created A, B, C, D; enabled in another order. Copies made later come after.
  std::vector<MeshRenderer*> made;
  std::vector<GameObject*> objects;
  for (const char* name : {"A", "B", "C", "D"}) {
    // Created inactive, so adding the renderer does not enable it yet and the enabling order can
    // be chosen below.
    objects.push_back(GameObject::Create(name, nullptr, false));
    made.push_back(objects.back()->AddComponent<MeshRenderer>());
  }
  // Enables C, A, D, B. A list that simply appended on enabling would draw in that order, not as
  // A, B, C, D.
  for (int i : {2, 0, 3, 1}) objects[i]->SetActive(true);
  // Copies A, which is active by now, so the copy is listed as well. It is the newest object and
  // therefore fifth in the expected order.
  GameObject* copy = GameObject::Instantiate(*objects[0], {1, 0, 0});
  ASSERT_NE(copy, nullptr);
  made.push_back(copy->GetComponent<MeshRenderer>());
  // A re-enabled renderer goes back to its place, not to the end.
  objects[1]->SetActive(false);
  // B must return to second place, between A and C.
  objects[1]->SetActive(true);

  render::DrawList list;
  render::BuildDrawList(registry(), {0, 0, -10}, true, list);
  // The five renderers keep their default mesh and material, which is what lets them share a
  // batch.
  ASSERT_EQ(list.opaque.size(), 1u) << "one mesh, one texture: one batch";
  EXPECT_EQ(list.opaque[0].count, 5u);
  EXPECT_EQ(list.sources, (std::vector<const MeshRenderer*>{made.begin(), made.end()}));

  // The same list is passed in again, so a build must replace the earlier contents. Left-over
  // entries would make the sources longer than five.
  render::BuildDrawList(registry(), {0, 0, -10}, false, list);
  EXPECT_EQ(list.opaque.size(), 5u) << "without instancing: a call per renderer";
  EXPECT_EQ(list.sources, (std::vector<const MeshRenderer*>{made.begin(), made.end()}));

  // A renderer disabled after the list was read leaves no gap and no stale entry behind,
  // and one disabled and enabled in between goes back to its place again.
  objects[2]->SetActive(false);
  objects[3]->SetActive(false);
  objects[3]->SetActive(true);
  // A, B, D and the copy remain. C is off, and D must not count twice after going off and on.
  EXPECT_EQ(registry().renderers.size(), 4u);
  render::BuildDrawList(registry(), {0, 0, -10}, false, list);
  // Index 2, the disabled C, is missing, and D still comes before the later copy.
  EXPECT_EQ(list.sources, (std::vector<const MeshRenderer*>{made[0], made[1], made[3], made[4]}));
}

TEST_F(DrawRegistryTest, BatchesGroupByMeshAndTextureAndKeepSeeThroughOnesFarToNear) {
  auto add = [](const char* name, Mesh mesh, Vec3 at, Color color = {1, 1, 1, 1}, const char* texture = "") {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    r->material.texture = texture;
    // Shadow casting is off because this test looks at the opaque and see-through batches alone.
    r->castShadows = false;
    return r;
  };
  add("Cube1", Mesh::Cube(), {0, 0, 0});
  add("Ball1", Mesh::Of(Shape::Sphere), {1, 0, 0});
  // Differs from Cube1 in colour only and is added after a sphere, so sharing Cube1's batch takes
  // real grouping by mesh, not just merging of neighbours.
  add("Cube2", Mesh::Cube(), {2, 0, 0}, {1, 0, 0, 1});
  add("Checker", Mesh::Cube(), {3, 0, 0}, {1, 1, 1, 1}, "checker");
  add("Ball2", Mesh::Of(Shape::Sphere), {4, 0, 0});
  // An alpha of 0.5 puts a renderer among the see-through ones. Seen from z = -10, the near glass
  // is 5 away, the ball 15 and the far glass 30. They are added near, far, middle, so creation
  // order cannot pass for depth order.
  auto* nearGlass = add("NearGlass", Mesh::Cube(), {0, 0, -5}, {1, 1, 1, 0.5f});
  auto* farGlass = add("FarGlass", Mesh::Cube(), {0, 0, 20}, {1, 1, 1, 0.5f});
  auto* midBall = add("MidGlassBall", Mesh::Of(Shape::Sphere), {0, 0, 5}, {1, 1, 1, 0.5f});
  GameObject* mirrored = GameObject::Create("Mirrored");
  // A negative scale on one axis flips the winding of the triangles, so this cube needs a batch of
  // its own although its mesh equals that of the plain cubes.
  mirrored->transform().SetLocalScale({-1, 1, 1});
  mirrored->AddComponent<MeshRenderer>();

  render::DrawList list;
  render::BuildDrawList(registry(), {0, 0, -10}, true, list);
  // Cubes (plain, red: colour is per instance), spheres, the checkered cube, the mirrored cube.
  ASSERT_EQ(list.opaque.size(), 4u);
  EXPECT_EQ(list.opaque[0].count, 2u);
  EXPECT_EQ(list.opaque[1].count, 2u);
  EXPECT_EQ(list.opaque[2].pattern, 1);
  EXPECT_TRUE(list.opaque[3].mirrored);
  // Index 1 is the green channel of the batch's second instance. Cube2 is {1, 0, 0, 1} and gives
  // 0, where a white cube would give 1.
  EXPECT_FLOAT_EQ(list.instances[list.opaque[0].first + 1].color[1], 0.0f) << "the red cube keeps its colour";
  // The two glass cubes have the same mesh, but the ball lies between them in depth. Joining them
  // would break the far-to-near order.
  ASSERT_EQ(list.transparent.size(), 3u) << "far glass, mid ball, near glass: no two neighbours alike";
  std::vector<const MeshRenderer*> order;
  // A batch's first index works for the sources as it does for the instances, which leads from a
  // batch back to its renderer.
  for (auto& b : list.transparent) order.push_back(list.sources[b.first]);
  EXPECT_EQ(order, (std::vector<const MeshRenderer*>{farGlass, midBall, nearGlass}));
}

TEST_F(DrawRegistryTest, ShadowsFallOnTheHighestPlaneBelowOnly) {
  auto add = [](const char* name, Shape shape, Vec3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshRenderer>()->SetShape(shape);
  };
  add("Ground", Shape::Plane, {0, 0, 0});
  // Two planes, at heights 0 and 5. The cube at 1 has only the ground below it, the cube at 6 has
  // both and takes the higher, and the cube at -3 has none and so casts no shadow.
  add("Roof", Shape::Plane, {0, 5, 0});
  add("OnGround", Shape::Cube, {0, 1, 0});
  add("OnRoof", Shape::Cube, {0, 6, 0});
  add("BelowAll", Shape::Cube, {0, -3, 0});
  render::DrawList list;
  render::BuildDrawList(registry(), {0, 0, -10}, true, list);
  ASSERT_EQ(list.shadows.size(), 1u);
  ASSERT_EQ(list.shadows[0].count, 2u);
  // In a shadow instance the first colour component holds the height of the plane the shadow falls
  // on: 0 for the ground, then 5 for the roof.
  EXPECT_FLOAT_EQ(list.instances[list.shadows[0].first].color[0], 0.0f);
  EXPECT_FLOAT_EQ(list.instances[list.shadows[0].first + 1].color[0], 5.0f);
}

TEST_F(DrawRegistryTest, StillObjectsKeepTheirMatricesMovedOnesAreRecomputed) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  child->AddComponent<MeshRenderer>();
  render::DrawList list;
  // Rebuilds the list at every call and returns the drawn world x, which is element 12 of a
  // column-major matrix. With nothing listed, at(0) throws instead of reading past the end.
  auto x = [&] {
    render::BuildDrawList(registry(), {0, 0, -10}, true, list);
    return list.instances.at(0).model[12];
  };
  EXPECT_FLOAT_EQ(x(), 1.0f);
  // A reference to the registry's own entry, so later rebuilds show through it. The stamp below is
  // copied by value to have something to compare with.
  auto& cache = registry().renderers.entries().front().extra;
  std::uint64_t seen = cache.seenChange;
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_EQ(cache.seenChange, seen) << "nothing moved";
  parent->transform().SetPosition({10, 0, 0});  // moving an ancestor moves the child
  // The parent's 10 plus the child's local 1.
  EXPECT_FLOAT_EQ(x(), 11.0f);
  // The child's own transform was not touched, so the cache has to notice changes further up the
  // tree as well.
  EXPECT_NE(cache.seenChange, seen);
}

TEST_F(DrawRegistryTest, CameraDirectorPicksByPriorityThenFirstEnabled) {
  auto camera = [](const char* name, int priority, bool active = true) {
    auto* c = GameObject::Create(name, nullptr, active)->AddComponent<Camera>();
    // Set after the component was added, so an active camera is already listed by then. This works
    // because priorities are read when the main camera is asked for, not when a camera is enabled.
    c->priority = priority;
    return c;
  };
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* main = camera("Main", 0);
  Camera* low = camera("Low", -5);
  EXPECT_EQ(Camera::Main(), main);
  Camera* equal = camera("Equal", 0);
  EXPECT_EQ(Camera::Main(), main) << "ties: the one enabled first";
  Camera* close = camera("CloseUp", 10, false);
  EXPECT_EQ(Camera::Main(), main) << "an inactive camera does not count";
  close->gameObject().SetActive(true);
  EXPECT_EQ(Camera::Main(), close);
  close->priority = -10;  // read at every call
  EXPECT_EQ(Camera::Main(), main);
  main->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), equal) << "the main camera disabled: the next best";
  main->gameObject().SetActive(true);
  // Unlike renderers, which return to their creation place, cameras of equal priority are ranked
  // by their latest enabling.
  EXPECT_EQ(Camera::Main(), equal) << "back, but now enabled after the other one";
  GameObject::Destroy(&equal->gameObject());
  // The destroyed camera stays listed until the frame ends, so a frame must run before the main
  // camera changes.
  Frames(1);
  EXPECT_EQ(Camera::Main(), main);
  main->gameObject().SetActive(false);
  // Low at -5 now beats CloseUp at -10. Switching them off one after the other walks down the
  // ranking until no camera is left.
  EXPECT_EQ(Camera::Main(), low);
  low->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), close);
  close->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(DrawRegistryTest, OnlyEnabledCanvasesTakeTouches) {
  UiLayout::SetCanvasHeight(1280);
  GameObject* ui = GameObject::Create("UI", nullptr, false);
  ui->AddComponent<Canvas>();
  GameObject* button = GameObject::Create("Button", ui);
  auto* rect = button->AddComponent<Rect>();
  // Anchors and pivot at zero put the rectangle's corner on the canvas's own corner. With a size
  // of 200 by 200 it contains the point (50, 50) used below.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->sizeDelta = {200, 200};
  button->AddComponent<Image>();
  button->AddComponent<Button>();
  // The point lies inside the button and the button itself is active, but its canvas is not
  // enabled because the object carrying it is inactive.
  EXPECT_EQ(UiLayout::HitTest({50, 50}), nullptr);
  ui->SetActive(true);
  EXPECT_EQ(UiLayout::HitTest({50, 50}), button);
  // A canvas inside another canvas's tree is part of that tree, not a second root.
  button->AddComponent<Canvas>();
  int visits = 0;
  // The comparison adds 1 for each visit to the button, so treating the inner canvas as another
  // root would give 2.
  UiLayout::VisitBackToFront([&](GameObject& o) { visits += &o == button; });
  EXPECT_EQ(visits, 1);
}

}  // namespace
}  // namespace bb::test
