// The web page's query: a snapshot step's answer, with each widget's place in the window, and a
// bad request answered with an error while the game goes on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/page_query.h"
#include "app/session.h"
#include "app/settings_file.h"
#include "platform/scenes.h"
#include "state/object_paths.h"
#include "state/scene_index.h"
#include "support/process.h"

namespace bb {
namespace {

using nlohmann::json;

class PageQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionOptions options;
    options.dataDir = dir_.path();
    options.settings = LoadSettings({});
    session_ = std::make_unique<Session>(options);
    session_->Start(kFirstScene);
    // The first launch waits on the consent screen.
    session_->RunUntil(nullptr, [] { return GameObject::Find(paths::kConsentScreen) != nullptr; });
  }
  json Ask(const std::string& request, Vec2 window) {
    return json::parse(AnswerPageQuery(*session_, request, window));
  }

  bbtest::TempDir dir_;
  std::unique_ptr<Session> session_;
};

TEST_F(PageQueryTest, AWidgetIsPlacedInTheWindowAsTheCanvasIsFittedToIt) {
  const std::string request = json{{"objects", {paths::kConsentAccept, "Main Camera"}}}.dump();
  // A phone upright: the canvas is the window's width. A wide window: a 9:16 strip in its middle.
  struct Case {
    Vec2 window;
    float left, scale;
  };
  const Case cases[] = {{{390, 844}, 0, 390.0f / 720}, {{1600, 900}, (1600 - 900 * 9.0f / 16) / 2, 900 * 9.0f / 16 / 720}};
  const json first = Ask(request, cases[0].window);
  const json& button = first["objects"][paths::kConsentAccept];
  ASSERT_TRUE(button.is_object()) << first.dump();
  EXPECT_EQ(button["active"], true);
  const float width = button["screen"]["width"].get<float>() / cases[0].scale;
  const float x = button["screen"]["x"].get<float>() / cases[0].scale;
  EXPECT_NEAR(width, 460, 1) << "the Accept button is 460 canvas units wide";
  EXPECT_FALSE(first["objects"]["Main Camera"].contains("screen")) << "not a widget";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.x);
    const json whole = Ask(request, c.window);
    const json& answer = whole["objects"][paths::kConsentAccept]["screen"];
    EXPECT_NEAR(answer["x"].get<float>(), c.left + x * c.scale, 0.5) << "the strip starts on a whole pixel";
    EXPECT_NEAR(answer["width"].get<float>(), width * c.scale, 0.5);
    EXPECT_LT(answer["y"].get<float>() + answer["height"].get<float>(), c.window.y) << "inside the window";
  }
  EXPECT_EQ(first["scene"]["index"], kFirstScene);
  EXPECT_TRUE(first["prefs"].is_object());
}

TEST_F(PageQueryTest, ABadRequestIsAnErrorAndTheGameGoesOn) {
  for (const char* request : {"", "{", "[1, 2]", R"({"objects": "Canvas"})", R"({"get": [1]})", R"({"snapshot": 3})"}) {
    SCOPED_TRACE(request);
    const json answer = Ask(request, {390, 844});
    EXPECT_TRUE(answer.contains("error")) << answer.dump();
  }
  EXPECT_TRUE(session_->RunFrames(nullptr, 2));
  EXPECT_EQ(Ask("{}", {390, 844})["scene"]["index"], kFirstScene);
}

}  // namespace
}  // namespace bb
