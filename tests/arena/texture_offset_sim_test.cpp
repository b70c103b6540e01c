// A renderer's main texture offset through the real binary: read and written by path on the
// renderer, and read through a texture scroller's renderer as the scroll moves it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/sim_arena.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;

constexpr const char* kByPath = "path:Tile:MeshRenderer.mainTextureOffset";
constexpr const char* kScrolled = "UVscroll.rend.mainTextureOffset";
constexpr const char* kScrolledByPath = "path:Pond:MeshRenderer.mainTextureOffset";

TEST(TextureOffsetSim, ReadsAndSetsARenderersOffsetAndFollowsTheScroller) {
  const json tile = arena::Object("Tile", {arena::Component("MeshRenderer", {{"shape", "plane"}, {"texture", "grid"}})});
  const json pond = arena::Object("Pond", {arena::Component("MeshRenderer", {{"shape", "plane"}, {"texture", "water"}}),
                                           arena::Component("UVscroll", {{"scrollSpeedX", 0.5}, {"scrollSpeedY", -0.25}})});
  const json fields = {kByPath, kScrolled, kScrolledByPath};
  const json steps = {{{"frames", 1}},
                      {{"snapshot", "start"}, {"get", fields}},
                      {{"set", kByPath}, {"value", {0.25, 0.75}}},
                      {{"wait", 2}},
                      {{"snapshot", "later"}, {"get", fields}}};
  const bbtest::SimRun run =
      bbtest::RunSim({{"12_tiles.json", arena::SceneText(12, "Tiles", {tile, pond})}}, {{"scene", 12}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& start = run.Snap("start");
  EXPECT_EQ(start["fields"][kByPath], json::array({0, 0})) << "a renderer's texture starts where it is";

  const json& later = run.Snap("later");
  EXPECT_EQ(later["fields"][kByPath], json::array({0.25, 0.75})) << "the value set is kept (nothing scrolls it)";
  // Both ways of naming the scrolled renderer read the same two numbers, the game time times
  // the speeds.
  const json& scrolled = later["fields"][kScrolled];
  ASSERT_TRUE(scrolled.is_array() && scrolled.size() == 2) << scrolled;
  EXPECT_EQ(scrolled, later["fields"][kScrolledByPath]);
  const double t = later["game_time"].get<double>();
  EXPECT_NEAR(scrolled[0].get<double>(), 0.5 * t, 1e-3);
  EXPECT_NEAR(scrolled[1].get<double>(), -0.25 * t, 1e-3);
}

}  // namespace
