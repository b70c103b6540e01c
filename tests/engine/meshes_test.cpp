// Mesh builders make closed, outward-facing surfaces without collapsed triangles; meshes are
// shared by description; scene files name them by the older "shape" or by "mesh".
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include "engine/core/json_value.h"
#include "engine/render/mesh_library.h"
#include "support/engine_fixture.h"
#include "platform/render.h"

namespace bb::test {
namespace {

using nlohmann::json;

// Malformed JSON makes json::parse throw its own exception type, not FieldError, so a typo in a
// test literal can't pass for a rejected mesh description.
Value V(const char* text) { return ValueFromJson(json::parse(text)); }

glm::vec3 P(const render::MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

/// A corner position rounded so that corners meant to be the same compare equal.
std::tuple<long, long, long> Key(glm::vec3 p) {
  // Rounds to steps of 1e-4 units: 0.50001 and 0.49999 both become 5000. Corners meant to be
  // distinct must lie further apart than one step, or they could share a key and upset the edge
  // count below.
  return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

/// Checks the triangle list of a closed mesh: every edge is met once in each direction (so
/// the surface has no holes and its faces agree on a side), each closed part encloses a
/// positive volume (so that side is the outside), stored normals agree with the winding, and
/// no triangle is collapsed.
void ExpectClosedAndOutward(const render::MeshData& mesh) {
  const auto& v = mesh.vertices;
  // A failed ASSERT returns from this helper only, and the calling test goes on to its next case.
  // ASSERT is used where later lines rely on the condition, EXPECT where checking can continue.
  ASSERT_FALSE(v.empty());
  ASSERT_EQ(v.size() % 3, 0u);
  const std::size_t triangles = v.size() / 3;
  using Corner = std::tuple<long, long, long>;
  // Maps each directed edge to the triangles that run along it. Triangle a, b, c files a-b, b-c
  // and c-a; a neighbour wound the same way round files the shared edge as b-a.
  std::map<std::pair<Corner, Corner>, std::vector<std::size_t>> edges;
  for (std::size_t t = 0; t < triangles; ++t) {
    glm::vec3 a = P(v[3 * t]), b = P(v[3 * t + 1]), c = P(v[3 * t + 2]);
    glm::vec3 cross = glm::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area. This has to come before the
    // normalize below, which has no direction to give for a zero vector.
    ASSERT_GT(glm::length(cross), 1e-6f) << "collapsed triangle " << t;
    glm::vec3 n(v[3 * t].normal[0], v[3 * t].normal[1], v[3 * t].normal[2]);
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // A dot product of 0.99 allows about 8 degrees between the winding's normal and the stored
    // one. Only the first corner's normal is compared, so the other two go unchecked here.
    EXPECT_GT(glm::dot(glm::normalize(cross), n), 0.99f) << "normal against the winding, triangle " << t;
    Corner k[3] = {Key(a), Key(b), Key(c)};
    for (int e = 0; e < 3; ++e) edges[{k[e], k[(e + 1) % 3]}].push_back(t);
  }
  // Parts: triangles joined by shared edges.
  std::vector<std::size_t> part(triangles);
  // Union-find: every triangle starts as its own part, and the edge loop below merges them.
  std::iota(part.begin(), part.end(), 0);
  // Follows the links to the part's representative and shortens the chain on the way back. It is a
  // std::function because the lambda has to call itself by name.
  std::function<std::size_t(std::size_t)> root = [&](std::size_t i) { return part[i] == i ? i : part[i] = root(part[i]); };
  for (auto& [edge, users] : edges) {
    auto back = edges.find({edge.second, edge.first});
    // With corners merged by position, two parts touching along a whole edge would also land here,
    // not just faces with opposite winding.
    ASSERT_EQ(users.size(), 1u) << "an edge used twice the same way: faces disagree on a side";
    // Must stay ahead of the next check, which dereferences the iterator.
    ASSERT_NE(back, edges.end()) << "an open edge: the surface has a hole";
    ASSERT_EQ(back->second.size(), 1u);
    // Each shared edge is visited once per direction; the second visit finds both roots equal and
    // changes nothing. Triangles that share only a corner stay in separate parts.
    part[root(users[0])] = root(back->second[0]);
  }
  std::map<std::size_t, double> volume;  // signed, by part
  for (std::size_t t = 0; t < triangles; ++t) {
    glm::dvec3 a = P(v[3 * t]), b = P(v[3 * t + 1]), c = P(v[3 * t + 2]);
    // Signed volume of the tetrahedron from the origin to the triangle: (1,0,0), (0,1,0), (0,0,1)
    // gives 1/6. Over a closed part the pieces outside it cancel, so the origin needn't lie
    // inside. Summing by part keeps a large outward part from hiding a small inward one.
    volume[root(t)] += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  for (auto& [p, vol] : volume) EXPECT_GT(vol, 1e-6) << "a part faces inwards";
}

TEST(MeshBuilders, EveryBuilderMakesAClosedOutwardSurface) {
  // Builder names are JSON strings, so they keep their quotes inside the raw literal. The capsule
  // of radius 1 and height 2 is two half spheres meeting directly, where a zero-length middle
  // section would show up as collapsed triangles.
  const struct {
    const char* what;
    const char* description;
  } cases[] = {
      {"cube", R"("cube")"},
      {"box", R"({"box": {"size": [2, 0.5, 3]}})"},
      {"sphere", R"("sphere")"},
      {"low sphere", R"({"sphere": {"radius": 2, "segments": 3, "rings": 2}})"},
      {"capsule", R"("capsule")"},
      {"capsule without a straight part", R"({"capsule": {"radius": 1, "height": 2}})"},
      {"cylinder", R"({"cylinder": {"radius": 0.2, "height": 3, "segments": 5}})"},
      {"straight tube", R"("tube")"},
      {"curved tapering tube", R"({"tube": {"points": [[0, 0, 0], [0, 1, 0.5], [0.5, 1.5, 1], [1, 1.2, 1.5]],
                                   "radius": 0.1, "endRadius": 0.03, "segments": 5}})"},
      {"tube turning back", R"({"tube": {"points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "smooth": false}})"},
      {"banana", R"("banana")"},
      {"long banana", R"({"banana": {"length": 3, "bend": 0.6, "thickness": 0.4, "segments": 8}})"},
      {"tree", R"("tree")"},
      {"tall tree", R"({"tree": {"trunkHeight": 5, "trunkRadius": 0.4, "crownRadius": 2}})"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const render::MeshEntry* entry = render::MeshOf(Mesh::FromValue(V(c.description)));
    ASSERT_NE(entry, nullptr);
    ExpectClosedAndOutward(entry->data);
    EXPECT_FALSE(entry->ground);
  }
}

TEST(MeshBuilders, PlaneIsOneSidedFacingUpAndTakesShadows) {
  // Size 4 by 2 is centred on the origin, so each vertex sits at x = ±2 and z = ±1; two triangles
  // make six vertices.
  const render::MeshEntry* plane = render::MeshOf(Mesh::Plane({4, 2}));
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane->ground);
  ASSERT_EQ(plane->data.vertices.size(), 6u);
  for (auto& v : plane->data.vertices) {
    EXPECT_FLOAT_EQ(v.normal[1], 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(v.position[0]), 2.0f);
    EXPECT_FLOAT_EQ(std::fabs(v.position[2]), 1.0f);
  }
}

TEST(MeshBuilders, DiscLiesFlatWithItsTextureAcrossIt) {
  const render::MeshEntry* disc = render::MeshOf(Mesh::Make("disc", Value::Map{{"radius", 3.0}, {"segments", 8}}));
  ASSERT_NE(disc, nullptr);
  EXPECT_TRUE(disc->ground);
  // One triangle per segment, with three vertices of its own each.
  ASSERT_EQ(disc->data.vertices.size(), 8u * 3);
  for (auto& v : disc->data.vertices) {
    EXPECT_FLOAT_EQ(v.normal[1], 1.0f);
    EXPECT_FLOAT_EQ(v.position[1], 0.0f);
    EXPECT_LE(std::hypot(v.position[0], v.position[2]), 3.0f + 1e-5f);
    // Planar: the texture coordinate is the position across the diameter.
    EXPECT_NEAR(v.uv[0], 0.5f + v.position[0] / 6.0f, 1e-5f);
    // 6 is the diameter: z = -3 maps to 0, the centre to 0.5 and z = 3 to 1.
    EXPECT_NEAR(v.uv[1], 0.5f + v.position[2] / 6.0f, 1e-5f);
  }
}

TEST(MeshBuilders, ColouredMeshesCarryTheirOwnColours) {
  const render::MeshEntry* tree = render::MeshOf(Mesh::Tree());
  ASSERT_NE(tree, nullptr);
  bool brown = false, green = false;
  for (auto& v : tree->data.vertices) {
    brown = brown || (v.color[0] > v.color[1] && v.color[0] > 0.5f);
    green = green || (v.color[1] > v.color[0] && v.color[1] > 0.5f);
  }
  EXPECT_TRUE(brown && green) << "trunk and crown";
  // White is 1 + 1 + 1, which floats hold exactly, so no tolerance is needed.
  for (auto& v : render::MeshOf(Mesh::Cube())->data.vertices) EXPECT_EQ(v.color[0] + v.color[1] + v.color[2], 3.0f);
}

TEST(MeshHandles, TheSameDescriptionIsTheSameMesh) {
  EXPECT_EQ(Mesh::FromValue(V(R"("cube")")), Mesh::Cube());
  EXPECT_EQ(Mesh::FromValue(V(R"({"box": {"size": [1, 1, 1]}})")), Mesh::Cube()) << "defaults spelled out";
  EXPECT_EQ(Mesh::FromValue(V(R"({"sphere": {"radius": 0.5}})")), Mesh::Of(Shape::Sphere));
  EXPECT_EQ(Mesh::FromValue(V(R"({"tube": {"radius": 0.1}})")), Mesh::FromValue(V(R"("tube")")));
  EXPECT_NE(Mesh::Sphere(0.7f), Mesh::Of(Shape::Sphere));
  EXPECT_EQ(Mesh::Sphere(0.7f), Mesh::Sphere(0.7f));
  // An empty value is no error, unlike 42 in the test below: it gives a handle that tests false.
  EXPECT_FALSE(Mesh::FromValue(Value()));
  // The scene file's form reads back as the same mesh, naming only what differs.
  EXPECT_EQ(Mesh::Cube().ToValue(), Value("box"));
  Mesh tube = Mesh::FromValue(V(R"({"tube": {"points": [[0, 0, 0], [0, 2, 1]], "segments": 5}})"));
  EXPECT_EQ(Mesh::FromValue(tube.ToValue()), tube);
  // The value is one builder name mapped to its parameters; just the two given here, points and
  // segments, are written back.
  EXPECT_EQ(tube.ToValue().AsMap().front().second.AsMap().size(), 2u);
}

TEST(MeshHandles, WrongDescriptionsNameWhatIsWrong) {
  const struct {
    const char* description;
    const char* says;
  } cases[] = {
      {R"("teapot")", "no mesh builder \"teapot\""},
      {R"(42)", "a mesh is a builder's name"},
      {R"({"sphere": {}, "box": {}})", "a mesh is a builder's name"},
      {R"({"sphere": 3})", "parameters must be an object"},
      {R"({"sphere": {"radios": 1}})", "no parameter \"radios\" (radius, segments, rings)"},
      {R"({"sphere": {"radius": -1}})", "parameter \"radius\" must be in"},
      {R"({"sphere": {"radius": "big"}})", "parameter \"radius\""},
      {R"({"sphere": {"segments": 2}})", "parameter \"segments\" must be in 3..64"},
      {R"({"sphere": {"segments": 8.5}})", "parameter \"segments\" must be a whole number"},
      {R"({"box": {"size": [1, 2]}})", "parameter \"size\" must be [x, y, z]"},
      {R"({"tube": {"points": [[0, 0, 0]]}})", "needs at least two distinct points"},
      {R"({"tube": {"points": [[0, 0, 0], [0, 0, 0]]}})", "needs at least two distinct points"},
      {R"({"tube": {"points": [[0, 0, 0], [1, 0]]}})", "point 1"},
      {R"({"banana": {"color": "yellow"}})", "parameter \"color\""},
  };
  // Only FieldError is caught, so any other exception fails the test. ADD_FAILURE doesn't return,
  // which lets the remaining descriptions run.
  for (auto& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      Mesh::FromValue(V(c.description));
      ADD_FAILURE() << "accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

class MeshSceneTest : public EngineTest {};

TEST_F(MeshSceneTest, SceneFilesNameMeshesByShapeOrByMesh) {
  WriteScene("a.json", json::parse(R"({"index": 0, "objects": [
    {"name": "Old", "components": [{"type": "MeshRenderer", "fields": {"shape": "capsule"}}]},
    {"name": "Default", "components": [{"type": "MeshRenderer"}]},
    {"name": "Named", "components": [{"type": "MeshRenderer", "fields": {"mesh": "banana"}}]},
    {"name": "Built", "components": [{"type": "MeshRenderer", "fields": {
        "mesh": {"tube": {"points": [[0, 0, 0], [0, 1, 0.5]], "radius": 0.05}}}}]}]})"));
  ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  auto mesh = [](const char* name) { return GameObject::Find(name)->GetComponent<MeshRenderer>()->mesh; };
  EXPECT_EQ(mesh("Old"), Mesh::Of(Shape::Capsule));
  // This object gives no fields at all, so the cube is the component's default.
  EXPECT_EQ(mesh("Default"), Mesh::Cube());
  EXPECT_EQ(mesh("Named"), Mesh::Banana());
  EXPECT_EQ(mesh("Built"), Mesh::FromValue(V(R"({"tube": {"points": [[0, 0, 0], [0, 1, 0.5]], "radius": 0.05}})")));

  // Copies keep the mesh, whichever way it was named.
  for (const char* name : {"Old", "Named", "Built"}) {
    GameObject* copy = GameObject::Instantiate(*GameObject::Find(name), {});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->mesh, mesh(name)) << name;
  }
  EXPECT_TRUE(Errors().empty()) << "a copy of a mesh with no shape name is no error: " << ErrorText();
  const TypeInfo* type = TypeRegistry::Global().Find("MeshRenderer");
  auto* old = GameObject::Find("Old")->GetComponent<MeshRenderer>();
  EXPECT_EQ(type->FindField("shape")->get(*old), Value("capsule"));
  // A mesh that didn't come from a shape name reads back as an empty value here, and copying an
  // object meets that same empty value.
  EXPECT_EQ(type->FindField("shape")->get(*GameObject::Find("Named")->GetComponent<MeshRenderer>()), Value());
}

TEST_F(MeshSceneTest, ABadMeshRefusesTheSceneNamingTheFieldAndTheBuilder) {
  // "Good" stands before "Bad" so that a loader keeping objects as it went would leave it behind.
  WriteScene("a.json", json::parse(R"({"index": 0, "objects": [
    {"name": "Good", "components": [{"type": "MeshRenderer"}]},
    {"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"mesh": {"tube": {"points": []}}}}]}]})"));
  WriteScene("b.json", json::parse(R"({"index": 1, "objects": [
    {"name": "Worse", "components": [{"type": "MeshRenderer", "fields": {"shape": "teapot"}}]}]})"));
  EXPECT_FALSE(scenes().LoadSceneNow(0));
  EXPECT_TRUE(HasError({"a.json", "Bad", "mesh", "tube", "points"})) << ErrorText();
  EXPECT_EQ(engine().FindAny("Good"), nullptr) << "nothing half-built is kept";
  EXPECT_FALSE(scenes().LoadSceneNow(1));
  // The message has to name "shape", the field the file used, even though it sets the same mesh.
  EXPECT_TRUE(HasError({"b.json", "Worse", "shape", "teapot"})) << ErrorText();
}

}  // namespace
}  // namespace bb::test
