// The renderer's named procedural textures: each name has its own shader pattern (the old ones
// keep their numbers, so existing scenes look the same), unknown names draw untextured with one
// error line, and a batch carries its material's texture offset so that scrolled surfaces move.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/draw_registry.h"
#include "support/engine_fixture.h"
#include "platform/render.h"

namespace bb::test {
namespace {

// Checks how a texture name becomes a pattern number and how a material's offset and tiling reach
// the draw batches. The name test calls render::PatternOf directly, while the fixture tests start
// the engine because they need scene objects. One of them builds a DrawList from the engine's
// DrawRegistry and reads its opaque batches; the other writes the texture field through the type
// registry and reads the logged errors.
TEST(TexturePatterns, EveryNameHasItsOwnPattern) {
  struct Case {
    std::string name;
    int pattern;
  };
  const Case cases[] = {{"", 0},       {"checker", 1}, {"stripes", 2}, {"grid", 3},
                        {"Grass", 0},  {"lava", 0},    {"water ", 0}};
  for (const Case& c : cases) EXPECT_EQ(render::PatternOf(c.name), c.pattern) << "'" << c.name << "'";
  // Starts with the numbers already taken, 0 for untextured among them, so a name that falls back
  // to 0 or reuses an older number fails the insert.
  std::set<int> seen{0, 1, 2, 3};
  for (const char* name : {"grass", "water", "bark"}) {
    int pattern = render::PatternOf(name);
    EXPECT_TRUE(seen.insert(pattern).second) << name << " shares pattern " << pattern;
  }
}

class TextureOffsetTest : public EngineTest {};

TEST_F(TextureOffsetTest, ABatchCarriesItsMaterialsOffsetAndTiling) {
  engine();
  auto add = [](const char* name, Vec2 offset, Vec2 tiling) {
    GameObject* o = GameObject::Create(name);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetShape(Shape::Plane);
    r->material.texture = "water";
    r->material.SetTextureOffset("_MainTex", offset);
    r->material.mainTexScale = tiling;
    r->castShadows = false;
    return r;
  };
  add("Still", {0, 0}, {1, 1});
  add("Scrolled", {3.25f, -0.5f}, {1, 1});
  add("Tiled", {0, 0}, {8, 4});
  add("TiledToo", {0, 0}, {8, 4});
  render::DrawList list;
  render::BuildDrawList(render::DrawRegistry::Of(engine()), {0, 0, -10}, true, list);
  // Four planes give three batches: Still, Scrolled, and the two tiled ones merged. The indexes
  // below count on batches keeping the order in which the objects were created.
  ASSERT_EQ(list.opaque.size(), 3u) << "different offsets or tilings cannot share a draw call";
  EXPECT_EQ(list.opaque[0].pattern, render::PatternOf("water"));
  // The offset sits in x and y, the tiling in z and w.
  EXPECT_EQ(list.opaque[1].uvTransform, glm::vec4(3.25f, -0.5f, 1, 1));
  EXPECT_EQ(list.opaque[2].uvTransform, glm::vec4(0, 0, 8, 4));
  EXPECT_EQ(list.opaque[2].count, 2u) << "equal tilings do";
}

TEST_F(TextureOffsetTest, AnUnknownNameIsOneErrorLineAndIsKept) {
  engine();
  auto* r = GameObject::Create("Pond")->AddComponent<MeshRenderer>();
  const FieldInfo* texture = TypeRegistry::Global().Find("MeshRenderer")->FindField("texture");
  ASSERT_NE(texture, nullptr);
  struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Value&) override { return nullptr; }
    GameObject* Self() override { return nullptr; }
  } refs;
  texture->set(*r, Value("water"), refs);
  // The known name goes first, so the single error counted below can only come from "wter".
  EXPECT_TRUE(Errors().empty()) << ErrorText();
  texture->set(*r, Value("wter"), refs);
  EXPECT_EQ(Errors().size(), 1u) << ErrorText();
  EXPECT_TRUE(HasError({"Pond", "'wter'"})) << ErrorText();
  EXPECT_EQ(r->material.texture, "wter");
}

}  // namespace
}  // namespace bb::test
