// The rewarded video's panel: shown exactly while the stand-in plays a video, counting down,
// kept across scene loads, and closed early by a tap on its close button.
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/ui_layout.h"
#include "platform/scenes.h"
#include "support/services_fixture.h"

namespace bb::test {
namespace {

using Strings = std::vector<std::string>;

class VideoPanelTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    settings.ads.videoSeconds = 2.5;
  }
  GameObject* Panel() { return engine().FindAny(std::string(outside::RewardedVideoPanel::kObjectName) + "/VideoPanel"); }
  Text* Countdown() { return engine().FindAny("RewardedVideoPanel/VideoPanel/Countdown")->GetComponent<Text>(); }
};

TEST_F(VideoPanelTest, ShownWhileAVideoPlaysWithItsCountdown) {
  WriteScene("01_menu.json", {{"index", 1}, {"objects", nlohmann::json::array()}});
  Boot();
  GameObject* root = outside::RewardedVideoPanel::Create();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, outside::RewardedVideoPanel::kSortingOrder);
  AdsManagerWrapper* ads = ReadyAds();
  Scenes::Load(1);  // the panel stays for the whole run
  Frames(2);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->activeSelf());

  auto* arena = Make<Requester>("Arena");
  ads->ShowRewardedVideo(arena->Callback());
  Frames(1);  // shown in the frame of the request
  EXPECT_TRUE(Panel()->activeInHierarchy());
  EXPECT_EQ(engine().FindAny("RewardedVideoPanel/VideoPanel/Title")->GetComponent<Text>()->text, "Rewarded video");
  EXPECT_EQ(Countdown()->text, "Reward in 3 s");
  RunFor(1);
  EXPECT_EQ(Countdown()->text, "Reward in 2 s");

  // The stand-in ends the video by itself when the countdown runs out.
  ASSERT_TRUE(RunUntil([&] { return arena->rewards == 1; }));
  Frames(1);
  EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(VideoPanelTest, TapOnCloseEndsTheVideoWithoutReward) {
  Boot();
  outside::RewardedVideoPanel::Create();
  AdsManagerWrapper* ads = ReadyAds();
  auto* arena = Make<Requester>("Arena");
  ads->ShowRewardedVideo(arena->Callback());
  Frames(2);

  // A finger on the button, through the same hit test as a real touch: the panel's backdrop
  // lies below it and the game's widgets further below.
  GameObject* close = engine().FindAny("RewardedVideoPanel/VideoPanel/CloseVideoBtn");
  ASSERT_NE(close, nullptr);
  const ScreenRect rect = close->GetComponent<Rect>()->WorldRect();
  const Vec2 centre = (rect.min + rect.max) * 0.5f;
  EXPECT_EQ(UiLayout::HitTest(centre), close);
  EXPECT_EQ(UiLayout::HitTest({360, 1000}), Panel());  // the game below takes no touches
  Take();
  UiLayout::PointerDown(centre);
  UiLayout::PointerUp(centre);
  ASSERT_TRUE(RunUntil([&] { return !services().Ads().IsShowing(); }));
  RunFor(3);

  EXPECT_EQ(arena->rewards, 0);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_EQ(AdRequests(Take()), (Strings{"revenue", "hidden", "load"}));
}

TEST_F(VideoPanelTest, NoStandInMeansNoPanel) {
  Boot();
  GameObject* root = outside::RewardedVideoPanel::Create();
  SetAds(nullptr);  // some other mediation: the panel has nothing to follow
  Frames(2);
  EXPECT_FALSE(Panel()->activeSelf());
  CallOperation(*root->GetComponent<outside::RewardedVideoPanel>(), "Close");  // harmless
  SetAds(&services().Ads());
}

TEST(VideoPanelCountdown, RoundsTheSecondsLeftUp) {
  const std::pair<double, const char*> cases[] = {
      {5.0, "Reward in 5 s"}, {2.5, "Reward in 3 s"}, {2.0, "Reward in 2 s"},
      {0.01, "Reward in 1 s"}, {0.0, "Reward in 0 s"}, {-1.0, "Reward in 0 s"},
      // Never wrapped into a negative count, whatever the length.
      {1e308, "Reward in 86400 s"}, {std::numeric_limits<double>::infinity(), "Reward in 0 s"},
      {std::numeric_limits<double>::quiet_NaN(), "Reward in 0 s"},
  };
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(outside::RewardedVideoPanel::CountdownText(seconds), text) << seconds;
}

}  // namespace
}  // namespace bb::test
