// The fighters' fists as the shipped prefabs draw them: the fist seen is on its arm, and through
// every blow it goes where the blow's trigger goes, so no ball comes away from a fighter.
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

#include "app/game_types.h"
#include "support/fighters_fixture.h"
#include "platform/render.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

class FistReachTest : public FightersTest {
 protected:
  void SetUp() override {
    FightersTest::SetUp();
    RegisterAllTypes();  // the prefabs carry the arena's and the match's components too
    WriteScene("arena.json", nlohmann::json::parse(R"({"format": 1, "index": 0, "name": "Arena", "objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "HitSparks", "template": true},
      {"prefab": "fighter_0.json", "position": [0, 0, 0]}]})"));
    Boot();
    scenes().SetPrefabsDir(std::filesystem::path(BB_ASSETS_DIR) / "prefabs");
    ASSERT_TRUE(scenes().LoadSceneNow(0));
    Frames(1);
  }
};

TEST_F(FistReachTest, TheFistSeenStaysOnItsArmAndLandsWhereTheBlowLands) {
  // The rivals are built of the same model, so their fists are made the same way.
  struct Case {
    bool upper;
    const char* side;
  } cases[] = {{false, "R"}, {true, "L"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    GameObject* fighter = GameObject::FindWithTag("Player");
    ASSERT_NE(fighter, nullptr);
    GameObject* body = fighter->transform().Find("Form1/Body");
    ASSERT_NE(body, nullptr);
    GameObject* fist = body->transform().Find(std::string("Fist") + c.side);
    GameObject* drawn = body->transform().Find(std::string("Arm") + c.side + "/Hand");
    ASSERT_NE(fist, nullptr);
    ASSERT_NE(drawn, nullptr) << "no fist drawn at the end of the arm";
    // The trigger itself draws nothing: were it drawn, it would fly off the arm on a blow.
    EXPECT_EQ(fist->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(drawn->GetComponent<MeshRenderer>(), nullptr);
    const Transform* trigger = &fist->transform();
    const Transform* hand = &drawn->transform();

    auto* player = fighter->GetComponent<PlayerMovement>();
    ASSERT_NE(player, nullptr);
    player->SetUpperPunchCount(1);  // the video is taken: the button throws the blow
    if (c.upper) player->UpperPunch();
    else player->Punch();
    const float scale = fighter->transform().lossyScale().x;
    float reach = 0, apartAtReach = 0;
    for (int frame = 0; frame < 30; ++frame) {
      Frames(1);
      // How far the trigger has gone out from where the fighter stands, along its facing.
      float out = Vec3::Dot(trigger->position() - fighter->transform().position(), fighter->transform().forward());
      if (out > reach) {
        reach = out;
        apartAtReach = Distance(trigger->position(), hand->position());
      }
    }
    Frames(40);
    EXPECT_GT(reach, 0.6f * scale);                // the blow did go out
    EXPECT_LT(apartAtReach, 0.35f * scale);        // and the fist seen went with it
  }
}

}  // namespace
}  // namespace bb::test
