// The world past the arenas' invisible walls is there only to be looked at: the shipped
// jungle and city draw scenery out there, and none of it has a collider, a navigation shape or
// a place on the baked navigation mesh, so no fighter can ever walk or be pushed into it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "app/settings_file.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log_setup.h"
#include "engine/scenes/scene_manager.h"
#include "engine/scenes/scene_settings.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

using namespace bb;

/// The walls stand at +-35.5; the ring of buildings along them reaches 40 at most.
constexpr float kRim = 40.5f;

bool Beyond(Vec3 p) { return std::fabs(p.x) > kRim || std::fabs(p.z) > kRim; }

TEST(ArenaEdge, BeyondTheWallsIsDecorationOnly) {
  LogSetup::Configure({}, "off");
  RegisterAllTypes();
  // What the app hands the scenes from its settings file, as it does at start-up.
  PublishSceneSettings(GameSettings{});
  struct Case {
    const char* what;
    int scene;
  };
  for (const Case c : {Case{"jungle", 2}, Case{"city", 4}}) {
    SCOPED_TRACE(c.what);
    auto engine = CreateEngine({std::filesystem::path(BB_ASSETS_DIR) / "scenes", true});
    ASSERT_TRUE(SceneManager::Of(engine.get())->LoadSceneNow(c.scene));
    for (int i = 0; i < 3; ++i) engine->Frame(1.0 / 60);

    int drawnBeyond = 0;
    for (GameObject* o : engine->Objects()) {
      const Vec3 at = o->transform().position();
      if (!Beyond(at)) continue;
      if (o->GetComponent<MeshRenderer>()) ++drawnBeyond;
      EXPECT_EQ(o->GetComponent<Collider>(), nullptr) << o->Path() << " has a collider past the walls";
      EXPECT_EQ(o->GetComponent<NavMeshObstacle>(), nullptr) << o->Path() << " is an obstacle past the walls";
      EXPECT_EQ(o->GetComponent<NavMeshSurface>(), nullptr) << o->Path() << " is walkable past the walls";
    }
    EXPECT_GT(drawnBeyond, 100) << "the world should go on past the walls";

    // Nothing out there to stand on or bump into, near the walls or far off.
    for (float d : {kRim + 1.0f, 48.0f, 60.0f, 90.0f}) {
      for (float t = -d; t <= d; t += 6.0f) {
        for (Vec3 p : {Vec3{t, 1, d}, Vec3{t, 1, -d}, Vec3{d, 1, t}, Vec3{-d, 1, t}}) {
          Vec3 hit;
          EXPECT_FALSE(Navigation::SamplePosition(p, 1.0f, hit)) << p.x << ", " << p.z << " is on the mesh";
          for (float y : {1.0f, 6.0f})
            EXPECT_TRUE(Physics::OverlapSphere({p.x, y, p.z}, 0.9f).empty()) << p.x << ", " << y << ", " << p.z;
        }
      }
    }
    // The arena itself is still walkable (the checks above can fail).
    Vec3 hit;
    EXPECT_TRUE(Navigation::SamplePosition({0, 0, -16}, 1.0f, hit));
  }
  SceneSettings::Clear();
}

}  // namespace
