// The review panel: shown in the frame a review is launched, kept across scene loads, lit by
// taps on its stars, closed by "Submit" or "Not now" (or by itself when nobody answers), which
// completes the launch.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "support/engine_fixture.h"
#include "engine/ui/ui_layout.h"
#include "outside/record_sink.h"
#include "outside/review/local_review.h"
#include "outside/review/review_panel.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

using outside::LocalReview;
using outside::ReviewPanel;

class ReviewPanelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    outside::SetRecordSink(&Recorder::Emit);
    outside::RegisterReviewPanelType();
  }
  void TearDown() override {
    engine_.reset();
    SetReview(nullptr);
    review_.reset();
    EngineTest::TearDown();
  }

  /// The engine with the review stand-in installed and pumped at the start of every frame, on
  /// the frame loop's real time, as the app runs it.
  void Boot(outside::ReviewSettings settings = {}) {
    review_.emplace(settings, [this] { return engine_ ? engine_->realTime() : 0.0; });
    SetReview(&*review_);
    engine().AddSubsystem(CallbackSubsystem::Make("review", Phase::Input, [this] { review_->Pump(engine().realTime()); }));
  }

  /// Asks for a review flow and launches it as soon as it is granted, as the game does.
  void RequestAndLaunch() {
    auto manager = Review().CreateManager();
    std::weak_ptr<ReviewManager> weak = manager;
    manager->RequestReviewFlow([this, weak](ReviewErrorCode code, ReviewInfo info) {
      requests.push_back(code);
      if (auto self = weak.lock()) self->LaunchReviewFlow(info, [this](ReviewErrorCode c) { launches.push_back(c); });
    });
  }

  GameObject* Find(const std::string& name) { return engine().FindAny(name); }
  GameObject* Panel() { return Find(std::string(ReviewPanel::kObjectName) + "/Panel"); }
  GameObject* Star(int n) { return Find("ReviewPanel/Panel/Card/Stars/ReviewStar" + std::to_string(n)); }
  GameObject* Control(const char* name) { return Find(std::string("ReviewPanel/Panel/Card/") + name); }

  /// A finger's tap on the middle of `object`, through the same hit test as a real touch.
  void Tap(GameObject* object) {
    ASSERT_NE(object, nullptr);
    const ScreenRect rect = object->GetComponent<Rect>()->WorldRect();
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    ASSERT_EQ(UiLayout::HitTest(centre), object) << object->Path();
    UiLayout::PointerDown(centre);
    UiLayout::PointerUp(centre);
  }

  /// Frames until the panel shows; how many it took.
  int FramesUntilShown() {
    for (int frame = 1; frame <= 120; ++frame) {
      Frames(1);
      if (Panel()->activeInHierarchy()) return frame;
    }
    return -1;
  }

  std::vector<std::string> ReviewRequests() {
    std::vector<std::string> out;
    for (auto& r : Records())
      if (r.value("kind", "") == "review") out.push_back(r["request"]);
    return out;
  }

  std::vector<ReviewErrorCode> requests, launches;

 private:
  std::optional<LocalReview> review_;
};

TEST_F(ReviewPanelTest, ALaunchedReviewShowsAndTapsOnAStarAndSubmitCloseIt) {
  WriteScene("01_menu.json", {{"index", 1}, {"objects", nlohmann::json::array()}});
  Boot({.requestSeconds = 0.25});
  GameObject* root = ReviewPanel::Create();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, ReviewPanel::kSortingOrder);
  Scenes::Load(1);  // the panel stays for the whole run
  Frames(2);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->activeSelf());

  RequestAndLaunch();
  // 0.25 s at 60 frames a second: granted, launched and shown in the 15th or 16th frame.
  const int shownAfter = FramesUntilShown();
  EXPECT_GE(shownAfter, 15);
  EXPECT_LE(shownAfter, 16);
  EXPECT_EQ(requests, std::vector{ReviewErrorCode::NoError});
  EXPECT_EQ(Control("Title")->GetComponent<Text>()->text, "Enjoying Banana Brawl?");

  // Large touch targets, and the game below takes no touches while the panel is up.
  std::vector<GameObject*> controls = {Control(ReviewPanel::kSubmitName), Control(ReviewPanel::kNotNowName)};
  for (int n = 1; n <= 5; ++n) controls.push_back(Star(n));
  for (GameObject* control : controls) {
    ASSERT_NE(control, nullptr);
    const Vec2 size = control->GetComponent<Rect>()->WorldRect().size();
    EXPECT_GE(size.x, 88) << control->Path();
    EXPECT_GE(size.y, 88) << control->Path();
  }
  EXPECT_EQ(UiLayout::HitTest({20, 20}), Panel());

  Button* submit = Control(ReviewPanel::kSubmitName)->GetComponent<Button>();
  EXPECT_FALSE(submit->interactable) << "no star chosen yet";
  Tap(Star(3));
  EXPECT_TRUE(submit->interactable) << "from the tap on, not from the end of the frame";
  const Color lit = Star(1)->GetComponent<Image>()->color;
  EXPECT_EQ(Star(3)->GetComponent<Image>()->color, lit);
  EXPECT_NE(Star(4)->GetComponent<Image>()->color, lit);
  Frames(1);
  Tap(Control(ReviewPanel::kSubmitName));
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_TRUE(launches.empty()) << "completed on the frame loop, not inside the tap";
  Frames(1);
  EXPECT_EQ(launches, std::vector{ReviewErrorCode::NoError});
  EXPECT_EQ(ReviewRequests(), (Strings{"flow", "launch"}));
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(ReviewPanelTest, NotNowOrNobodyAnsweringAlsoCompletesTheLaunch) {
  struct Case {
    const char* name;
    bool tapNotNow;
  };
  for (const Case c : {Case{"not now", true}, Case{"nobody answers", false}}) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    requests.clear();
    launches.clear();
    Boot({.requestSeconds = 0, .closeSeconds = 1});
    ReviewPanel::Create();
    RequestAndLaunch();
    ASSERT_GT(FramesUntilShown(), 0);
    if (c.tapNotNow) {
      Tap(Control(ReviewPanel::kNotNowName));
      Frames(1);
    } else {
      Frames(59);
      EXPECT_TRUE(Panel()->activeSelf()) << "shown for its full time";
      EXPECT_TRUE(launches.empty());
      Frames(2);
    }
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(launches, std::vector{ReviewErrorCode::NoError});
  }
}

TEST_F(ReviewPanelTest, ItsOperationsAreReachedByNameAndAreHarmlessWithoutAReview) {
  Boot();
  GameObject* root = ReviewPanel::Create();
  auto* panel = root->GetComponent<ReviewPanel>();
  RequestAndLaunch();
  ASSERT_GT(FramesUntilShown(), 0);
  EXPECT_TRUE(CallOperation(*panel, "Star", {5}));
  EXPECT_TRUE(CallOperation(*panel, "Submit"));
  Frames(1);
  EXPECT_EQ(launches, std::vector{ReviewErrorCode::NoError});

  SetReview(nullptr);  // some other review service: the panel has nothing to follow
  Frames(2);
  EXPECT_FALSE(Panel()->activeSelf());
  EXPECT_TRUE(CallOperation(*panel, "NotNow"));
  EXPECT_TRUE(CallOperation(*panel, "Star", {2}));
  Frames(1);
  EXPECT_FALSE(Panel()->activeSelf());
}

}  // namespace
}  // namespace bb::test
